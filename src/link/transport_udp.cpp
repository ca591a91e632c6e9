#include "blad_gniazda.h"
#include "gniazdo_udp.h"
#include "komunikacja.h"
#include "koperta.h"
#include "transport.h"

#include <QHostAddress>

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <algorithm>
#include <chrono>

namespace {

constexpr int MAKS_OPROZNIEN = 101;

} // namespace

// Every request is a broadcast in an envelope that names the hub by its serial number; only datagrams
// from the one address discovery heard it at are taken as its replies.
class TTransportUDP final : public TTransport {
  public:
    TTransportUDP(TFkomunikacja& k, const TParamTrans& trans)
        : k_(k), nrSeryjny_(static_cast<uint32_t>(trans.predkosc)) {}

    int32_t Otworz(int, TPowodPortu*) override {
        const QStringList adresy = k_.AdresyCentrali(nrSeryjny_);
        // Requests go out by broadcast: every device that claims the serial would take a write.
        if (!JestCelem(nrSeryjny_) || adresy.size() != 1) {
            return KOD_BRAK_UDP;
        }
        centrala_ = adresy.front();
        return KOD_OK;
    }

    int32_t Wymien(const QByteArray& ramka, int dlugoscOdpowiedzi, QByteArray& odpowiedz) override {
        if (PrzezOstatniInterfejs(k_, [&](const QString& ostatni) {
                const QByteArray r = k_.WyslijUDP(nrSeryjny_, ramka, dlugoscOdpowiedzi, ostatni, centrala_);
                if (r.isEmpty()) {
                    return false;
                }
                odpowiedz = r;
                return true;
            })) {
            return KOD_OK;
        }
        QStringList lokalne;
        k_.PodajAdresyLokalne(lokalne);
        for (const QString& wpis : lokalne) {
            const QString adres = wpis.trimmed();
            if (adres.isEmpty()) {
                continue;
            }
            QByteArray r = k_.WyslijUDP(nrSeryjny_, ramka, dlugoscOdpowiedzi, adres, centrala_);
            if (!r.isEmpty()) {
                k_.UstawUDPInterface(adres);
                odpowiedz = r;
                return KOD_OK;
            }
        }
        return KOD_BRAK_UDP;
    }

    // Each request binds its own socket for as long as it waits; nothing stays open between them.
    void Zamknij() override {}

    QString Opis() const override {
        const QStringList adresy = k_.AdresyCentrali(nrSeryjny_);
        return adresy.size() == 1 ? adresy.front() : QString();
    }

    std::optional<uint32_t> NumerAdresowany() const override { return nrSeryjny_; }

    TOdnalezienie Odszukaj(uint32_t nrSeryjny) override { return k_.OdnajdzCentrale(nrSeryjny); }

    bool OdnalezionaGdzieIndziej() override;

  private:
    TFkomunikacja& k_;
    const uint32_t nrSeryjny_;
    QString centrala_;
};

bool TTransportUDP::OdnalezionaGdzieIndziej() {
    // With no address, or two, the exchange was refused before anything was sent: nothing was lost.
    if (!JestCelem(nrSeryjny_) || k_.AdresyCentrali(nrSeryjny_).size() != 1) {
        return false;
    }
    const auto teraz = std::chrono::steady_clock::now();
    const auto wstrzymanie = std::chrono::milliseconds(std::max(0, k_.WstrzymanieOdkrywaniaMs.load()));
    {
        std::lock_guard<std::mutex> blokada(k_.mutexWstrzymania_);
        const auto it = k_.odkrycieWstrzymaneDo_.find(nrSeryjny_);
        if (it != k_.odkrycieWstrzymaneDo_.end() && teraz < it->second) {
            return false;
        }
        k_.odkrycieWstrzymaneDo_[nrSeryjny_] = teraz + wstrzymanie;
    }
    TOdnalezienie::TStan stan = TOdnalezienie::TStan::Brak;
    try {
        stan = k_.OdnajdzCentrale(nrSeryjny_).stan;
    } catch (...) {
        std::lock_guard<std::mutex> blokada(k_.mutexWstrzymania_);
        k_.odkrycieWstrzymaneDo_.erase(nrSeryjny_);
        throw;
    }
    std::lock_guard<std::mutex> blokada(k_.mutexWstrzymania_);
    if (stan == TOdnalezienie::TStan::NaMiejscu || stan == TOdnalezienie::TStan::Brak) {
        // Counted from the end of the discovery, so a long window does not eat the hold-off.
        k_.odkrycieWstrzymaneDo_[nrSeryjny_] = std::chrono::steady_clock::now() + wstrzymanie;
    } else {
        // Moved, or claimed twice: what the link knows changed, so the next failure may look again.
        k_.odkrycieWstrzymaneDo_.erase(nrSeryjny_);
    }
    return stan == TOdnalezienie::TStan::Przeniesiona;
}

