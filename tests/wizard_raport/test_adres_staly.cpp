// The question before a fixed address that cannot work, on the network page of the real wizard against the
// simulated hub; controls are found by their names.

#include "klik.h"
#include "kontrolka.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"

#include <QTest>

#include <array>
#include <cstddef>
#include <memory>

namespace {

using Rekord = std::array<uint8_t, 220>;

// 192.168.1.20/24 through 192.168.1.1, fixed or from DHCP; with `bramaObca` the gateway is 10.0.0.1.
Rekord RekordSieci(bool dhcp, bool bramaObca = false) {
    Rekord r{};
    const uint8_t ip[] = {192, 168, 1, 20}, maska[] = {255, 255, 255, 0}, brama[] = {192, 168, 1, 1},
                  obca[] = {10, 0, 0, 1};
    std::copy(std::begin(ip), std::end(ip), r.begin() + 0);
    std::copy(std::begin(maska), std::end(maska), r.begin() + 8);
    const uint8_t* b = bramaObca ? obca : brama;
    std::copy(b, b + 4, r.begin() + 4);
    r[83] = dhcp ? 1 : 0;
    r[154] = 5;
    return r;
}

} // namespace

class TestAdresStaly : public QObject {
    Q_OBJECT

    TKreatorNaPty s;
    std::unique_ptr<TOdpowiadacz> op;

  private slots:
    // Each row gets a fresh wizard and answerer; cleanup drops them in reverse order.
    void init() {
        s.Zbuduj();
        op = std::make_unique<TOdpowiadacz>();
        s.PokazFunkcje();
    }
    void cleanup() {
        op.reset();
        s.Rozbierz();
    }

    void pytanie_data() {
        QTest::addColumn<int>("rekord");
        QTest::addColumn<QStringList>("wpisy");
        QTest::addColumn<QString>("odpowiedz");
        QTest::addColumn<QString>("problem");
        // rekord: 0 fixed, 1 from DHCP (the fixed address is then chosen), 2 fixed with a foreign gateway.
        QTest::newRow("poprawny nowy adres") << 0 << QStringList{"IntEdit19=30"} << "Nie"
                                             << "";
        QTest::newRow("IP adresem sieci, Nie") << 0 << QStringList{"IntEdit19=0"} << "Nie"
                                               << "Adres IP jest adresem sieci tej podsieci.";
        QTest::newRow("IP adresem sieci, Tak") << 0 << QStringList{"IntEdit19=0"} << "Tak"
                                               << "Adres IP jest adresem sieci tej podsieci.";
        QTest::newRow("IP rozgloszeniowy") << 0 << QStringList{"IntEdit19=255"} << "Nie"
                                           << "Adres IP jest adresem rozgłoszeniowym tej podsieci.";
        QTest::newRow("maska nieciagla") << 0 << QStringList{"IntEdit21=0"} << "Nie"
                                         << "Maska podsieci nie jest ciągła.";
        QTest::newRow("maska zerowa")
            << 0 << QStringList{"IntEdit20=0", "IntEdit21=0", "IntEdit22=0", "IntEdit23=0"} << "Nie"
            << "Maska podsieci jest zbyt szeroka (mniej niż 8 jedynek).";
        QTest::newRow("brama poza podsiecia") << 0 << QStringList{"IntEdit26=2"} << "Nie"
                                              << "Brama domyślna leży poza podsiecią adresu IP.";
        QTest::newRow("brama rozgloszeniowa") << 0 << QStringList{"IntEdit27=255"} << "Nie"
                                              << "Brama domyślna jest adresem rozgłoszeniowym tej podsieci.";
        QTest::newRow("IP rowny bramie") << 0 << QStringList{"IntEdit19=1"} << "Nie"
                                         << "Adres IP jest taki sam jak brama domyślna.";
        // The DHCP record gets the fixed address chosen, then its gateway becomes 192.168.1.0.
        QTest::newRow("staly zamiast DHCP, zly adres") << 1 << QStringList{"IntEdit27=0"} << "Nie"
                                                       << "Brama domyślna jest adresem sieci tej podsieci.";
        QTest::newRow("odczytany adres bez zmian, nowy PAN ID") << 2 << QStringList{"IntEditPanId=9"} << "Nie"
                                                                << "";
    }

    // A fixed address that cannot work is named in the question; "Nie" sends nothing and stays on the page,
    // "Tak" writes it as any other.
    void pytanie() {
        QFETCH(int, rekord);
        QFETCH(QStringList, wpisy);
        QFETCH(QString, odpowiedz);
        QFETCH(QString, problem);
        // rekord 1 sets the DHCP flag, 2 the foreign gateway, 0 neither.
        s.hub->setNetRecord(RekordSieci(rekord == 1, rekord == 2));
        Kliknij(Kontrolka(s.w, QStringLiteral("Imagesiec")));
        Kliknij(Kontrolka(s.w, QStringLiteral("lbDalejFunkcje")));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), 5000);
        // Waits until no override cursor is set before any field is edited.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
        if (rekord == 1) {
            // On the DHCP record RadioButton2 chooses the fixed address, so its fields are
            // checked.
            Kliknij(Kontrolka(s.w, QStringLiteral("RadioButton2")));
        }
        for (const QString& wpis : wpisy) {
            // Each entry is "name=value": the part before '=' names the control, the rest is typed
            // into it.
            QWidget* pole = Kontrolka(s.w, wpis.section('=', 0, 0));
            Kliknij(pole);
            // Ctrl+A selects the old value so the typed text replaces it.
            QTest::keyClick(pole, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(pole, wpis.section('=', 1));
        }
        op->odpowiedz = odpowiedz;
        // Counted right before the press, so only requests caused by it are compared.
        const size_t przed = s.hub->requestCount();
        Kliknij(Kontrolka(s.w, QStringLiteral("Label165")));
        // A write is expected when no problem is named or the question is answered "Tak".
        const bool pisze = problem.isEmpty() || odpowiedz == QLatin1String("Tak");
        if (pisze) {
            QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
            // Exactly one network write, whether or not the question came first.
            QCOMPARE(s.hub->netWrites().size(), size_t(1));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(op->pytania, 1, 5000);
            // An extra wait gives any request that would follow "Nie" time to reach the hub before
            // the count is compared.
            QTest::qWait(100);
            QCOMPARE(s.hub->requestCount(), przed);
            QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
            // The cursor must be restored after the refused write.
            QVERIFY(!QApplication::overrideCursor());
        }
        QCOMPARE(op->pytania, problem.isEmpty() ? 0 : 1);
        if (!problem.isEmpty()) {
            // The question puts the problem between a fixed warning prefix and the closing
            // question.
            QCOMPARE(op->teksty.front(),
                     QStringLiteral("UWAGA! ") + problem + QStringLiteral(" Czy mimo to zapisać?"));
        }
        // No box but the question.
        QCOMPARE(op->teksty.size(), op->pytania);
    }
};

QTEST_MAIN(TestAdresStaly)
#include "test_adres_staly.moc"
