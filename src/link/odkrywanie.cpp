#include "bladgniazda.h"
#include "dekodery.h"
#include "gniazdo_udp.h"
#include "komunikacja.h"
#include "koperta.h"

#include <QDeadlineTimer>
#include <QNetworkInterface>
#include <QPair>
#include <QUdpSocket>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int MAKS_DATAGRAMOW = 20;

// A hub's serial number and the address it answered from.
using TAdresy = QList<QPair<uint32_t, QString>>;

// One local address asked: its own receive window, its datagram count and what its hubs said.
struct TKandydat {
    QString adres;
    QHostAddress ip;
    int interfejs = 0;
    int prefiks = -1;
    bool skonczony = false;
    bool echoPominiete = false;
    int odebrane = 0;
    QDeadlineTimer okno;
    QStringList lista;
    TAdresy adresy;
};

TKandydat Kandydat(const QString& adres) {
    TKandydat k;
    k.adres = adres;
    k.ip = QHostAddress(adres);
    for (const auto& interfejs : QNetworkInterface::allInterfaces()) {
        for (const auto& wpis : interfejs.addressEntries()) {
            if (wpis.ip() == k.ip) {
                k.interfejs = interfejs.index();
                k.prefiks = wpis.prefixLength();
            }
        }
    }
    return k;
}

// The candidate a datagram belongs to: the one on the interface it came in through, and among several
// there the one whose subnet holds the sender.
TKandydat* Wlasciciel(std::vector<TKandydat>& kandydaci, int interfejs, const QString& nadawca) {
    const QHostAddress od(nadawca);
    TKandydat* naInterfejsie = nullptr;
    for (TKandydat& k : kandydaci) {
        const bool wPodsieci = k.prefiks >= 0 && od.isInSubnet(k.ip, k.prefiks);
        if (interfejs != 0 && k.interfejs == interfejs) {
            if (wPodsieci) {
                return &k;
            }
            naInterfejsie = naInterfejsie ? naInterfejsie : &k;
        }
    }
    if (naInterfejsie || interfejs != 0) {
        return naInterfejsie;
    }
    for (TKandydat& k : kandydaci) {
        if (k.prefiks >= 0 && od.isInSubnet(k.ip, k.prefiks)) {
            return &k;
        }
    }
    return nullptr;
}

// One receive of a candidate, as asking it alone would have seen it: its own broadcast is skipped once,
// a zero identity ends it, and so does the twentieth datagram.
void Przyjmij(TKandydat& k, const QByteArray& bajty, const QString& nadawca, const QByteArray& wyslany,
              int limitMs) {
    k.okno = QDeadlineTimer(limitMs);
    if (!k.echoPominiete && JestWlasnymEchem(bajty, wyslany)) {
        k.echoPominiete = true;
        return;
    }
    k.echoPominiete = false;
    if (KoniecOdkrywania(bajty)) {
        k.skonczony = true;
        return;
    }
    THubLAN hub;
    if (DekodujOdkrycie(bajty, hub)) {
        k.lista << QString::number(hub.nrSeryjny) << QString::number(hub.wersja)
                << NazwaModelu(hub.rodzaj, hub.wariant) << nadawca;
        k.adresy.append({hub.nrSeryjny, nadawca});
    }
    k.skonczony = ++k.odebrane >= MAKS_DATAGRAMOW;
}

// The first candidate in order that got a hub, once every one before it has ended without one;
// nullopt while that is not known yet, nullptr when no candidate got a hub.
std::optional<TKandydat*> Zwyciezca(std::vector<TKandydat>& kandydaci) {
    for (TKandydat& k : kandydaci) {
        if (!k.skonczony) {
            return std::nullopt;
        }
        if (!k.lista.isEmpty()) {
            return &k;
        }
    }
    return nullptr;
}

