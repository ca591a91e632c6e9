#include "transport.h"
#include "komunikacja.h"
#include "system.h"

#include <algorithm>
#include <chrono>
#include <thread>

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

TFkomunikacja::TFkomunikacja() {
    if (timeoutStand.load() == 0) {
        timeoutStand = 2000;
    }
    szablon.RtsPrzelaczany = JestRodzinaNT() || TransmisjaNT.load();
    UstawParametry();
}

QString TFkomunikacja::UDPInterface() const {
    std::lock_guard blokada(mutexUDP_);
    return UDPInterface_;
}

void TFkomunikacja::UstawUDPInterface(const QString& adres) {
    std::lock_guard blokada(mutexUDP_);
    UDPInterface_ = adres;
}

QStringList TFkomunikacja::AdresyCentrali(uint32_t nrSeryjny) const {
    std::lock_guard blokada(mutexUDP_);
    const auto it = adresyCentral_.find(nrSeryjny);
    return it == adresyCentral_.end() ? QStringList() : it->second;
}

void TFkomunikacja::DodajAdresCentrali(uint32_t nrSeryjny, const QString& adres) {
    std::lock_guard blokada(mutexUDP_);
    QStringList& adresy = adresyCentral_[nrSeryjny];
    if (!adresy.contains(adres.trimmed())) {
        adresy.append(adres.trimmed());
    }
}

void TFkomunikacja::UstawAdresyCentrali(uint32_t nrSeryjny, const QStringList& adresy) {
    std::lock_guard blokada(mutexUDP_);
    if (adresy.isEmpty()) {
        adresyCentral_.erase(nrSeryjny);
        return;
    }
    QStringList& znane = adresyCentral_[nrSeryjny];
    znane.clear();
    for (const QString& adres : adresy) {
        if (!znane.contains(adres.trimmed())) {
            znane.append(adres.trimmed());
        }
    }
}

void TFkomunikacja::ZapomnijAdresyCentral() {
    std::lock_guard blokada(mutexUDP_);
    adresyCentral_.clear();
}

void TFkomunikacja::UstawParametry() {
    szablon.ReadTotalTimeoutMultiplier = ReadTotalMultiplier.load();
    szablon.ReadTotalTimeoutConstant = timeoutStand.load();
    szablon.ReadIntervalTimeout = ReadInterval.load();
}

void TFkomunikacja::UstawStalaOdczytu(TPolitykaCzasu polityka) {
    const int32_t stala = timeoutStand.load();
    const int32_t limit = LimitOdczytuMs.load();
    switch (polityka) {
    case TPolitykaCzasu::Lacze:
        szablon.ReadTotalTimeoutConstant = stala;
        break;
    case TPolitykaCzasu::Ograniczona:
        szablon.ReadTotalTimeoutConstant = stala > limit ? limit : stala;
        break;
    case TPolitykaCzasu::Stala:
        szablon.ReadTotalTimeoutConstant = limit;
        break;
    }
}

void TFkomunikacja::Czekaj(int ms) {
    // Sleeps rather than spins; sleep_until may wake early on some systems, hence the loop.
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, ms));
    while (std::chrono::steady_clock::now() < koniec) {
        std::this_thread::sleep_until(koniec);
    }
}

std::unique_ptr<TTransport> TFkomunikacja::Transport(const TParamTrans& trans) {
    return trans.port == PORT_UDP ? TransportUDP(*this, trans) : TransportSzeregowy(*this, trans);
}

int32_t TFkomunikacja::WymienRamke(const QByteArray& ramka, int dlugoscOdpowiedzi, const TParamTrans& trans,
                                   QByteArray& odpowiedz, TPowodPortu* powod) {
    if (powod) {
        *powod = TPowodPortu::Brak;
    }
    const std::unique_ptr<TTransport> transport = Transport(trans);
    const int32_t kod = transport->Otworz(dlugoscOdpowiedzi, powod);
    if (kod != KOD_OK) {
        return kod;
    }
    return transport->Wymien(ramka, dlugoscOdpowiedzi, odpowiedz);
}

bool TFkomunikacja::OdnalezionaGdzieIndziej(const TParamTrans& trans) {
    return Transport(trans)->OdnalezionaGdzieIndziej();
}
