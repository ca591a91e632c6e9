/*
 * Exercises the wizard's small building blocks: the TIntEdit number field, the TEtykietaLink
 * label, hover colours of TKafel tiles, the Wyglad fonts, and TWatekLacza, which runs jobs off the
 * GUI thread and hands each TWynikZlecenia back to a callback on it. Data-driven slots pair a
 * _data function that fills a table with a test that fetches one row at a time. The worker tests
 * hold jobs with semaphores or wait with QTRY macros, which keep the event loop running so that
 * queued results can be delivered.
 */
#include "blad_gniazda.h"
#include "etykieta_link.h"
#include "kafel.h"
#include "kontekst_kreatora.h"
#include "pole_liczby.h"
#include "pomocnicze.h"
#include "watek_lacza.h"
#include "wyglad.h"

#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <stdexcept>

class TestKontrolki : public QObject {
    Q_OBJECT

  private slots:
    void intEdit_data();
    void intEdit();
    void intEditOdrzucaLitery();
    void linkPodkreslaIKlika();
    void kafelNajazd_data();
    void kafelNajazd();
    void czcionkaMaPolskieLitery_data();
    void czcionkaMaPolskieLitery();
    void watekZachowujeKolejnosc();
    void watekZamieniaWyjatekNaBlad_data();
    void watekZamieniaWyjatekNaBlad();
    void watekPomijaMartwyKontekst();
    void watekCzekaNaPraceIPorzucaKolejke();
};

void TestKontrolki::intEdit_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("wpisane");
    QTest::addColumn<QString>("widac");
    QTest::addColumn<int>("wartosc");
    QTest::addColumn<QString>("poWyjsciu");
    QTest::addColumn<bool>("poprawna");
    QTest::newRow("w zakresie") << 0 << 255 << "192"
                                << "192" << 192 << "192" << true;
    // Leading zeros are kept while typing and dropped on focus out: "007" reads as 7 and becomes
    // "7".
    QTest::newRow("zera wiodace") << 0 << 255 << "007"
                                  << "007" << 7 << "7" << true;
    // Over the range the text stays "300" while wartosc already reads the max, 255; the row is
    // invalid.
    QTest::newRow("ponad zakres") << 0 << 255 << "300"
                                  << "300" << 255 << "300" << false;
    QTest::newRow("minus odrzucony") << 0 << 255 << "-5"
                                     << "5" << 5 << "5" << true;
    // An empty field reads as the min, 1 here, and counts as invalid.
    QTest::newRow("pusta") << 1 << 16 << ""
                           << "" << 1 << "" << false;
    QTest::newRow("zero przy PAN ID") << 1 << 16 << "0"
                                      << "0" << 1 << "0" << false;
    QTest::newRow("plus odrzucony") << 1 << 16 << "+12"
                                    << "12" << 12 << "12" << true;
    // The rows cap typing at as many digits as max has: eleven nines keep only "999" for 255, and
    // "161" keeps "16" for 16.
    QTest::newRow("najwyzej trzy cyfry") << 0 << 255 << "99999999999"
                                         << "999" << 255 << "999" << false;
    QTest::newRow("PAN ID najwyzej dwie cyfry") << 1 << 16 << "161"
                                                << "16" << 16 << "16" << true;
}

// What the operator types is never clamped: a wrong value stays as typed and says why.
void TestKontrolki::intEdit() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, wpisane);
    QFETCH(QString, widac);
    QFETCH(int, wartosc);
    QFETCH(QString, poWyjsciu);
    QFETCH(bool, poprawna);
    TIntEdit e(min, max, min);
    e.UstawKolor(QColor(35, 118, 174));
    // Selecting all and pressing Backspace clears the initial text built from min, so only wpisane
    // is in the field.
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClicks(&e, wpisane);
    QCOMPARE(e.text(), widac);
    QCOMPARE(e.wartosc(), wartosc);
    // A tab focus-out is what makes the field normalise its text and set its error, as the "zera
    // wiodace" row shows.
    QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&e, &wyjscie);
    QCOMPARE(e.text(), poWyjsciu);
    QCOMPARE(e.Blad().isEmpty(), poprawna);
    // The tooltip carries the same error text, which is empty when the value is valid.
    QCOMPARE(e.toolTip(), e.Blad());
    // Valid text keeps the colour given to UstawKolor; invalid text switches to the other colour
    // the rows expect.
    QCOMPARE(e.palette().color(QPalette::Text), poprawna ? QColor(35, 118, 174) : QColor(190, 67, 45));
    // Set by the program, the value is clamped and right again.
    e.UstawWartosc(max + 1);
    QCOMPARE(e.text(), QString::number(max));
    QCOMPARE(e.palette().color(QPalette::Text), QColor(35, 118, 174));
}

