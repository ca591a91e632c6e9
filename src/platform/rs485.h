#pragma once

// Driver-side RS-485 direction control (RTS high exactly while sending) for an open port handle.
// Keeps what the driver had so that closing the exchange can put it back; a port without
// RS-485 support (USB CDC, pseudo-terminals) is left untouched.
class TKierunekRS485 {
public:
    explicit TKierunekRS485(int uchwyt);
    ~TKierunekRS485();
    TKierunekRS485(const TKierunekRS485&) = delete;
    TKierunekRS485& operator=(const TKierunekRS485&) = delete;

    bool wlaczony() const { return zmieniony_; }

private:
    int uchwyt_;
    bool zmieniony_ = false;
    alignas(8) unsigned char poprzedni_[64] = {};
};
