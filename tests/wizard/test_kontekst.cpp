#include "kontekst_kreatora.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "stale.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <stdexcept>

// The page context the pages share: navigation by TStrona and the job runner's promises (the hourglass,
// the chosen hub, cancellation, a page gone, the error box), on the real window without a hub.
class TestKontekst : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void stronyPoNazwie();
    void zlecenieNaKopiiHuba();
    void anulowaneNieOddajeWyniku();
    void martwaStronaNieDostajeWyniku();
    void zlecenieStronyPrzyWyjsciu_data();
    void zlecenieStronyPrzyWyjsciu();
    void bladLacza_data();
    void bladLacza();

  private:
    std::unique_ptr<TFkomunikacja> kom;
    std::unique_ptr<TFWizardNew> w;
};

void TestKontekst::init() {
    kom = std::make_unique<TFkomunikacja>();
    w = std::make_unique<TFWizardNew>(*kom);
}

void TestKontekst::cleanup() {
    w.reset();
    kom.reset();
    QVERIFY(!QApplication::overrideCursor());
}

// Every page is on the stack once under its name, and showing it by its entry makes it the current one.
void TestKontekst::stronyPoNazwie() {
    auto* strony = w->findChild<QStackedWidget*>(QStringLiteral("Strony"));
    QVERIFY(strony);
    QSet<QString> nazwy;
    for (int i = 0; i < strony->count(); ++i) {
        nazwy << strony->widget(i)->objectName();
    }
    QCOMPARE(nazwy.size(), strony->count());
    for (int i = 0; i < LICZBA_STRON; ++i) {
        const auto strona = static_cast<TStrona>(i);
        QVERIFY2(nazwy.contains(NazwaStrony(strona)), qPrintable(NazwaStrony(strona)));
        w->Pokaz(strona);
        QCOMPARE(w->Aktualna(), strona);
        QCOMPARE(strony->currentWidget()->objectName(), NazwaStrony(strona));
    }
    QCOMPARE(nazwy.size(), LICZBA_STRON);
}

// The job gets the hub as it was chosen when the job was given, the hourglass shows while it runs, and the
// page's handler gets the value.
void TestKontekst::zlecenieNaKopiiHuba() {
    TKontekstKreatora& k = w->Kontekst();
    w->Hub().nr_seryjny = static_cast<int32_t>(NR_HUBA);
    QObject strona;
    QSemaphore start;
    bool oddany = false;
    TWynikZlecenia<int32_t> wynik;
    k.Zlec(
        &strona,
        [&start](TFkomunikacja&, const TWybranyHub& hub) {
            start.acquire();
            return hub.nr_seryjny;
        },
        [&](TWynikZlecenia<int32_t> w) {
            wynik = w;
            oddany = true;
        });
    w->Hub().nr_seryjny = 1;
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    start.release();
    QTRY_VERIFY(oddany);
    QVERIFY(wynik.udane());
    QCOMPARE(wynik.wartosc, static_cast<int32_t>(NR_HUBA));
    QVERIFY(!QApplication::overrideCursor());
}

// A cancelled job sees its flag, hands over no more progress and no result; the hourglass still goes.
void TestKontekst::anulowaneNieOddajeWyniku() {
    TKontekstKreatora& k = w->Kontekst();
    QObject strona;
    std::atomic<bool> zobaczyl{false};
    int postepy = 0;
    bool oddany = false;
    TZadanieStrony zlecenie = k.Zlec(
        &strona,
        [&zobaczyl, &postepy](TFkomunikacja&, const TWybranyHub&, const TPrzebiegZlecenia& z) {
            z.Przekaz([&postepy] { ++postepy; });
            const QDeadlineTimer limit(10000);
            while (!z.Anulowane().load() && !limit.hasExpired()) {
                QThread::msleep(5);
            }
            zobaczyl = z.Anulowane().load();
            z.Przekaz([&postepy] { ++postepy; });
            return 0;
        },
        [&oddany](TWynikZlecenia<int>) { oddany = true; });
    QTRY_COMPARE(postepy, 1);
    zlecenie.Anuluj();
    QTRY_COMPARE(k.ZleceniaWToku(), 0);
    QCoreApplication::processEvents();
    QVERIFY(zobaczyl);
    QCOMPARE(postepy, 1);
    QVERIFY(!oddany);
    QVERIFY(!QApplication::overrideCursor());
}

// A page that went while its job ran gets nothing, and the hourglass does not stay behind it.
void TestKontekst::martwaStronaNieDostajeWyniku() {
    TKontekstKreatora& k = w->Kontekst();
    auto* strona = new QObject;
    QSemaphore start;
    bool oddany = false;
    k.Zlec(
        strona,
        [&start](TFkomunikacja&, const TWybranyHub&) {
            start.acquire();
            return 1;
        },
        [&oddany](TWynikZlecenia<int>) { oddany = true; });
    delete strona;
    start.release();
    QTRY_COMPARE(k.ZleceniaWToku(), 0);
    QVERIFY(!oddany);
    QVERIFY(!QApplication::overrideCursor());
}