void TestKontrolki::intEditOdrzucaLitery() {
    TIntEdit e(0, 255, 1);
    QCOMPARE(e.text(), QStringLiteral("1"));
    e.clear();
    // Letters and the dot are dropped key by key, so only the digits "12" remain.
    QTest::keyClicks(&e, QStringLiteral("1a2.b"));
    QCOMPARE(e.text(), QStringLiteral("12"));
    // UstawWartosc clamps both ways: 999 to the max 255 and -7 to the min 0.
    e.UstawWartosc(999);
    QCOMPARE(e.text(), QStringLiteral("255"));
    e.UstawWartosc(-7);
    QCOMPARE(e.text(), QStringLiteral("0"));
}

void TestKontrolki::linkPodkreslaIKlika() {
    QWidget okno;
    TEtykietaLink link(QStringLiteral("Dalej >"), &okno);
    link.resize(100, 30);
    okno.show();
    QSignalSpy klik(&link, &TEtykietaLink::clicked);

    // The underline follows the pointer: on after Najedz, off after Opusc.
    Najedz(&link);
    QVERIFY(link.font().underline());
    Opusc(&link);
    QVERIFY(!link.font().underline());

    // Only the left button counts as a click.
    QTest::mouseClick(&link, Qt::RightButton);
    QCOMPARE(klik.count(), 0);
    // Pressed on the link but released elsewhere is not a click.
    QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(300, 10));
    QCOMPARE(klik.count(), 0);
    Kliknij(&link);
    QCOMPARE(klik.count(), 1);
    // The link takes focus from Tab only.
    QCOMPARE(link.focusPolicy(), Qt::TabFocus);
}

void TestKontrolki::kafelNajazd_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QColor>("poNajezdzie");
    QTest::addColumn<QColor>("poOpuszczeniu");
    // Hover colours an unselected tile (tag 0) until the pointer leaves; a selected one (tag 1)
    // keeps KolorKafla either way.
    QTest::newRow("niewybrany") << 0 << Wyglad::KolorKafla << Wyglad::Bialy;
    QTest::newRow("wybrany") << 1 << Wyglad::KolorKafla << Wyglad::KolorKafla;
}

void TestKontrolki::kafelNajazd() {
    QFETCH(int, tag);
    QFETCH(QColor, poNajezdzie);
    QFETCH(QColor, poOpuszczeniu);
    TKafel k(QStringLiteral(":/obrazy/usb.svg"));
    k.setTag(tag);
    k.UstawKolorPanelu(tag == 1 ? Wyglad::KolorKafla : Wyglad::Bialy);
    Najedz(&k);
    QCOMPARE(k.KolorPanelu(), poNajezdzie);
    Opusc(&k);
    QCOMPARE(k.KolorPanelu(), poOpuszczeniu);
    // Hovering never changes the tag.
    QCOMPARE(k.tag(), tag);
}

void TestKontrolki::czcionkaMaPolskieLitery_data() {
    QTest::addColumn<QFont>("czcionka");
    QTest::addColumn<int>("waga");
    QTest::newRow("teksty stron") << Wyglad::CzcionkaLekka(24) << int(QFont::Light);
    QTest::newRow("tytul") << Wyglad::CzcionkaLekka(19, true) << int(QFont::Bold);
    QTest::newRow("linki") << Wyglad::CzcionkaZwykla(19) << int(QFont::Normal);
}

void TestKontrolki::czcionkaMaPolskieLitery() {
    QFETCH(QFont, czcionka);
    QFETCH(int, waga);
    const QFontInfo info(czcionka);
    // QFontInfo reports the family actually resolved, so this fails when neither accepted family
    // is installed; the message names the family found.
    QVERIFY2(info.family() == QLatin1String("Segoe UI") || info.family() == QLatin1String("Open Sans"),
             qPrintable(info.family()));
    QCOMPARE(info.weight(), waga);
    const QFontMetrics miary(czcionka);
    // Every Polish lower and upper case letter must have a glyph in the resolved font; a failure
    // names the letter.
    for (const QChar litera : QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ")) {
        QVERIFY2(miary.inFont(litera), qPrintable(QString(litera)));
    }
}

