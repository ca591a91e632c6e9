/*
 * Checks the datagram that carries a hub frame: a 4-byte hub identity (least significant byte
 * first) followed by the frame. RamkaZBufora and OcenDatagram decide whether a received datagram
 * is accepted, DoBufora turns data into a fixed-size receive buffer, and JestWlasnymEchem spots
 * the program's own datagram coming back. Unless a row says otherwise, the requested identity is
 * 1234. ODPOWIEDZ is a 13-byte reply, so inside a datagram its length field sits at offsets 7 and
 * 8 and its data starts at offset 9.
 */
#include "koperta.h"
#include "protokol.h"
#include "ramka.h"

#include <QTest>

namespace {
// The clock read request as it is sent: address F6, function 46, register 04, length field 0007
// for a bare 7-byte frame, then the CRC with its low byte first.
const QByteArray ODCZYT_CZASU = QByteArray::fromHex("F646040007F95E");
// Reply to that request with 6 data bytes: 5 header bytes, 6 data bytes and 2 CRC bytes make 13.
const QByteArray ODPOWIEDZ =
    ZbudujRamke(0xF6, FUNKCJA_ODCZYT, REJESTR_ZEGAR, QByteArray::fromHex("19070E0C1E2D"));
} // namespace

class TestKoperta : public QObject {
    Q_OBJECT
  private slots:
    // Only the identity is reordered; the frame follows byte for byte.
    void tozsamoscMaloEndian() {
        QCOMPARE(ZbudujDatagram(0x12345678u, ODCZYT_CZASU).toHex(), QByteArray("78563412f646040007f95e"));
    }

