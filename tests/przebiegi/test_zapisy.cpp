// The shared write flows against the simulated hub on a real pseudo-terminal.

#include "czas.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "lacze_na_pty.h"
#include "porty.h"
#include "zapisy.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

class TestZapisy : public QObject, TLaczeNaPty {
    Q_OBJECT

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    void rejestratorDoSprawdzenia() {
        QCOMPARE(RejestratorDoSprawdzenia(t, 4000000000u), std::optional<uint32_t>(4000000000u));
        TParamTrans lan;
        lan.port = PORT_UDP;
        lan.predkosc = 12345;
        QVERIFY(!RejestratorDoSprawdzenia(lan, 12345));
    }

    void tozsamosc_data() {
        QTest::addColumn<uint>("wybrany");
        QTest::addColumn<int>("blad");
        QTest::addColumn<int>("etap");
        QTest::addColumn<bool>("numer");
        const int brak = int(hubsim::Fault::None);
        QTest::newRow("ten sam") << 12345u << brak << int(TEtapZapisu::Potwierdzony) << false;
        QTest::newRow("inny numer") << 12346u << brak << int(TEtapZapisu::InnyRejestrator) << true;
        QTest::newRow("smieci w odpowiedzi")
            << 12345u << int(hubsim::Fault::BadCrc) << int(TEtapZapisu::InnyRejestrator) << false;
        QTest::newRow("obcy bajt funkcji")
            << 12345u << int(hubsim::Fault::WrongFunction) << int(TEtapZapisu::InnyRejestrator) << false;
        QTest::newRow("brak odpowiedzi")
            << 12345u << int(hubsim::Fault::NoReply) << int(TEtapZapisu::InnyRejestrator) << false;
    }

    // Anything but the chosen serial number in a good reply stops the write before it is sent.
    void tozsamosc() {
        QFETCH(uint, wybrany);
        QFETCH(int, blad);
        QFETCH(int, etap);
        QFETCH(bool, numer);
        hub->setPersistentFault(static_cast<hubsim::Fault>(blad));
        const TWynikZapisu w = UruchomPonownieRejestrator(*kom, 1, t, wybrany);
        QCOMPARE(int(w.etap), etap);
        QCOMPARE(w.numerRejestratora.has_value(), numer);
        if (numer) {
            QCOMPARE(*w.numerRejestratora, 12345u);
        }
        QCOMPARE(hub->restarts(), etap == int(TEtapZapisu::Potwierdzony) ? 1 : 0);
    }

    void zegarWGranicach_data() {
        QTest::addColumn<int>("przesuniecie");
        QTest::addColumn<bool>("potwierdzony");
        QTest::newRow("zgodny") << 0 << true;
        QTest::newRow("sekunda") << 1 << true;
        QTest::newRow("trzy sekundy do przodu") << 3 << false;
        QTest::newRow("trzy sekundy do tylu") << -3 << false;
        QTest::newRow("dzien") << 86400 << false;
    }

    // The hub keeps its own clock (the write is dropped), `przesuniecie` seconds off the PC's: the read-back
    // decides, with 2 s of room.
    void zegarWGranicach() {
        QFETCH(int, przesuniecie);
        QFETCH(bool, potwierdzony);
        const QDateTime c = QDateTime::currentDateTime().addSecs(przesuniecie);
        hub->setClock({c.date().year(), c.date().month(), c.date().day(), c.time().hour(), c.time().minute(),
                       c.time().second()});
        hub->setPersistentFault(hubsim::Fault::DroppedWrite);
        const TWynikZapisu w = UstawZegarRejestratora(*kom, 1, t, Teraz(), std::nullopt);
        QCOMPARE(w.potwierdzony(), potwierdzony);
        QCOMPARE(int(w.etap), int(potwierdzony ? TEtapZapisu::Potwierdzony : TEtapZapisu::Niezgodny));
        QVERIFY(std::abs((w.czasRejestratora - Teraz()) * SEKUND_NA_DOBE - przesuniecie) <= 2.0);
    }

    void rekordPorownanyCaly_data() {
        QTest::addColumn<int>("bajt");
        QTest::addColumn<bool>("gubi");
        QTest::newRow("zapamietany") << 219 << false;
        QTest::newRow("zgubiony, rozni sie pierwszy bajt") << 0 << true;
        QTest::newRow("zgubiony, rozni sie ostatni bajt") << 219 << true;
    }

    void rekordPorownanyCaly() {
        QFETCH(int, bajt);
        QFETCH(bool, gubi);
        eth_config_t rekord{};
        const auto r = hub->netRecord();
        std::memcpy(&rekord, r.data(), sizeof rekord);
        reinterpret_cast<uint8_t*>(&rekord)[bajt] ^= 0x5A;
        if (gubi) {
            hub->setPersistentFault(hubsim::Fault::DroppedWrite);
        }
        const TWynikZapisu w = ZapiszRekordSieci(*kom, 1, t, rekord, 12345u);
        QCOMPARE(int(w.etap), int(gubi ? TEtapZapisu::Niezgodny : TEtapZapisu::Potwierdzony));
        QCOMPARE(hub->netWrites().size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestZapisy)
#include "test_zapisy.moc"