void TestKontrolki::watekZachowujeKolejnosc() {
    TWatekLacza watek;
    QObject kontekst;
    // wykonane is filled on the worker thread, hence the mutex; oddane is filled only on the GUI
    // thread.
    QMutex mutex;
    QList<int> wykonane;
    QList<int> oddane;
    // Set if any job body ever runs on the GUI thread.
    std::atomic<bool> wWatkuGui{false};
    for (int i = 0; i < 20; ++i) {
        watek.Zlec(
            [&, i] {
                if (QThread::currentThread() == qApp->thread()) {
                    wWatkuGui = true;
                }
                QMutexLocker blokada(&mutex);
                wykonane << i;
                return i * 10;
            },
            &kontekst,
            [&](TWynikZlecenia<int> w) {
                // Results must be delivered on the GUI thread.
                QCOMPARE(QThread::currentThread(), qApp->thread());
                QVERIFY(w.udane());
                oddane << w.wartosc / 10;
            });
    }
    // QTRY_COMPARE spins the event loop, so the queued callbacks can run.
    QTRY_COMPARE(oddane.size(), 20);
    QVERIFY(!wWatkuGui);
    QList<int> oczekiwane;
    for (int i = 0; i < 20; ++i) {
        oczekiwane << i;
    }
    // Both the run order and the delivery order must match the order of the Zlec calls.
    QCOMPARE(wykonane, oczekiwane);
    QCOMPARE(oddane, oczekiwane);
    // Nothing is left queued once all results are in.
    QCOMPARE(watek.Oczekujace(), 0);
}

void TestKontrolki::watekZamieniaWyjatekNaBlad_data() {
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<QString>("blad");
    // A TBladGniazda or a std::runtime_error passes its text on; an empty message and a non-std
    // exception (an int) both become the same fallback text.
    QTest::newRow("gniazdo") << 0 << QStringLiteral("Port 9966 zajęty");
    QTest::newRow("std") << 1 << QStringLiteral("zły stan");
    QTest::newRow("bez tekstu") << 2 << QStringLiteral("Nieznany błąd");
    QTest::newRow("nie std") << 3 << QStringLiteral("Nieznany błąd");
}

void TestKontrolki::watekZamieniaWyjatekNaBlad() {
    QFETCH(int, rodzaj);
    QFETCH(QString, blad);
    TWatekLacza watek;
    QObject kontekst;
    bool oddany = false;
    TWynikZlecenia<int> wynik;
    watek.Zlec(
        [rodzaj]() -> int {
            switch (rodzaj) {
            case 0:
                throw TBladGniazda("Port 9966 zajęty");
            case 1:
                throw std::runtime_error("zły stan");
            case 2:
                throw std::runtime_error("");
            default:
                throw 42;
            }
        },
        &kontekst,
        [&](TWynikZlecenia<int> w) {
            wynik = w;
            oddany = true;
        });
    QTRY_VERIFY(oddany);
    QVERIFY(!wynik.udane());
    QCOMPARE(wynik.blad, blad);
    // The thread survives an error and takes the next job.
    oddany = false;
    watek.Zlec([] { return 5; }, &kontekst,
               [&](TWynikZlecenia<int> w) {
                   wynik = w;
                   oddany = true;
               });
    QTRY_VERIFY(oddany);
    QVERIFY(wynik.udane());
    QCOMPARE(wynik.wartosc, 5);
}

void TestKontrolki::watekPomijaMartwyKontekst() {
    TWatekLacza watek;
    auto* kontekst = new QObject;
    QSemaphore start;
    bool oddany = false;
    watek.Zlec(
        [&] {
            // The job blocks here until the context is deleted, so its result is ready only after
            // its receiver is gone.
            start.acquire();
            return 1;
        },
        kontekst, [&](TWynikZlecenia<int>) { oddany = true; });
    delete kontekst;
    start.release();
    // The job still finishes and leaves the queue, but the callback bound to the deleted context
    // is never called.
    QTRY_COMPARE(watek.Oczekujace(), 0);
    QVERIFY(!oddany);
}

void TestKontrolki::watekCzekaNaPraceIPorzucaKolejke() {
    std::atomic<bool> pierwszaSkonczona{false};
    std::atomic<bool> drugaRuszyla{false};
    QSemaphore wPracy;
    {
        TWatekLacza watek;
        QObject kontekst;
        watek.Zlec(
            [&] {
                wPracy.release();
                QThread::msleep(200);
                pierwszaSkonczona = true;
                return 0;
            },
            &kontekst, [](TWynikZlecenia<int>) {});
        watek.Zlec(
            [&] {
                drugaRuszyla = true;
                return 0;
            },
            &kontekst, [](TWynikZlecenia<int>) {});
        // Waiting here ensures the first job is running before the block ends and watek is
        // destroyed.
        wPracy.acquire();
    }
    // The destructor waited out the running job's 200 ms sleep but dropped the queued second job
    // unrun.
    QVERIFY(pierwszaSkonczona);
    QVERIFY(!drugaRuszyla);
}

int main(int argc, char* argv[]) {
    // The offscreen platform is set before QApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplikacja(argc, argv);
    TestKontrolki test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_kontrolki.moc"