// Asks every hub behind all candidates at once: one broadcast out of each, then the answers of all of them
// gathered together, each candidate in its own receive windows. The outcome is that of asking them in turn.
void SzukajPrzez(TFkomunikacja& k, const QStringList& adresy, QStringList& lista, TAdresy& znalezione) {
    const uint16_t port = k.PortUDP.load();
    const int limitMs = k.CzasOdkrywaniaMs.load();
    const QByteArray wyslany = DatagramOdkrywania();

    QUdpSocket gniazdo;
    OtworzGniazdoUDP(gniazdo, port);
    std::vector<TKandydat> kandydaci;
    std::optional<TBladGniazda> blad;
    for (const QString& adres : adresy) {
        kandydaci.push_back(Kandydat(adres));
        try {
            WyslijRozgloszenie(gniazdo, wyslany, port, adres);
        } catch (const TBladGniazda& e) {
            // Asked in turn, the candidates after this one would never have been asked.
            kandydaci.pop_back();
            blad = e;
            break;
        }
        kandydaci.back().okno = QDeadlineTimer(limitMs);
    }

    std::optional<TKandydat*> wynik;
    for (;;) {
        // A window that ran out ends its candidate even while others' datagrams keep coming.
        for (TKandydat& c : kandydaci) {
            c.skonczony = c.skonczony || c.okno.hasExpired();
        }
        if ((wynik = Zwyciezca(kandydaci))) {
            break;
        }
        qint64 czekaj = limitMs;
        for (const TKandydat& c : kandydaci) {
            if (!c.skonczony) {
                czekaj = std::min(czekaj, c.okno.remainingTime());
            }
        }
        QString nadawca;
        int interfejs = 0;
        const QByteArray bajty = OdbierzDatagram(gniazdo, static_cast<int>(czekaj), ROZMIAR_BUFORA_ODKRYWANIA,
                                                 &nadawca, &interfejs);
        if (nadawca.isEmpty()) {
            continue;
        }
        TKandydat* c = Wlasciciel(kandydaci, interfejs, nadawca);
        if (c && !c->skonczony) {
            Przyjmij(*c, bajty, nadawca, wyslany, limitMs);
        }
    }
    if (*wynik) {
        lista = (*wynik)->lista;
        znalezione = (*wynik)->adresy;
        k.UstawUDPInterface((*wynik)->adres);
    } else if (blad) {
        throw *blad;
    }
}

} // namespace

void TFkomunikacja::SzukajUDPVeltra2(QStringList& lista) {
    lista.clear();
    const QString ostatni = UDPInterface().trimmed();
    if (!ostatni.isEmpty()) {
        try {
            SzukajUDPVeltra2(lista, {ostatni});
            return;
        } catch (const TBladGniazda& e) {
            if (e.rodzaj() != TRodzajBleduGniazda::Wysylanie) {
                throw;
            }
            // The PC's address changed since it worked: its current addresses are asked instead.
            UstawUDPInterface(QString());
        }
    }
    QStringList kandydaci;
    PodajAdresyLokalne(kandydaci);
    SzukajUDPVeltra2(lista, kandydaci);
}

void TFkomunikacja::SzukajUDPVeltra2(QStringList& lista, const QStringList& kandydaci) {
    lista.clear();
    TAdresy adresy;
    // Exchanges trust only what this discovery heard, whatever its outcome.
    struct Zapamietaj {
        TFkomunikacja& k;
        const TAdresy& adresy;
        ~Zapamietaj() {
            k.ZapomnijAdresyCentral();
            for (const auto& [nr, adres] : adresy) {
                k.DodajAdresCentrali(nr, adres);
            }
        }
    } zapamietaj{*this, adresy};
    QStringList adresyLokalne;
    for (const QString& kandydat : kandydaci) {
        if (!kandydat.trimmed().isEmpty()) {
            adresyLokalne << kandydat.trimmed();
        }
    }
    SzukajPrzez(*this, adresyLokalne, lista, adresy);
}
