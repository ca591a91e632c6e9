#include "transport.h"
#include "komunikacja.h"

namespace {

// The port index that selects the LAN: no serial port has it. Known only here, where the path is chosen;
// everyone else makes and recognises that path through TParamTrans::DoSieci and PrzezSiec.
constexpr int32_t PORT_UDP = -100;

} // namespace

TParamTrans TParamTrans::DoSieci(uint32_t nrSeryjny) {
    TParamTrans t;
    t.port = PORT_UDP;
    t.predkosc = static_cast<int32_t>(nrSeryjny);
    return t;
}

bool TParamTrans::PrzezSiec() const {
    return port == PORT_UDP;
}

std::unique_ptr<TTransport> TFkomunikacja::Transport(const TParamTrans& trans) {
    return trans.port == PORT_UDP ? TransportUDP(*this, trans) : TransportSzeregowy(*this, trans);
}
