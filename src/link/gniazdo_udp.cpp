#include "gniazdo_udp.h"

#include "blad_gniazda.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <algorithm>

namespace {

[[noreturn]] void Zglos(const QUdpSocket& gniazdo, TRodzajBleduGniazda rodzaj, uint16_t port) {
    throw TBladGniazda(rodzaj, port, gniazdo.errorString());
}

int IndeksInterfejsu(const QHostAddress& adres) {
    for (const auto& interfejs : QNetworkInterface::allInterfaces()) {
        for (const auto& wpis : interfejs.addressEntries()) {
            if (wpis.ip() == adres) {
                return interfejs.index();
            }
        }
    }
    return 0;
}

} // namespace

void OtworzGniazdoUDP(QUdpSocket& gniazdo, uint16_t port) {
    // A broadcast on the local network cannot go through a proxy, and asking for one starts a lookup.
    gniazdo.setProxy(QNetworkProxy::NoProxy);
    // Not shared: a second program on the port would take some of the replies meant for this one.
    if (!gniazdo.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress)) {
        Zglos(gniazdo,
              gniazdo.error() == QAbstractSocket::AddressInUseError ? TRodzajBleduGniazda::PortZajety
                                                                    : TRodzajBleduGniazda::Otwarcie,
              port);
    }
}

void WyslijRozgloszenie(QUdpSocket& gniazdo, const QByteArray& dane, uint16_t port,
                        const QString& adresLokalny) {
    QNetworkDatagram wychodzacy(dane, QHostAddress::Broadcast, port);
    const QHostAddress lokalny(adresLokalny.trimmed());
    if (!lokalny.isNull()) {
        const int indeks = IndeksInterfejsu(lokalny);
        // The stack would refuse it too, but a refused send leaves the socket unfit to receive the others'.
        if (indeks == 0) {
            throw TBladGniazda(TRodzajBleduGniazda::Wysylanie, port,
                               QStringLiteral("%1 is no address of this computer").arg(lokalny.toString()));
        }
        wychodzacy.setInterfaceIndex(static_cast<uint>(indeks));
        wychodzacy.setSender(lokalny);
    }
    if (gniazdo.writeDatagram(wychodzacy) < 0) {
        Zglos(gniazdo, TRodzajBleduGniazda::Wysylanie, port);
    }
}

QByteArray OdbierzDatagram(QUdpSocket& gniazdo, int limitMs, int rozmiar, QString* nadawca, int* interfejs) {
    if (nadawca) {
        nadawca->clear();
    }
    QDeadlineTimer termin(std::max(0, limitMs));
    while (!gniazdo.hasPendingDatagrams()) {
        if (termin.hasExpired()) {
            return {};
        }
        // Qt closes the socket on a real error; error() alone may still hold an earlier send's failure.
        if (!gniazdo.waitForReadyRead(static_cast<int>(std::max<qint64>(1, termin.remainingTime()))) &&
            gniazdo.state() != QAbstractSocket::BoundState) {
            Zglos(gniazdo, TRodzajBleduGniazda::Odbior, gniazdo.localPort());
        }
    }
    const QNetworkDatagram d = gniazdo.receiveDatagram(rozmiar);
    if (interfejs) {
        *interfejs = static_cast<int>(d.interfaceIndex());
    }
    if (nadawca) {
        bool ipv4 = false;
        const QHostAddress adres(d.senderAddress().toIPv4Address(&ipv4));
        *nadawca = ipv4 ? adres.toString() : d.senderAddress().toString();
    }
    return d.data().left(rozmiar);
}