std::unique_ptr<TTransport> TransportUDP(TFkomunikacja& k, const TParamTrans& trans) {
    return std::make_unique<TTransportUDP>(k, trans);
}

QByteArray TFkomunikacja::WyslijUDP(uint32_t nrSeryjny, const QByteArray& ramka, int dlugoscOdpowiedzi,
                                    const QString& adresLokalny, const QString& adresCentrali) {
    bool wolne = false;
    if (!JESTKOMLAN.compare_exchange_strong(wolne, true)) {
        return {};
    }
    struct Zwolnienie {
        std::atomic<bool>& flaga;
        ~Zwolnienie() { flaga = false; }
    } zwolnienie{JESTKOMLAN};

    const int limitMs = UDPTimeoutMs.load() > 0 ? UDPTimeoutMs.load() : 1000;
    const uint16_t port = PortUDP.load();

    const QByteArray datagram = ZbudujDatagram(nrSeryjny, ramka);

    QUdpSocket gniazdo;
    OtworzGniazdoUDP(gniazdo, port);
    for (int i = 0; i < MAKS_OPROZNIEN && gniazdo.hasPendingDatagrams(); ++i) {
        gniazdo.receiveDatagram(ROZMIAR_BUFORA_UDP);
    }
    WyslijRozgloszenie(gniazdo, datagram, port, adresLokalny);
    // The request goes out by broadcast, not to the hub's address: the line says where it went, with the hub
    // it was meant for, in one word (the bundle reads the bytes from the fourth word on).
    Zaloguj(TDziennikRamek::TKierunek::Wyslana,
            QHostAddress(QHostAddress::Broadcast).toString() + QLatin1Char('(') + adresCentrali +
                QLatin1Char(')'),
            datagram);

    // Datagrams of other hosts (the own broadcast's echo among them) are skipped within the one time limit.
    const QDeadlineTimer termin(limitMs);
    while (!termin.hasExpired()) {
        QString nadawca;
        const QByteArray odebrany =
            OdbierzDatagram(gniazdo, static_cast<int>(termin.remainingTime()), ROZMIAR_BUFORA_UDP, &nadawca);
        if (nadawca.isEmpty()) {
            break;
        }
        Zaloguj(TDziennikRamek::TKierunek::Odebrana, nadawca, odebrany);
        QByteArray odpowiedz;
        switch (
            OcenDatagram(odebrany, nadawca, adresCentrali, nrSeryjny, ramka, dlugoscOdpowiedzi, odpowiedz)) {
        case TDatagramWymiany::Obcy:
            continue;
        case TDatagramWymiany::Odrzucony:
            return {};
        case TDatagramWymiany::Przyjety:
            return odpowiedz;
        }
    }
    return {};
}

void TFkomunikacja::PodajAdresyLokalne(QStringList& lista) const {
    const auto wymagane =
        QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanBroadcast;
    for (const auto& interfejs : QNetworkInterface::allInterfaces()) {
        if ((interfejs.flags() & wymagane) != wymagane ||
            interfejs.flags().testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const auto& wpis : interfejs.addressEntries()) {
            if (wpis.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                lista.append(wpis.ip().toString());
            }
        }
    }
}
