#include "bladgniazda.h"
#include "dekodery.h"
#include "interfejsy.h"
#include "koperta.h"
#include "komunikacja.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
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
    QDeadlineTimer termin(std::max(0, limitMs));
    while (!gniazdo.hasPendingDatagrams()) {
        if (termin.hasExpired()) {
            return {};
        }
        if (!gniazdo.waitForReadyRead(static_cast<int>(std::max<qint64>(1, termin.remainingTime()))) &&
            gniazdo.error() != QAbstractSocket::SocketTimeoutError &&
            gniazdo.error() != QAbstractSocket::UnknownSocketError) {
            throw TBladGniazda(gniazdo.errorString().toStdString());
        }
    }
    const QNetworkDatagram d = gniazdo.receiveDatagram(ROZMIAR_BUFORA_ODKRYWANIA);
    bool ok = false;
    const QHostAddress nadawca(d.senderAddress().toIPv4Address(&ok));
    return {d.data().left(ROZMIAR_BUFORA_ODKRYWANIA), ok ? nadawca.toString() : d.senderAddress().toString()};
}

// The next datagram that is not the PC's own broadcast coming back.
TDatagram OdbierzObcy(QUdpSocket& gniazdo, const QByteArray& wyslany, int limitMs) {
    TDatagram d = Odbierz(gniazdo, limitMs);
    if (JestWlasnymEchem(d.bajty, wyslany)) {
        d = Odbierz(gniazdo, limitMs);
    }
    return d;
}

// Asks every hub behind one local address; the list holds four lines per hub that answered.
void SzukajPrzez(TFkomunikacja& k, const QString& kandydat, QStringList& lista) {
    const uint16_t port = k.PortUDP.load();
    const int limitMs = k.CzasOdkrywaniaMs.load();
    const QByteArray wyslany = DatagramOdkrywania();

    // Bound to every address: a socket bound to a unicast address never sees broadcast replies here.
    QUdpSocket gniazdo;
    // The system proxy never applies to a local broadcast, and asking for it starts a resolver thread.
    gniazdo.setProxy(QNetworkProxy::NoProxy);
    if (!gniazdo.bind(QHostAddress::AnyIPv4, port,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        throw TBladGniazda(gniazdo.errorString().toStdString());
    }
    QNetworkDatagram wychodzacy(wyslany, QHostAddress::Broadcast, port);
    const QHostAddress lokalny(kandydat);
    if (!lokalny.isNull()) {
        wychodzacy.setInterfaceIndex(static_cast<uint>(IndeksInterfejsu(lokalny)));
        wychodzacy.setSender(lokalny);
    }
    if (gniazdo.writeDatagram(wychodzacy) < 0) {
        throw TBladGniazda(gniazdo.errorString().toStdString());
    }

    for (int i = 0; i < MAKS_DATAGRAMOW; ++i) {
        const TDatagram d = OdbierzObcy(gniazdo, wyslany, limitMs);
        if (KoniecOdkrywania(d.bajty)) {
            return;
        }
        THubLAN hub;
        if (DekodujOdkrycie(d.bajty, hub)) {
            lista << QString::number(hub.nrSeryjny) << QString::number(hub.wersja)
                  << NazwaModelu(hub.rodzaj, hub.wariant) << d.nadawca;
            k.UstawUDPInterface(kandydat);
        }
    }
}

} // namespace

void TFkomunikacja::SzukajUDPVeltra2(QStringList& lista) {
    lista.clear();
    QStringList kandydaci;
    const QString ostatni = UDPInterface();
    if (!ostatni.isEmpty()) {
        kandydaci << ostatni;
    } else {
        PodajAdresyLokalne(kandydaci);
    }
    for (const QString& kandydat : kandydaci) {
        lista.clear();
        SzukajPrzez(*this, kandydat.trimmed(), lista);
        if (!lista.isEmpty()) {
            return;
        }
    }
}
