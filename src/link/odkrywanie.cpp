#include "odkrywanie.h"
#include "blad_gniazda.h"
#include "dekodery.h"
#include "gniazdo_udp.h"
#include "komunikacja.h"
#include "koperta.h"

#include <QDeadlineTimer>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int MAKS_DATAGRAMOW = 20;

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
    QList<TOdpowiedzOdkrycia> odpowiedzi;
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
        k.odpowiedzi.append({hub, nadawca});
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
        if (!k.odpowiedzi.isEmpty()) {
            return &k;
        }
    }
    return nullptr;
}

// Asks every hub behind all candidates at once: one broadcast out of each, then the answers of all of them
// gathered together, each candidate in its own receive windows. The outcome is that of asking them in turn.
void SzukajPrzez(TFkomunikacja& k, const QStringList& adresy, QList<TOdpowiedzOdkrycia>& odpowiedzi) {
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
            k.Zaloguj(TDziennikRamek::TKierunek::Wyslana, QStringLiteral("255.255.255.255"), wyslany);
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
        k.Zaloguj(TDziennikRamek::TKierunek::Odebrana, nadawca, bajty);
        TKandydat* c = Wlasciciel(kandydaci, interfejs, nadawca);
        if (c && !c->skonczony) {
            Przyjmij(*c, bajty, nadawca, wyslany, limitMs);
        }
    }
    if (*wynik) {
        odpowiedzi = (*wynik)->odpowiedzi;
        k.UstawUDPInterface((*wynik)->adres);
    } else if (blad) {
        throw *blad;
    }
}

// Four lines per hub (serial, firmware, model, IP), the documented form of discovery's result.
void DoLinii(const QList<TOdpowiedzOdkrycia>& odpowiedzi, QStringList& lista) {
    for (const auto& [hub, adres] : odpowiedzi) {
        lista << QString::number(hub.nrSeryjny) << QString::number(hub.wersja)
              << NazwaModelu(hub.rodzaj, hub.wariant) << adres;
    }
}

// Exchanges trust only what a discovery heard, whatever its outcome.
struct Zapamietaj {
    TFkomunikacja& k;
    const QList<TOdpowiedzOdkrycia>& odpowiedzi;
    ~Zapamietaj() {
        k.ZapomnijAdresyCentral();
        for (const auto& [hub, adres] : odpowiedzi) {
            k.DodajAdresCentrali(hub.nrSeryjny, adres);
        }
    }
};

void SzukajPrzezKandydatow(TFkomunikacja& k, QList<TOdpowiedzOdkrycia>& odpowiedzi,
                           const QStringList& kandydaci) {
    odpowiedzi.clear();
    QStringList adresyLokalne;
    for (const QString& kandydat : kandydaci) {
        if (!kandydat.trimmed().isEmpty()) {
            adresyLokalne << kandydat.trimmed();
        }
    }
    SzukajPrzez(k, adresyLokalne, odpowiedzi);
}

// The local address that last reached a hub first, the PC's current ones when it is gone.
void SzukajTam(TFkomunikacja& k, QList<TOdpowiedzOdkrycia>& odpowiedzi) {
    odpowiedzi.clear();
    // Whatever it hears there, or nothing, is the answer.
    if (PrzezOstatniInterfejs(k, [&](const QString& ostatni) {
            SzukajPrzezKandydatow(k, odpowiedzi, {ostatni});
            return true;
        })) {
        return;
    }
    QStringList kandydaci;
    k.PodajAdresyLokalne(kandydaci);
    SzukajPrzezKandydatow(k, odpowiedzi, kandydaci);
}

} // namespace

void TFkomunikacja::SzukajUDPVeltra2(QStringList& lista) {
    lista.clear();
    QList<TOdpowiedzOdkrycia> odpowiedzi;
    SzukajCentralLAN(*this, odpowiedzi);
    DoLinii(odpowiedzi, lista);
}

void TFkomunikacja::SzukajUDPVeltra2(QStringList& lista, const QStringList& kandydaci) {
    lista.clear();
    QList<TOdpowiedzOdkrycia> odpowiedzi;
    SzukajCentralLAN(*this, odpowiedzi, kandydaci);
    DoLinii(odpowiedzi, lista);
}

void SzukajCentralLAN(TFkomunikacja& k, QList<TOdpowiedzOdkrycia>& odpowiedzi) {
    odpowiedzi.clear();
    Zapamietaj zapamietaj{k, odpowiedzi};
    SzukajTam(k, odpowiedzi);
}

void SzukajCentralLAN(TFkomunikacja& k, QList<TOdpowiedzOdkrycia>& odpowiedzi, const QStringList& kandydaci) {
    odpowiedzi.clear();
    Zapamietaj zapamietaj{k, odpowiedzi};
    SzukajPrzezKandydatow(k, odpowiedzi, kandydaci);
}

TOdnalezienie TFkomunikacja::OdnajdzCentrale(uint32_t nrSeryjny) {
    QList<TOdpowiedzOdkrycia> odpowiedzi;
    SzukajTam(*this, odpowiedzi);
    TOdnalezienie wynik;
    for (const auto& [hub, adres] : odpowiedzi) {
        if (hub.nrSeryjny == nrSeryjny && !wynik.adresy.contains(adres)) {
            wynik.adresy.append(adres);
        }
    }
    const QStringList znane = AdresyCentrali(nrSeryjny);
    if (wynik.adresy.isEmpty()) {
        wynik.stan = TOdnalezienie::TStan::Brak;
    } else if (wynik.adresy.size() > 1) {
        wynik.stan = TOdnalezienie::TStan::Dwie;
        UstawAdresyCentrali(nrSeryjny, wynik.adresy);
        ZalogujUwage(QStringLiteral("hub %1 answers from %2; nothing is sent to it")
                         .arg(nrSeryjny)
                         .arg(wynik.adresy.join(QStringLiteral(" and "))));
    } else if (znane == wynik.adresy) {
        wynik.stan = TOdnalezienie::TStan::NaMiejscu;
    } else {
        wynik.stan = TOdnalezienie::TStan::Przeniesiona;
        UstawAdresyCentrali(nrSeryjny, wynik.adresy);
        ZalogujUwage(znane.isEmpty()
                         ? QStringLiteral("hub %1 found at %2").arg(nrSeryjny).arg(wynik.adresy.front())
                         : QStringLiteral("hub %1 moved from %2 to %3")
                               .arg(nrSeryjny)
                               .arg(znane.join(QStringLiteral(" and ")), wynik.adresy.front()));
    }
    return wynik;
}