    void przyjecie_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<quint32>("zadany");
        QTest::addColumn<bool>("przyjety");
        QByteArray zaDlugi = ZbudujDatagram(1234, ODPOWIEDZ);
        // Replaces the big-endian length field (frame bytes 3 and 4) with 1500 = 0x05DC, far more
        // than the datagram holds.
        zaDlugi[7] = char(1500 >> 8);
        zaDlugi[8] = char(1500 & 0xFF);
        QByteArray zleCrc = ZbudujDatagram(1234, ODPOWIEDZ);
        // Datagram offset 10 is frame offset 6, a data byte, so the header stays intact while the
        // CRC no longer matches.
        zleCrc[10] = char(zleCrc[10] ^ 1);
        QTest::newRow("own hub") << ZbudujDatagram(1234, ODPOWIEDZ) << 1234u << true;
        QTest::newRow("another hub's identity") << ZbudujDatagram(1235, ODPOWIEDZ) << 1234u << false;
        // Neither names one hub, whatever the datagram carries.
        QTest::newRow("every hub asked") << ZbudujDatagram(99, ODPOWIEDZ) << WSZYSTKIE_CENTRALE << false;
        QTest::newRow("every hub asked, same identity")
            << ZbudujDatagram(WSZYSTKIE_CENTRALE, ODPOWIEDZ) << WSZYSTKIE_CENTRALE << false;
        QTest::newRow("blank identity asked") << ZbudujDatagram(0, ODPOWIEDZ) << 0u << false;
        QTest::newRow("length field 1500") << zaDlugi << 1234u << false;
        QTest::newRow("bad CRC") << zleCrc << 1234u << false;
        QTest::newRow("nothing arrived") << QByteArray() << WSZYSTKIE_CENTRALE << false;
        QTest::newRow("length field 1")
            << ZbudujDatagram(1234, QByteArray::fromHex("F60001")) << 1234u << false;
        // A 6-byte "frame" whose CRC matches: too short to hold its own header and CRC.
        QByteArray krotka;
        // Tries the 65536 values of frame bytes 1 and 2 for a 4-byte prefix whose CRC low byte is
        // 6. That byte 6 then serves as both the low byte of the length field and the first CRC
        // byte, stored low byte first. The loop stops at the first hit.
        for (int r = 0; r < 65536 && krotka.isEmpty(); ++r) {
            const QByteArray poczatek = QByteArray::fromHex("F6") + char(r >> 8) + char(r & 0xFF) + char(0);
            const uint16_t crc = LiczCRC16(poczatek, 4);
            if ((crc & 0xFF) == 6) {
                krotka = ZbudujDatagram(1234, poczatek + char(6) + char(crc >> 8));
            }
        }
        // Fails here if no value fits, instead of adding a row with an empty datagram.
        QVERIFY(!krotka.isEmpty());
        QTest::newRow("length field 6 with a matching CRC") << krotka << 1234u << false;
    }
    void przyjecie() {
        QFETCH(QByteArray, datagram);
        QFETCH(quint32, zadany);
        QFETCH(bool, przyjety);
        // The datagram is padded as a receive buffer would be, so getting exactly ODPOWIEDZ back
        // means the frame was cut at its length field, not at the buffer's end.
        const QByteArray ramka = RamkaZBufora(DoBufora(datagram), zadany);
        QCOMPARE(!ramka.isEmpty(), przyjety);
        if (przyjety) {
            QCOMPARE(ramka, ODPOWIEDZ);
        }
    }

    void ocenaDatagramu_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("nadawca");
        QTest::addColumn<QString>("centrala");
        QTest::addColumn<QByteArray>("zadanie");
        QTest::addColumn<int>("dlugosc");
        QTest::addColumn<int>("ocena");
        const QString hub = QStringLiteral("10.0.0.2");
        const QString inny = QStringLiteral("10.0.0.3");
        const int obcy = int(TDatagramWymiany::Obcy);
        const int odrzucony = int(TDatagramWymiany::Odrzucony);
        const int przyjety = int(TDatagramWymiany::Przyjety);
        const QByteArray zapis =
            ZbudujRamke(0xF6, FUNKCJA_ZAPIS, REJESTR_CZUJNIK, QByteArray::fromHex("1267"));
        QTest::newRow("the hub's reply")
            << ZbudujDatagram(1234, ODPOWIEDZ) << hub << hub << ODCZYT_CZASU << 13 << przyjety;
        QTest::newRow("the same from another host")
            << ZbudujDatagram(1234, ODPOWIEDZ) << inny << hub << ODCZYT_CZASU << 13 << obcy;
        QTest::newRow("hub address unknown")
            << ZbudujDatagram(1234, ODPOWIEDZ) << hub << QString() << ODCZYT_CZASU << 13 << obcy;
        // A write comes back unchanged, so the request itself is the accepted reply, and its
        // length is 7 + 2 data bytes = 9.
        QTest::newRow("a write's echo from the hub")
            << ZbudujDatagram(1234, zapis) << hub << hub << zapis << 9 << przyjety;
        QTest::newRow("a copy of the write from another host")
            << ZbudujDatagram(1234, zapis) << inny << hub << zapis << 9 << obcy;
        // A sender written as an IPv4-mapped IPv6 address must still match the plain IPv4 hub
        // address.
        QTest::newRow("IPv4-mapped sender")
            << ZbudujDatagram(1234, ODPOWIEDZ) << QStringLiteral("::ffff:10.0.0.2") << hub << ODCZYT_CZASU
            << 13 << przyjety;
        // Right sender and identity, but register 42 instead of the clock register: the datagram
        // is rejected as Odrzucony, not classed as foreign.
        QTest::newRow("late reply to another register")
            << ZbudujDatagram(1234, ZbudujRamke(0xF6, 0x46, 0x42, QByteArray(6, '\0'))) << hub << hub
            << ODCZYT_CZASU << 13 << odrzucony;
        QTest::newRow("reply of another function")
            << ZbudujDatagram(1234, ZbudujRamke(0xF6, FUNKCJA_ZAPIS, REJESTR_ZEGAR, QByteArray(6, '\0')))
            << hub << hub << ODCZYT_CZASU << 13 << odrzucony;
        QTest::newRow("right frame, wrong length")
            << ZbudujDatagram(1234, ODPOWIEDZ) << hub << hub << ODCZYT_CZASU << 17 << odrzucony;
        QTest::newRow("another hub's identity")
            << ZbudujDatagram(1235, ODPOWIEDZ) << hub << hub << ODCZYT_CZASU << 13 << odrzucony;
    }

    void ocenaDatagramu() {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, nadawca);
        QFETCH(QString, centrala);
        QFETCH(QByteArray, zadanie);
        QFETCH(int, dlugosc);
        QFETCH(int, ocena);
        // Sentinel value. Only an accepted datagram overwrites it, and then with the frame that
        // follows the 4-byte identity.
        QByteArray odpowiedz = "unchanged";
        QCOMPARE(int(OcenDatagram(datagram, nadawca, centrala, 1234, zadanie, dlugosc, odpowiedz)), ocena);
        QCOMPARE(odpowiedz,
                 ocena == int(TDatagramWymiany::Przyjety) ? datagram.mid(4) : QByteArray("unchanged"));
    }

    void buforJestPrzycinanyDoRozmiaru() {
        // Longer data is cut to the buffer size; shorter data is padded with zero bytes.
        QCOMPARE(DoBufora(QByteArray(5000, 'x')).size(), ROZMIAR_BUFORA_UDP);
        QCOMPARE(DoBufora("ab").mid(2), QByteArray(ROZMIAR_BUFORA_UDP - 2, '\0'));
    }

    void echo_data() {
        QTest::addColumn<QByteArray>("odebrany");
        QTest::addColumn<bool>("echo");
        const QByteArray wyslany = ZbudujDatagram(1234, ODCZYT_CZASU);
        QByteArray inny = wyslany;
        // Offset 4 is the frame's first byte, the address, so this copy differs in content but not
        // in length.
        inny[4] = char(0x01);
        QTest::newRow("own datagram") << wyslany << true;
        QTest::newRow("the hub's reply") << ZbudujDatagram(1234, ODPOWIEDZ) << false;
        QTest::newRow("same length, other bytes") << inny << false;
        QTest::newRow("nothing") << QByteArray() << false;
    }
    void echo() {
        QFETCH(QByteArray, odebrany);
        QFETCH(bool, echo);
        // The received data is padded first, so an echo must be recognised despite the buffer's
        // trailing zeros.
        QCOMPARE(JestWlasnymEchem(DoBufora(odebrany), ZbudujDatagram(1234, ODCZYT_CZASU)), echo);
    }
};

QTEST_GUILESS_MAIN(TestKoperta)
#include "test_koperta.moc"
