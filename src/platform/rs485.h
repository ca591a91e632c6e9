#pragma once

#include <QByteArray>

#ifdef _WIN32
// A HANDLE of the system's communications API.
using TUchwytPortu = void*;
#else
#include <QSerialPort>

#include <utility>

// What the serial library's handle() gives: a descriptor.
using TUchwytPortu = decltype(std::declval<QSerialPort&>().handle());
#endif

// Driver-side RS-485 direction control (RTS high exactly while sending) for an open port handle.
// Keeps what the driver had so that closing the exchange can put it back; a port without
// RS-485 support (USB CDC, pseudo-terminals) is left untouched.
class TKierunekRS485 {
  public:
    explicit TKierunekRS485(TUchwytPortu uchwyt);
    ~TKierunekRS485();
    TKierunekRS485(const TKierunekRS485&) = delete;
    TKierunekRS485& operator=(const TKierunekRS485&) = delete;

    bool wlaczony() const { return zmieniony_; }

  private:
    TUchwytPortu uchwyt_;
    bool zmieniony_ = false;
    alignas(8) unsigned char poprzedni_[64] = {};
};

// Returns once every byte written to the port has left the line (tcdrain); false on an error.
bool CzekajNaNadanie(TUchwytPortu uchwyt);

// The line operations that direction control by hand needs: the serial port, or a recorder in tests.
class TLiniaRS485 {
  public:
    virtual ~TLiniaRS485() = default;
    // False where the line has no RTS (pseudo-terminals): not an error.
    virtual bool UstawRTS(bool wysoki) = 0;
    // Hands all of `dane` to the driver; returns how many bytes it took.
    virtual qint64 Zapisz(const QByteArray& dane) = 0;
    // Returns once the last byte has left the line; false on an error.
    virtual bool CzekajNaNadanie() = 0;
};

// Direction by hand where the driver has no RS-485 mode: RTS up, write, wait until the last byte has
// left the line, RTS down, so that the transceiver listens before the reply starts.
// Returns the bytes written; RTS is down on return whatever failed.
qint64 NadajZKierunkiem(TLiniaRS485& linia, const QByteArray& ramka);
