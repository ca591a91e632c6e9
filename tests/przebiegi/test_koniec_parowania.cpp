// The end of a pairing search, with and without the restart after it, against the simulated hub on a real
// pseudo-terminal.

#include "hubsim.h"
#include "koniec_parowania.h"
#include "lacze_na_pty.h"
#include "stale.h"

#include <QTest>

namespace {

// Gives the two bytes after the first of a request, as hub::toHex writes them, so a request can be
// matched against KONIEC_SZUKANIA, RESTART or TRYB_SZUKANIA; a request shorter than three bytes
// gives an empty string, which matches none of them.
QString Polecenie(const hubsim::LoggedRequest& r) {
    return r.bytes.size() < 3 ? QString()
                              : QString::fromStdString(
                                    hubsim::toHex(hubsim::Bytes(r.bytes.begin() + 1, r.bytes.begin() + 3)));
}

} // namespace

// Init and cleanup run around every test function and every data row, so each row gets a link and
// simulated hub of its own and a fault or observer set in one row cannot reach the next.
class TestKoniecParowania : public QObject, TLaczeNaPty {
    Q_OBJECT

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    void koniecIRestart_data() {
        QTest::addColumn<uint>("numer");
        QTest::addColumn<bool>("cichy");
        // The command whose replies are spoiled, empty for none.
        QTest::addColumn<QString>("psute");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<int>("etapKonca");
        // -1: no restart was sent.
        QTest::addColumn<int>("etapRestartu");
        QTest::addColumn<int>("etapRazem");
        QTest::addColumn<bool>("wyslanyRazem");
        // Matches the -1 that koniecIRestart puts in place of w.restart when the result holds no
        // restart.
        const int nic = -1;
        const int ok = int(TEtapZapisu::Potwierdzony);
        const int zapis = int(TEtapZapisu::Zapis);
        QTest::newRow("koniec i restart") << NR_HUBA << false << QString() << true << ok << ok << ok << false;
        QTest::newRow("sam koniec") << NR_HUBA << false << QString() << false << ok << nic << ok << false;
        // The hub answers with a serial number other than NR_HUBA, so the end stops at
        // InnyRejestrator and the restart is not sent although it was asked for.
        QTest::newRow("inny rejestrator")
            << 54321u << false << QString() << true << int(TEtapZapisu::InnyRejestrator) << nic
            << int(TEtapZapisu::InnyRejestrator) << false;
        QTest::newRow("cichy") << NR_HUBA << true << QString() << true << int(TEtapZapisu::BrakOdpowiedzi)
                               << nic << int(TEtapZapisu::BrakOdpowiedzi) << false;
        // The chosen hub answered the check after the end: the restart still goes, so no search stays on.
        QTest::newRow("koniec zepsuty")
            << NR_HUBA << false << KONIEC_SZUKANIA << true << zapis << ok << zapis << true;
        QTest::newRow("restart zepsuty")
            << NR_HUBA << false << RESTART << true << ok << zapis << zapis << true;
    }

    void koniecIRestart() {
        QFETCH(uint, numer);
        QFETCH(bool, cichy);
        QFETCH(QString, psute);
        QFETCH(bool, restart);
        QFETCH(int, etapKonca);
        QFETCH(int, etapRestartu);
        QFETCH(int, etapRazem);
        QFETCH(bool, wyslanyRazem);
        hub->setSerial(numer);
        hub->setSilent(cichy);
        if (!psute.isEmpty()) {
            hubsim::Hub* h = hub.get();
            // Faults are cleared on every request and set again only for the spoiled command, so
            // only that command's replies carry a bad CRC and the others stay whole.
            hub->setRequestObserver([h, psute](const hubsim::LoggedRequest& r) {
                h->clearFaults();
                if (Polecenie(r) == psute) {
                    h->setPersistentFault(hubsim::Fault::BadCrc);
                }
            });
        }
        const TKoniecParowania w = ZakonczSzukanieCzujnikow(*kom, 1, t, NR_HUBA, restart);
        // The observer holds a raw pointer to the hub, so it is removed before the checks and
        // before cleanup takes the link down.
        hub->setRequestObserver(nullptr);
        QCOMPARE(int(w.koniec.etap), etapKonca);
        QCOMPARE(w.restart ? int(w.restart->etap) : -1, etapRestartu);
        QCOMPARE(int(w.Razem().etap), etapRazem);
        QCOMPARE(w.Razem().wyslany, wyslanyRazem);
        // A stage that ends at Zapis here does so only through the spoiled replies, so the
        // combined code must be the bad-CRC code.
        if (etapRazem == int(TEtapZapisu::Zapis)) {
            QCOMPARE(w.Razem().kod, int32_t(KOD_ZLE_CRC));
        }
        QStringList wyslane;
        for (const auto& r : hub->requests()) {
            wyslane << Polecenie(r);
        }
        // A restart request on the wire exactly when a restart stage is expected; with
        // etapRestartu -1 none may have gone out.
        QCOMPARE(wyslane.contains(RESTART), etapRestartu != -1);
        if (etapRestartu != -1) {
            // Nothing may follow the restart, so the restart is the last command the hub received.
            QCOMPARE(wyslane.last(), RESTART);
            // A spoiled restart is tried again; any other is sent once.
            if (psute != RESTART) {
                QCOMPARE(wyslane.count(RESTART), 1);
            }
        }
        // Only a hub that answered and proved to be the chosen one gets the end of the search and
        // the search-mode command.
        if (etapKonca != int(TEtapZapisu::InnyRejestrator) && etapKonca != int(TEtapZapisu::BrakOdpowiedzi)) {
            QVERIFY(wyslane.contains(KONIEC_SZUKANIA));
            QVERIFY(wyslane.contains(TRYB_SZUKANIA));
        }
    }
};

QTEST_GUILESS_MAIN(TestKoniecParowania)
#include "test_koniec_parowania.moc"
