#include "bladgniazda.h"
#include "dekodery.h"
#include "gniazdo_udp.h"
#include "komunikacja.h"
#include "koperta.h"

#include <QPair>
#include <QUdpSocket>
#include <algorithm>

namespace {

constexpr int MAKS_DATAGRAMOW = 20;

struct TDatagram {
    QByteArray bajty; // at most the discovery buffer's size
    QString nadawca;
};

// One datagram, cut to the discovery buffer; empty bytes when none came in time.
TDatagram Odbierz(QUdpSocket& gniazdo, int limitMs) {
    TDatagram d;
    d.bajty = OdbierzDatagram(gniazdo, limitMs, ROZMIAR_BUFORA_ODKRYWANIA, &d.nadawca);
    return d;
}

// The next datagram that is not the PC's own broadcast coming back.
TDatagram OdbierzObcy(QUdpSocket& gniazdo, const QByteArray& wyslany, int limitMs) {
    TDatagram d = Odbierz(gniazdo, limitMs);
    if (JestWlasnymEchem(d.bajty, wyslany)) {
        d = Odbierz(gniazdo, limitMs);
    }
    return d;
}

// A hub's serial number and the address it answered from.
using TAdresy = QList<QPair<uint32_t, QString>>;

// Asks every hub behind one local address; the list holds four lines per hub that answered.
void SzukajPrzez(TFkomunikacja& k, const QString& kandydat, QStringList& lista, TAdresy& adresy) {
    const uint16_t port = k.PortUDP.load();
    const int limitMs = k.CzasOdkrywaniaMs.load();
    const QByteArray wyslany = DatagramOdkrywania();

    QUdpSocket gniazdo;
    OtworzGniazdoUDP(gniazdo, port);
    WyslijRozgloszenie(gniazdo, wyslany, port, kandydat);

    for (int i = 0; i < MAKS_DATAGRAMOW; ++i) {
        const TDatagram d = OdbierzObcy(gniazdo, wyslany, limitMs);
        if (KoniecOdkrywania(d.bajty)) {
            return;
        }
        THubLAN hub;
        if (DekodujOdkrycie(d.bajty, hub)) {
            lista << QString::number(hub.nrSeryjny) << QString::number(hub.wersja)
                  << NazwaModelu(hub.rodzaj, hub.wariant) << d.nadawca;
            adresy.append({hub.nrSeryjny, d.nadawca});
            k.UstawUDPInterface(kandydat);
        }
    }
}

} // namespace

void TFkomunikacja::SzukajUDPVeltra2(QStringList& lista) {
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

    QStringList kandydaci;
    const QString ostatni = UDPInterface();
    if (!ostatni.isEmpty()) {
        try {
            SzukajPrzez(*this, ostatni.trimmed(), lista, adresy);
            return;
        } catch (const TBladGniazda& e) {
            if (e.rodzaj() != TRodzajBleduGniazda::Wysylanie) {
                throw;
            }
            // The PC's address changed since it worked: its current addresses are asked instead.
            UstawUDPInterface(QString());
            lista.clear();
            adresy.clear();
        }
    }
    PodajAdresyLokalne(kandydaci);
    for (const QString& kandydat : kandydaci) {
        lista.clear();
        adresy.clear();
        SzukajPrzez(*this, kandydat.trimmed(), lista, adresy);
        if (!lista.isEmpty()) {
            return;
        }
    }
}
