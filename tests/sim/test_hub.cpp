// The simulated hub's command set without a transport; its replies are read with the link's own decoders,
// so a layout the two sides disagree on shows here.

#include "bajty.h"
#include "czas.h"
#include "dekodery.h"
#include "hubsim.h"
#include "kody.h"
#include "protokol.h"
#include "ramka.h"
#include "stale.h"

#include <QDateTime>
#include <QTest>

namespace {

// Copies the bytes of a request built by the link's own ZbudujRamke into the simulator's byte
// type, so both sides work on identical frames.
hubsim::Bytes Hb(const QByteArray& q) {
    return hubsim::Bytes(q.begin(), q.end());
}

// Passes one request straight to hub.handle, with no transport between, and hands back the reply
// as a QByteArray; the tests below read an empty result as no reply at all.
QByteArray Wyslij(hubsim::Hub& hub, const QByteArray& zadanie) {
    return Bajty(hub.handle(Hb(zadanie)));
}

// Encodes a 16-bit sensor number high byte first, the layout the sensor and removal requests
// carry; 4711 (0x1267) becomes the bytes 0x12, 0x67.
QByteArray Numer(uint16_t nr) {
    QByteArray d;
    d.append(static_cast<char>(nr >> 8));
    d.append(static_cast<char>(nr & 0xFF));
    return d;
}

// Reads the radio memory register at address 1 and decodes it with CzujnikiZPamieci, so slot tests
// see the list exactly as the program would. Each call is one request, which
// searchStartsInBothForms relies on when counting reads.
QList<uint16_t> Lista(hubsim::Hub& hub) {
    return CzujnikiZPamieci(Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_PAMIEC_RADIOWA)));
}

} // namespace

// Lets hubsim::Sensor be a QTest data column in readingDecodes_data.
Q_DECLARE_METATYPE(hubsim::Sensor)

class TestHub : public QObject {
    Q_OBJECT

