#pragma once

#include "hubsim.h"
#include "stale.h"

#include <QByteArray>
#include <QList>
#include <QTest>

#include <array>
#include <memory>
#include <string>

// Another hub on the chosen hub's network, as the PAN ID check before a network write meets it: a serial
// number of its own and a network record holding its PAN ID, reached over real UDP from the peer's
// namespace of tests/netns/run-in-netns.sh (NETNS_PEER=1).
inline constexpr uint32_t NR_INNEGO = 12399;
// Where the network record keeps the DHCP switch and the PAN ID.
inline constexpr int REK_DHCP = 83;
inline constexpr int REK_PAN = 154;

struct TInnyRejestrator {
    using Rekord = std::array<uint8_t, 220>;

    hubsim::Hub hub;
    Rekord rekord;
    std::unique_ptr<hubsim::UdpEndpoint> udp;

    explicit TInnyRejestrator(const Rekord& r, uint32_t numer = NR_INNEGO)
        : hub(numer, SOFT_HUBA, 1), rekord(r) {
        hub.setNetRecord(rekord);
    }

    // Puts it on the network of namespace `ns`.
    void Wlacz(const std::string& ns) {
        hubsim::UdpOptions o;
        o.netns = ns;
        udp = std::make_unique<hubsim::UdpEndpoint>(hub, o);
    }

    // It answers the discovery, then falls silent at the first read of its record.
    void MilknijPrzyOdczycie() {
        hub.setRequestObserver([h = &hub](const hubsim::LoggedRequest& r) {
            if (r.bytes.size() > 6 && r.bytes[5] == 0x4a && r.bytes[6] == 0x02) {
                h->setSilent(true);
            }
        });
    }

    // Its requests as function and register, "4a 02" and so on (a datagram's frame starts after the
    // identity).
    QList<QByteArray> Zadania() const {
        QList<QByteArray> lista;
        for (const hubsim::LoggedRequest& r : hub.requests()) {
            lista << QByteArray(reinterpret_cast<const char*>(r.bytes.data()), int(r.bytes.size()))
                         .mid(5, 2)
                         .toHex(' ');
        }
        return lista;
    }

    // It got nothing but discoveries and reads of its record: nothing written, no restart, its record as it
    // was.
    void SprawdzTylkoCzytany() const {
        for (const QByteArray& polecenie : Zadania()) {
            QVERIFY2(polecenie == "4a ab" || polecenie == "4a 02", polecenie.constData());
        }
        QVERIFY(hub.netWrites().empty());
        QCOMPARE(hub.restarts(), 0);
        QVERIFY(hub.netRecord() == rekord);
    }
};