void TestKontekst::zlecenieStronyPrzyWyjsciu_data() {
    QTest::addColumn<int>("wlascicielka");
    QTest::addColumn<bool>("naObiekcieStrony");
    QTest::addColumn<bool>("konczySieZeStrona");
    QTest::addColumn<bool>("zamkniecie");
    QTest::addColumn<bool>("anulowane");
    const int start = static_cast<int>(TStrona::START_PLUS);
    QTest::newRow("strona opuszczona") << start << false << true << false << true;
    QTest::newRow("obiekt na opuszczonej stronie") << start << true << true << false << true;
    QTest::newRow("zlecenie trwajace po wyjsciu") << start << false << false << false << false;
    QTest::newRow("strona, na ktora sie weszlo")
        << static_cast<int>(TStrona::PLUS_PODLACZENIA) << false << true << false << false;
    QTest::newRow("okno zamkniete, strona w tle")
        << static_cast<int>(TStrona::DIAGNOZA) << true << true << true << true;
    QTest::newRow("zlecenie trwajace przy zamknieciu") << start << false << false << true << false;
}

// Leaving a page (or closing the window, which leaves every page) cancels the jobs it gave that end with
// it, found by the page the job was given for, with no handle kept: the job sees its flag and its result
// never reaches the page. A job that does not end with its page, and any page's job that was not left,
// runs on and hands its result over.
void TestKontekst::zlecenieStronyPrzyWyjsciu() {
    QFETCH(int, wlascicielka);
    QFETCH(bool, naObiekcieStrony);
    QFETCH(bool, konczySieZeStrona);
    QFETCH(bool, zamkniecie);
    QFETCH(bool, anulowane);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->Pokaz(TStrona::START_PLUS);
    TKontekstKreatora& k = w->Kontekst();
    auto* strona = w->Strona<TStronaKreatora>(static_cast<TStrona>(wlascicielka));
    QVERIFY(strona);
    QObject* wlasciciel = naObiekcieStrony ? new QObject(strona) : strona;
    QSemaphore dalej;
    std::atomic<bool> zobaczyl{false};
    bool oddany = false;
    k.Zlec(
        wlasciciel,
        [&dalej, &zobaczyl](TFkomunikacja&, const TWybranyHub&, const TPrzebiegZlecenia& z) {
            const QDeadlineTimer limit(10000);
            while (!z.Anulowane().load() && !dalej.tryAcquire(1, 5) && !limit.hasExpired()) {
            }
            zobaczyl = z.Anulowane().load();
            return 0;
        },
        [&oddany](TWynikZlecenia<int>) { oddany = true; },
        {.klepsydra = false, .bladWOknie = false, .konczySieZeStrona = konczySieZeStrona});
    if (zamkniecie) {
        w->close();
    } else {
        w->Pokaz(TStrona::PLUS_PODLACZENIA);
    }
    dalej.release();
    QTRY_COMPARE(k.ZleceniaWToku(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(zobaczyl.load(), anulowane);
    QCOMPARE(oddany, !anulowane);
}

void TestKontekst::bladLacza_data() {
    QTest::addColumn<bool>("wOknie");
    QTest::newRow("w oknie") << true;
    QTest::newRow("cicho") << false;
}

// A thrown link error reaches the page as the result's error, and the box says it once the page has it.
void TestKontekst::bladLacza() {
    QFETCH(bool, wOknie);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    TOdpowiadacz okna;
    TKontekstKreatora& k = w->Kontekst();
    QObject strona;
    QString blad;
    int boksyPrzyWyniku = -1;
    k.Zlec(
        &strona,
        [](TFkomunikacja&, const TWybranyHub&) -> int { throw std::runtime_error("Port 9966 zajęty"); },
        [&](TWynikZlecenia<int> w) {
            blad = w.blad;
            boksyPrzyWyniku = okna.teksty.size();
        },
        {.klepsydra = true, .bladWOknie = wOknie});
    QTRY_VERIFY(!blad.isEmpty());
    QCOMPARE(blad, QStringLiteral("Port 9966 zajęty"));
    QCOMPARE(boksyPrzyWyniku, 0);
    if (wOknie) {
        QTRY_COMPARE(okna.teksty, QStringList{blad});
        QCOMPARE(okna.tytuly, QStringList{QApplication::applicationName()});
    } else {
        QTest::qWait(100);
        QVERIFY(okna.teksty.isEmpty());
    }
}

QTEST_MAIN(TestKontekst)
#include "test_kontekst.moc"