  private slots:
    // Each row pairs a request with the reply length the hub must give. The hub in the test sits
    // at bus address 7, so the same clock read is answered at 7 and ignored at 8; identity is
    // answered at ADRES_IDENTYFIKACJI while a clock read there is not.
    void onlyOwnFramesAnswered_data() {
        QTest::addColumn<QByteArray>("zadanie");
        QTest::addColumn<int>("transport");
        QTest::addColumn<int>("dlugosc"); // 0 = no reply
        const int bezposr = int(hubsim::Transport::Direct), udp = int(hubsim::Transport::Udp);
        QTest::newRow("identity at 246")
            << ZbudujRamke(ADRES_IDENTYFIKACJI, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC) << bezposr << 17;
        QTest::newRow("identity, type 0 register")
            << ZbudujRamke(ADRES_IDENTYFIKACJI, FUNKCJA_SERWIS, REJESTR_SOFT) << bezposr << 17;
        QTest::newRow("clock at 246")
            << ZbudujRamke(ADRES_IDENTYFIKACJI, FUNKCJA_ODCZYT, REJESTR_ZEGAR) << bezposr << 0;
        QTest::newRow("clock at bus address")
            << ZbudujRamke(7, FUNKCJA_ODCZYT, REJESTR_ZEGAR) << bezposr << 13;
        QTest::newRow("clock at another address")
            << ZbudujRamke(8, FUNKCJA_ODCZYT, REJESTR_ZEGAR) << bezposr << 0;
        QTest::newRow("serial's low byte on a serial line")
            << ZbudujRamke(0x39, FUNKCJA_ODCZYT, REJESTR_ZEGAR) << bezposr << 0;
        // The same frame the Direct row leaves unanswered gets a reply over Udp, so the transport
        // alone decides whether this address counts as the hub's.
        QTest::newRow("serial's low byte on the LAN")
            << ZbudujRamke(0x39, FUNKCJA_ODCZYT, REJESTR_ZEGAR) << udp << 13;
        QTest::newRow("discovery frame on the LAN") << QByteArray::fromHex("014aab00073ffa") << udp << 17;
        QByteArray zleCrc = ZbudujRamke(7, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
        // Flipping one bit of byte 6 leaves the frame's length intact but breaks its checksum,
        // which must be enough to silence the hub.
        zleCrc[6] = static_cast<char>(zleCrc[6] ^ 1);
        QTest::newRow("bad CRC") << zleCrc << bezposr << 0;
        QByteArray zlaDlugosc = ZbudujRamke(7, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
        // Overwrites the length byte so it no longer matches the frame actually sent.
        zlaDlugosc[4] = 8;
        QTest::newRow("length field disagrees") << zlaDlugosc << bezposr << 0;
        QTest::newRow("unknown register") << ZbudujRamke(7, 0x46, 0x77) << bezposr << 0;
        QTest::newRow("network record")
            << ZbudujRamke(7, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI) << bezposr << 227;
        QTest::newRow("radio memory")
            << ZbudujRamke(7, FUNKCJA_ODCZYT, REJESTR_PAMIEC_RADIOWA) << bezposr << 167;
        QTest::newRow("removal") << ZbudujRamke(7, FUNKCJA_ZAPIS, REJESTR_CZUJNIK, Numer(5)) << bezposr << 9;
        QTest::newRow("restart") << ZbudujRamke(7, FUNKCJA_SERWIS, REJESTR_RESTART) << bezposr << 9;
        QTest::newRow("search mode") << ZbudujRamke(7, FUNKCJA_ZAPIS, REJESTR_TRYB_SZUKANIA,
                                                    QByteArray(1, '\1'))
                                     << bezposr << 8;
    }

    void onlyOwnFramesAnswered() {
        QFETCH(QByteArray, zadanie);
        QFETCH(int, transport);
        QFETCH(int, dlugosc);
        hubsim::Hub hub(NR_HUBA, SOFT_HUBA, 7);
        // respond is called rather than Wyslij because the transport must be chosen per row.
        const QByteArray odp =
            Bajty(hub.respond(Hb(zadanie), static_cast<hubsim::Transport>(transport)).frame);
        QCOMPARE(odp.size(), dlugosc);
        // A reply is held to the same check the link applies at the expected length, and its first
        // three bytes must echo the request's.
        if (dlugosc > 0) {
            QCOMPARE(SprawdzOdpowiedz(zadanie, odp, dlugosc), int32_t(KOD_OK));
            QCOMPARE(odp.left(3), zadanie.left(3));
        }
        // Every request is counted once, whether answered or not.
        QCOMPARE(hub.requestCount(), size_t(1));
    }

    void identityCarriesSerialAndSoftWord() {
        // Both values use four distinct bytes, so a swapped or shifted field in the identity reply
        // would show after DekodujSoft.
        hubsim::Hub hub(0xA1B2C3D4, 0x02340105, 1);
        uint32_t soft = 0, nr = 0;
        QVERIFY(DekodujSoft(Wyslij(hub, ZbudujRamke(ADRES_IDENTYFIKACJI, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC)),
                            soft, nr));
        QCOMPARE(nr, 0xA1B2C3D4u);
        QCOMPARE(soft, 0x02340105u);
    }

    // One base sensor has every field set; each variant changes only its kind or value, and the
    // columns give the temperature, humidity and door state the link's decoder must produce.
    void readingDecodes_data() {
        QTest::addColumn<hubsim::Sensor>("czujnik");
        QTest::addColumn<double>("temperatura");
        QTest::addColumn<double>("wilg");
        QTest::addColumn<bool>("drzwi");
        hubsim::Sensor th;
        th.serial = 4711;
        th.value = 234;
        th.humidity = 55;
        th.third = -31;
        th.ageMinutes = 12;
        th.signal = 0xC5; // bit 7 is not part of the level
        th.battery = 77;
        th.flags = 0x5;
        th.aux = 42;
        th.errorFlag = 3;
        th.page = 0x123456;
        QTest::newRow("temperature and humidity") << th << 23.4 << 55.0 << false;
        hubsim::Sensor licznik = th;
        licznik.kind = 4;
        // For kind 4 the decoded temperature is the signed counter, here -123456789, not value.
        licznik.counter = -123456789;
        QTest::newRow("counter") << licznik << -123456789.0 << 55.0 << false;
        hubsim::Sensor skal = th;
        skal.kind = 6;
        // For kind 6 the value is scaled by a hundred, 1234 to 12.34, and a humidity of 2 is
        // expected to decode as 0.
        skal.value = 1234;
        skal.humidity = 2;
        QTest::newRow("scaled") << skal << 12.34 << 0.0 << false;
        hubsim::Sensor kontakt = th;
        kontakt.kind = 9;
        kontakt.humidity = 1;
        QTest::newRow("two-state input") << kontakt << 1.0 << 1.0 << true;
        hubsim::Sensor zgubiony = th;
        // A value of -3000 with an age of 1092 minutes must decode as CZUJNIK_ZGUBIONY while
        // humidity still comes through as 55.
        zgubiony.value = -3000;
        zgubiony.ageMinutes = 1092;
        QTest::newRow("lost") << zgubiony << CZUJNIK_ZGUBIONY << 55.0 << false;
    }

    void readingDecodes() {
        QFETCH(hubsim::Sensor, czujnik);
        QFETCH(double, temperatura);
        QFETCH(double, wilg);
        QFETCH(bool, drzwi);
        hubsim::Hub hub;
        hub.addSensor(czujnik);
        const QByteArray odp =
            Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_CZUJNIK, Numer(czujnik.serial)));
        QCOMPARE(
            SprawdzOdpowiedz(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_CZUJNIK, Numer(czujnik.serial)), odp, 33),
            int32_t(KOD_OK));
        TDanePAVO d;
        QVERIFY(DekodujOdczyt(odp, 45000.0, d));
        QCOMPARE(d.temperatura, temperatura);
        QCOMPARE(d.wilg, wilg);
        QCOMPARE(d.Drzwi, drzwi);
        QCOMPARE(d.status, czujnik.kind);
        // The negative field comes back as its unsigned 16-bit pattern: -31 reads as 65505.
        QCOMPARE(d.nadrzedny, int32_t(uint16_t(czujnik.third)));
        // Signal decodes as its low seven bits, 0xC5 giving 0x45, and as 0 once the reading is
        // older than 300 minutes.
        QCOMPARE(d.sygnal, uint8_t(czujnik.ageMinutes > 300 ? 0 : czujnik.signal & 0x7F));
        QCOMPARE(d.bateria, czujnik.battery);
        QVERIFY(d.jestWrej && !d.wilgotnosc1 && d.wilgotnosc2);
        QCOMPARE(d.AlarmVOLMA, int32_t(czujnik.aux));
        QCOMPARE(d.flagaBledu, int32_t(czujnik.errorFlag));
        QCOMPARE(d.strona_rej, int32_t(czujnik.page));
    }

    // A sensor that does not answer keeps its place in the memory list, yet its reading request
    // gets no reply, just like an unknown number such as 301.
    void silentOrUnknownSensorGetsNoReply() {
        hubsim::Hub hub;
        hubsim::Sensor s;
        s.serial = 300;
        s.answers = false;
        hub.addSensor(s);
        QVERIFY(Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_CZUJNIK, Numer(300))).isEmpty());
        QVERIFY(Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_CZUJNIK, Numer(301))).isEmpty());
        QCOMPARE(Lista(hub), QList<uint16_t>({300}));
    }

    // Slot 1 holds zero and slots between 2 and 63 were never set; the list skips both and keeps
    // slot order.
    void emptySlotsOfBothKindsSkipped() {
        hubsim::Hub hub;
        hub.setSlot(0, 11);
        hub.setSlot(1, 0x0000);
        hub.setSlot(2, 22);
        hub.setSlot(63, 33);
        QCOMPARE(Lista(hub), QList<uint16_t>({11, 22, 33}));
    }

    // Removing sensor 20 from three is echoed byte for byte, drops it from the list and silences
    // its reading.
    void removalClearsSlotAndReading() {
        hubsim::Hub hub;
        for (uint16_t nr : {10, 20, 30}) {
            hubsim::Sensor s;
            s.serial = nr;
            hub.addSensor(s);
        }
        const QByteArray zadanie = ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_CZUJNIK, Numer(20));
        QCOMPARE(Wyslij(hub, zadanie), zadanie);
        QCOMPARE(Lista(hub), QList<uint16_t>({10, 30}));
        QVERIFY(Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_CZUJNIK, Numer(20))).isEmpty());
        hubsim::Sensor nowy;
        nowy.serial = 40;
        // Sensor 20 sat in slot 1, so the new sensor lands there rather than after 30.
        QCOMPARE(hub.addSensor(nowy), 1); // the freed slot is reused
    }

    // Searching starts either with mode 1 alone or with mode 0 followed by an explicit start; mode
    // 0 alone, no request, an end or a restart leave the hub not searching.
    void searchStartsInBothForms_data() {
        QTest::addColumn<QList<QByteArray>>("start");
        QTest::addColumn<bool>("szuka");
        const QByteArray tryb0 = ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_TRYB_SZUKANIA, QByteArray(1, '\0'));
        const QByteArray tryb1 = ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_TRYB_SZUKANIA, QByteArray(1, '\1'));
        const QByteArray ustaw = ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_START_SZUKANIA);
        QTest::newRow("mode 1") << QList<QByteArray>{tryb1} << true;
        QTest::newRow("mode 0 then start") << QList<QByteArray>{tryb0, ustaw} << true;
        QTest::newRow("mode 0 alone") << QList<QByteArray>{tryb0} << false;
        QTest::newRow("nothing") << QList<QByteArray>{} << false;
        QTest::newRow("mode 1 then end")
            << QList<QByteArray>{tryb1, ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_KONIEC_SZUKANIA), tryb0}
            << false;
        QTest::newRow("mode 1 then restart")
            << QList<QByteArray>{tryb1, ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_RESTART)} << false;
    }

    void searchStartsInBothForms() {
        QFETCH(QList<QByteArray>, start);
        QFETCH(bool, szuka);
        hubsim::Hub hub;
        hubsim::Sensor stary, nowy;
        stary.serial = 100;
        nowy.serial = 200;
        hub.addSensor(stary);
        // Per the assertions below, a sensor queued with 3 shows up only on the third list read,
        // and only while searching.
        hub.queueJoining(nowy, 3);
        for (const QByteArray& z : start) {
            // Every request in a row must get a reply with a valid checksum.
            QVERIFY(CrcPoprawne(Wyslij(hub, z)));
        }
        QCOMPARE(hub.searching(), szuka);
        QCOMPARE(Lista(hub), QList<uint16_t>({100}));
        QCOMPARE(Lista(hub), QList<uint16_t>({100}));
        const QList<uint16_t> potem = szuka ? QList<uint16_t>{100, 200} : QList<uint16_t>{100};
        QCOMPARE(Lista(hub), potem);
        // Without a search the sensor stays queued and its reading goes unanswered.
        QCOMPARE(hub.pendingJoins(), size_t(szuka ? 0 : 1));
        QCOMPARE(Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_CZUJNIK, Numer(200))).isEmpty(), !szuka);
    }

    void clockWriteMovesRunningClock() {
        hubsim::Hub hub;
        const QDateTime cel(QDate(2031, 7, 9), QTime(13, 14, 15));
        // The target time is converted and encoded with the link's own helpers, so a field order
        // the two sides disagree on would fail here.
        const QByteArray zapis = ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_ZEGAR, DaneCzasu(DataCzasZQt(cel)));
        QCOMPARE(Wyslij(hub, zapis), zapis);
        TDateTime czas = 0;
        QVERIFY(DekodujCzas(Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR)), czas));
        // The hub's clock keeps running after the write, so the read-back may be up to 2 s off the
        // target.
        QVERIFY(qAbs(DataCzasDoQt(czas).secsTo(cel)) <= 2);
    }

    void invalidClockWriteEchoedButIgnored() {
        hubsim::Hub hub;
        const auto przed = hub.clockOffset();
        // Per the test's name these clock bytes are not a valid time: the write is still echoed,
        // yet the offset must not move.
        const QByteArray zapis =
            ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_ZEGAR, QByteArray::fromHex("1f0d20000000"));
        QCOMPARE(Wyslij(hub, zapis), zapis);
        QCOMPARE(hub.clockOffset(), przed);
        // An override holding fields DekodujCzas rejects makes the read fail; czas starts at 1.0
        // so a stray write to it would be visible.
        hub.setClockOverride(std::array<uint8_t, 6>{24, 2, 30, 1, 2, 3});
        TDateTime czas = 1.0;
        QVERIFY(!DekodujCzas(Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR)), czas));
    }

    void networkRecordWrittenThenRead() {
        hubsim::Hub hub;
        QByteArray rekord(220, '\0');
        // Each byte differs from its neighbours, so a shifted or reversed record read back would
        // not compare equal.
        for (int i = 0; i < 220; ++i) {
            rekord[i] = static_cast<char>(255 - i);
        }
        QCOMPARE(Wyslij(hub, ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI, rekord)).size(), 227);
        // In the 227-byte reply the 220-byte record starts at byte 5.
        QCOMPARE(Wyslij(hub, ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI)).mid(5, 220).toHex(),
                 rekord.toHex());
        QCOMPARE(hub.netWrites().size(), size_t(1));
        // A record one byte short gets no reply at all.
        QVERIFY(Wyslij(hub, ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI, rekord.left(219))).isEmpty());
    }

    void faultsQueueThenPersistThenClear() {
        hubsim::Hub hub;
        const QByteArray z = ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
        hub.setPersistentFault(hubsim::Fault::WrongAddress);
        // Queued one-shot faults win over the persistent one, so the first two requests go
        // unanswered and only the third shows the wrong address.
        hub.injectOnce(hubsim::Fault::NoReply, 2);
        QVERIFY(Wyslij(hub, z).isEmpty());
        QVERIFY(Wyslij(hub, z).isEmpty());
        QCOMPARE(SprawdzOdpowiedz(z, Wyslij(hub, z), 13), int32_t(KOD_ZLY_ADRES));
        hub.clearFaults();
        QCOMPARE(SprawdzOdpowiedz(z, Wyslij(hub, z), 13), int32_t(KOD_OK));
        hub.setSilent(true);
        QVERIFY(Wyslij(hub, z).isEmpty());
        // All five requests are counted, the unanswered ones too.
        QCOMPARE(hub.requestCount(), size_t(5));
    }

    // The tally takes 2 NoReply from the queue, then 3 BadCrc from the persistent fault over the
    // rest of the five requests; the clean request adds nothing.
    void faultsAppliedCountSpoiledReplies() {
        hubsim::Hub hub;
        const QByteArray z = ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
        hub.injectOnce(hubsim::Fault::NoReply, 2);
        hub.setPersistentFault(hubsim::Fault::BadCrc);
        for (int i = 0; i < 5; ++i) {
            Wyslij(hub, z);
        }
        hub.clearFaults();
        Wyslij(hub, z);
        // A request that gets no answer at all spoils no reply.
        Wyslij(hub, ZbudujRamke(9, FUNKCJA_ODCZYT, REJESTR_ZEGAR));
        // Probability 1.0 with ShortReply as the only choice spoils the next reply for certain,
        // adding exactly one ShortReply.
        hub.setRandomFaults(1.0, 3, {hubsim::Fault::ShortReply});
        Wyslij(hub, z);
        const std::map<hubsim::Fault, int> oczekiwane = {
            {hubsim::Fault::NoReply, 2}, {hubsim::Fault::BadCrc, 3}, {hubsim::Fault::ShortReply, 1}};
        QVERIFY(hub.faultsApplied() == oczekiwane);
    }

    // Each row is a write of a different kind with the reply length the link expects for it.
    void droppedWriteAnsweredNotStored_data() {
        QTest::addColumn<QByteArray>("zapis");
        QTest::addColumn<int>("dlugosc");
        const QByteArray rekord(220, '\x5A');
        QTest::newRow("network record") << ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI, rekord) << 227;
        QTest::newRow("clock") << ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_ZEGAR,
                                              QByteArray::fromHex("150601120000"))
                               << 13;
        QTest::newRow("removal") << ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_CZUJNIK, Numer(4711)) << 9;
        QTest::newRow("search start") << ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_START_SZUKANIA) << 7;
    }

    // The write is answered as if it were done, while the hub keeps what it held; reads pass untouched and
    // leave the fault waiting for the write.
    void droppedWriteAnsweredNotStored() {
        QFETCH(QByteArray, zapis);
        QFETCH(int, dlugosc);
        hubsim::Hub hub;
        // Gives the radio memory a sensor, so the search start and removal rows have something to
        // change.
        hub.addSensor({.serial = 4711, .value = 234, .humidity = 55});
        // Takes a snapshot of the network record and the radio memory read together, so one
        // comparison covers both stores.
        const QByteArray odczytyPrzed = Wyslij(hub, ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI)) +
                                        Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_PAMIEC_RADIOWA));
        const auto zegarPrzed = hub.clockOffset();
        hub.injectOnce(hubsim::Fault::DroppedWrite);
        // A read right after the fault is armed gets its full reply, leaving the fault waiting for
        // the next write.
        QCOMPARE(Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_PAMIEC_RADIOWA)).size(), 167);
        QCOMPARE(SprawdzOdpowiedz(zapis, Wyslij(hub, zapis), dlugosc), int32_t(KOD_OK));
        QCOMPARE(Wyslij(hub, ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI)) +
                     Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_PAMIEC_RADIOWA)),
                 odczytyPrzed);
        QCOMPARE(hub.clockOffset(), zegarPrzed);
        QVERIFY(!hub.searching());
        // The dropped write is counted exactly once, and the reads around it add nothing.
        QVERIFY(hub.faultsApplied() == (std::map<hubsim::Fault, int>{{hubsim::Fault::DroppedWrite, 1}}));
        // The next write is stored.
        Wyslij(hub, zapis);
        // Which state changes depends on the row, so the check only asks that at least one of them
        // now differs.
        QVERIFY(Wyslij(hub, ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI)) +
                        Wyslij(hub, ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_PAMIEC_RADIOWA)) !=
                    odczytyPrzed ||
                hub.clockOffset() != zegarPrzed || hub.searching());
    }

    // Each run builds a fresh hub and sends the same clock read 200 times, recording the link's
    // verdict on each reply.
    void randomFaultsFollowTheirSeed() {
        const QByteArray z = ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
        auto przebieg = [&](double p, uint32_t ziarno) {
            hubsim::Hub hub;
            hub.setRandomFaults(p, ziarno);
            QList<int32_t> kody;
            for (int i = 0; i < 200; ++i) {
                kody.append(SprawdzOdpowiedz(z, Wyslij(hub, z), 13));
            }
            return kody;
        };
        const auto a = przebieg(0.3, 7);
        // The same seed must give the same sequence, and another seed a different one.
        QCOMPARE(przebieg(0.3, 7), a);
        QVERIFY(przebieg(0.3, 8) != a);
        const auto dobre = a.count(int32_t(KOD_OK));
        // At a 0.3 fault rate, between 100 and 180 good replies out of 200 are accepted.
        QVERIFY2(dobre > 100 && dobre < 180, qPrintable(QString::number(dobre)));
        // Rate 0 spoils no reply and rate 1 spoils every reply.
        QCOMPARE(przebieg(0.0, 7).count(int32_t(KOD_OK)), 200);
        QCOMPARE(przebieg(1.0, 7).count(int32_t(KOD_OK)), 0);
    }
};

QTEST_GUILESS_MAIN(TestHub)
#include "test_hub.moc"
