/*
 * Tests the wizard's two modal boxes: the message box shown by PokazKomunikat and the yes/no
 * question asked by ZadajPytanie. The layout functions UlozKomunikat and UlozPytanie are checked
 * on numbers alone. The on-screen tests run the real box under the offscreen platform, and
 * GdyOknoModalne arms a timer first that polls for the box and drives it, because the call that
 * shows it blocks. The answer tests pin down that a question opens with focus and default on
 * "Nie", that only a deliberate move reaches "Tak", and that this holds after a language change.
 */
#include "jezyk.h"
#include "komunikat.h"
#include "pytanie.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <functional>

namespace {

// Runs `krok` on the modal box once it is up; the box must appear within the time given.
void GdyOknoModalne(std::function<void(QDialog*)> krok) {
    // The timer is on the heap and outlives this function. It frees itself once the box is found
    // or the wait gives up.
    auto* czekaj = new QTimer;
    // Shared so that every copy of the lambda counts the same ticks. At 10 ms a tick, 200 tries
    // give about two seconds.
    auto proby = std::make_shared<int>(0);
    QObject::connect(czekaj, &QTimer::timeout, [czekaj, proby, krok] {
        // qobject_cast yields null while no modal widget is up, or when it is not a QDialog, and
        // the timer simply ticks again.
        auto* okno = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (okno && okno->isVisible()) {
            czekaj->stop();
            // deleteLater, not delete, because this runs inside the timer's own timeout.
            czekaj->deleteLater();
            // The timer is stopped before `krok`, since a click in `krok` can spin the event loop
            // and would otherwise let the step run twice.
            krok(okno);
            // A failed check returns early; the box must still close so that the test goes on.
            if (okno->isVisible()) {
                okno->reject();
            }
        } else if (++*proby > 200) {
            czekaj->stop();
            czekaj->deleteLater();
            // QFAIL returns only from the lambda. The test function then fails on its own later
            // checks.
            QFAIL("the box did not appear");
        }
    });
    czekaj->start(10);
}

QString DlugiTekst(int znaki) {
    // Repeated 'w' widens the label predictably with the character count.
    return QString(znaki, QLatin1Char('w'));
}

} // namespace

class TestDialogi : public QObject {
    Q_OBJECT

  private slots:
    void ukladKomunikatu_data();
    void ukladKomunikatu();
    void ukladPytania_data();
    void ukladPytania();
    void komunikatNaEkranie_data();
    void komunikatNaEkranie();
    void pytanieNaEkranie_data();
    void pytanieNaEkranie();
    void odpowiedzi_data();
    void odpowiedzi();
    void jezykPytania_data();
    void jezykPytania();
};

// The rows follow these rules: width = max(85, label width + 20), height = label height + 55,
// button x = (width − 75) / 2 rounded down, and text x = max(10, (width − label width) / 2), with
// text y always 15.
void TestDialogi::ukladKomunikatu_data() {
    QTest::addColumn<QSize>("etykieta");
    QTest::addColumn<int>("szerokosc");
    QTest::addColumn<int>("wysokosc");
    QTest::addColumn<QPoint>("przycisk");
    QTest::addColumn<QPoint>("tekst");
    // Button 75 x 25 throughout.
    QTest::newRow("krotki tekst") << QSize(40, 13) << 85 << 68 << QPoint(5, 38) << QPoint(22, 15);
    // 65 + 20 is exactly the 85-px minimum, so the text moves to the 10-px margin while the window
    // keeps its least width.
    QTest::newRow("na granicy") << QSize(65, 13) << 85 << 68 << QPoint(5, 38) << QPoint(10, 15);
    // One pixel more widens the window to 86. The button x of (86 − 75) / 2 = 5.5 still rounds
    // down to 5.
    QTest::newRow("o piksel szerszy") << QSize(66, 13) << 86 << 68 << QPoint(5, 38) << QPoint(10, 15);
    QTest::newRow("dlugi tekst") << QSize(401, 13) << 421 << 68 << QPoint(173, 38) << QPoint(10, 15);
    // A second text line adds 13 px: 26 + 55 = 81, and the button moves to 81 − 30 = 51.
    QTest::newRow("dwie linie") << QSize(300, 26) << 320 << 81 << QPoint(122, 51) << QPoint(10, 15);
}

void TestDialogi::ukladKomunikatu() {
    QFETCH(QSize, etykieta);
    QFETCH(int, szerokosc);
    QFETCH(int, wysokosc);
    QFETCH(QPoint, przycisk);
    QFETCH(QPoint, tekst);
    const TUkladKomunikatu u = UlozKomunikat(etykieta, QSize(75, 25));
    QCOMPARE(u.szerokosc, szerokosc);
    QCOMPARE(u.wysokoscKlienta, wysokosc);
    QCOMPARE(u.przycisk, przycisk);
    QCOMPARE(u.etykieta, tekst);
}

// Both buttons are 75 wide with 5 px between them, so the pair spans 155. Tak x = (width − 155) /
// 2 rounded down. For example, 170 gives 7 and 320 gives 82.5, rounded to 82.
void TestDialogi::ukladPytania_data() {
    QTest::addColumn<QSize>("etykieta");
    QTest::addColumn<int>("szerokosc");
    QTest::addColumn<int>("wysokosc");
    QTest::addColumn<int>("tak");
    QTest::addColumn<int>("nie");
    QTest::addColumn<QPoint>("tekst");
    // Buttons 75 x 25 throughout.
    QTest::newRow("krotkie pytanie") << QSize(60, 13) << 170 << 68 << 7 << 87 << QPoint(55, 15);
    QTest::newRow("na granicy") << QSize(150, 13) << 170 << 68 << 7 << 87 << QPoint(10, 15);
    QTest::newRow("szerokosc parzysta") << QSize(300, 13) << 320 << 68 << 82 << 162 << QPoint(10, 15);
    // 301 + 20 = 321 is odd and is rounded up to 322. Tak then sits at (322 − 155) / 2 = 83.
    QTest::newRow("szerokosc nieparzysta") << QSize(301, 13) << 322 << 68 << 83 << 163 << QPoint(10, 15);
    // 151 + 20 = 171 rounds up to 172, just past the 170 minimum.
    QTest::newRow("o piksel szersze") << QSize(151, 13) << 172 << 68 << 8 << 88 << QPoint(10, 15);
    QTest::newRow("dwie linie") << QSize(200, 26) << 220 << 81 << 32 << 112 << QPoint(10, 15);
}

void TestDialogi::ukladPytania() {
    QFETCH(QSize, etykieta);
    QFETCH(int, szerokosc);
    QFETCH(int, wysokosc);
    QFETCH(int, tak);
    QFETCH(int, nie);
    QFETCH(QPoint, tekst);
    const TUkladPytania u = UlozPytanie(etykieta, QSize(75, 25), QSize(75, 25));
    QCOMPARE(u.szerokosc, szerokosc);
    QCOMPARE(u.wysokoscKlienta, wysokosc);
    // Both buttons stand 30 px above the client bottom, which leaves 5 px under their 25-px
    // height.
    QCOMPARE(u.tak, QPoint(tak, wysokosc - 30));
    QCOMPARE(u.nie, QPoint(nie, wysokosc - 30));
    QCOMPARE(u.etykieta, tekst);
}

void TestDialogi::komunikatNaEkranie_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("krotki");
    // Only the short text stays at the 85-px least width. The others make the window follow the
    // label.
    QTest::newRow("krotki") << QStringLiteral("OK?") << true;
    QTest::newRow("polski") << QStringLiteral("UWAGA! Brak komunkacji z centralką") << false;
    QTest::newRow("dlugi") << DlugiTekst(90) << false;
}

void TestDialogi::komunikatNaEkranie() {
    QFETCH(QString, tekst);
    QFETCH(bool, krotki);
    bool sprawdzony = false;
    // The hook must be armed before PokazKomunikat, which returns only once the box has closed.
    GdyOknoModalne([&](QDialog* okno) {
        auto* box = qobject_cast<TMymessageDlg*>(okno);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Veltra soft"));
        QCOMPARE(box->Label1->text(), tekst);
        QCOMPARE(box->Button1->text(), QStringLiteral("OK"));
        QCOMPARE(box->Button1->size(), QSize(75, 25));
        QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(box->Label1->font().pixelSize(), 11);
        if (krotki) {
            // The width is taken from the window handle's frame geometry, so the on-screen window
            // is checked, not only the widget.
            QCOMPARE(box->windowHandle()->frameGeometry().width(), 85);
            QCOMPARE(box->Button1->x(), 5);
        } else {
            QCOMPARE(box->windowHandle()->frameGeometry().width(), box->Label1->width() + 20);
            QCOMPARE(box->Label1->x(), 10);
        }
        QCOMPARE(box->height(), box->Label1->height() + 25 + 30);
        QCOMPARE(box->Button1->geometry().bottom() + 1, box->height() - 5);
        // The box is centred on the screen's free area. The 2-px Manhattan slack absorbs halving
        // an odd size.
        const QPoint odSrodka =
            box->windowHandle()->frameGeometry().center() - box->screen()->availableGeometry().center();
        QVERIFY2(odSrodka.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("off the middle by %1,%2").arg(odSrodka.x()).arg(odSrodka.y())));
        sprawdzony = true;
        // The click closes the box, which lets PokazKomunikat return and the test check
        // `sprawdzony`.
        QTest::mouseClick(box->Button1, Qt::LeftButton);
    });
    PokazKomunikat(tekst);
    QVERIFY(sprawdzony);
}

void TestDialogi::pytanieNaEkranie_data() {
    QTest::addColumn<QString>("tekst");
    QTest::newRow("krotkie") << QStringLiteral("Usunąć?");
    // Neighbouring lengths put the label-plus-margin width on both even and odd values, so the
    // round-up-to-even branch below meets both.
    for (int znaki : {60, 61, 62, 63}) {
        QTest::addRow("dlugie %d", znaki) << QStringLiteral("Czy usunąć czujnik? ") + DlugiTekst(znaki);
    }
}

void TestDialogi::pytanieNaEkranie() {
    QFETCH(QString, tekst);
    bool sprawdzony = false;
    GdyOknoModalne([&](QDialog* okno) {
        auto* box = qobject_cast<TFMyMessageDLG*>(okno);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("VELTRA-SOFT"));
        QCOMPARE(box->Label1->text(), tekst);
        QCOMPARE(box->Button1->text(), QStringLiteral("Tak"));
        QCOMPARE(box->button2->text(), QStringLiteral("Nie"));
        const int w = box->Label1->width();
        if (w + 20 <= 170) {
            QCOMPARE(box->windowHandle()->frameGeometry().width(), 170);
            QCOMPARE(box->Button1->x(), 7);
            QCOMPARE(box->button2->x(), 87);
        } else {
            // The window width is always even: an odd label-plus-20 gains a pixel.
            QCOMPARE(box->windowHandle()->frameGeometry().width(), (w + 20) % 2 == 0 ? w + 20 : w + 21);
        }
        QCOMPARE(box->Button1->y(), box->button2->y());
        QCOMPARE(box->Button1->geometry().bottom() + 1, box->height() - 5);
        sprawdzony = true;
        QTest::mouseClick(box->Button1, Qt::LeftButton);
    });
    // Clicking "Tak" must give ODPOWIEDZ_TAK.
    QCOMPARE(ZadajPytanie(tekst, 3, 3, 0), ODPOWIEDZ_TAK);
    QVERIFY(sprawdzony);
}

void TestDialogi::odpowiedzi_data() {
    QTest::addColumn<int>("sposob");
    QTest::addColumn<int>("odpowiedz");
    // Per the rows, 6 is the answer "Tak" gives and 7 the one "Nie" gives. Closing and Escape
    // count as "Nie".
    QTest::newRow("Tak") << 0 << 6;
    QTest::newRow("Nie") << 1 << 7;
    QTest::newRow("zamkniecie okna") << 2 << 7;
    QTest::newRow("Escape") << 3 << 7;
    // Every question leads to a write: the keyboard says "Tak" only after moving to it.
    QTest::newRow("Enter") << 4 << 7;
    QTest::newRow("Return") << 5 << 7;
    QTest::newRow("Tab, Enter") << 6 << 6;
    QTest::newRow("strzalka w lewo, Enter") << 7 << 6;
    QTest::newRow("Tak wcisniete i zsuniete, Enter") << 8 << 7;
}

void TestDialogi::odpowiedzi() {
    QFETCH(int, sposob);
    QFETCH(int, odpowiedz);
    GdyOknoModalne([sposob](QDialog* okno) {
        auto* box = qobject_cast<TFMyMessageDLG*>(okno);
        QVERIFY(box);
        // Before any input, the stored answer is already "Nie", and both focus and default sit on
        // "Nie".
        QCOMPARE(box->wynik, ODPOWIEDZ_NIE);
        QCOMPARE(box->focusWidget(), box->button2);
        QVERIFY(box->button2->isDefault());
        QVERIFY(!box->Button1->isDefault());
        // Keys go where the focus is, as the window system sends them.
        const auto klawisz = [box](Qt::Key k) { QTest::keyClick(box->focusWidget(), k); };
        switch (sposob) {
        case 0:
            QTest::mouseClick(box->Button1, Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(box->button2, Qt::LeftButton);
            break;
        case 2:
            box->close();
            break;
        case 3:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case 4:
            klawisz(Qt::Key_Enter);
            break;
        case 5:
            klawisz(Qt::Key_Return);
            break;
        case 6:
            klawisz(Qt::Key_Tab);
            // Tab from "Nie" must land on "Tak", which confirms the focus order between them.
            QCOMPARE(box->focusWidget(), box->Button1);
            klawisz(Qt::Key_Enter);
            break;
        case 7:
            klawisz(Qt::Key_Left);
            QCOMPARE(box->focusWidget(), box->Button1);
            klawisz(Qt::Key_Return);
            break;
        default:
            // A press that slips off "Tak" is no answer, and leaves no focus on it for Enter.
            QTest::mousePress(box->Button1, Qt::LeftButton);
            // Releasing at (−5, −5), outside the button, cancels the click. The box must stay
            // open, and Enter then still answers "Nie".
            QTest::mouseRelease(box->Button1, Qt::LeftButton, {}, QPoint(-5, -5));
            QVERIFY(box->isVisible());
            klawisz(Qt::Key_Enter);
            break;
        }
    });
    // This call uses ZadajPytanie's defaults, so the focus and default rules are checked as
    // callers meet them.
    QCOMPARE(int(ZadajPytanie(QStringLiteral("Czy usunąć czujnik? 4711"))), odpowiedz);
}

void TestDialogi::jezykPytania_data() {
    QTest::addColumn<QString>("jezyk");
    QTest::addColumn<QString>("tak");
    QTest::addColumn<QString>("nie");
    QTest::addColumn<bool>("tabPrzedEnter");
    QTest::addColumn<int>("odpowiedz");
    QTest::newRow("pl, Enter") << "pl"
                               << "Tak"
                               << "Nie" << false << 7;
    QTest::newRow("en, Enter") << "en"
                               << "Yes"
                               << "No" << false << 7;
    QTest::newRow("en, Tab, Enter") << "en"
                                    << "Yes"
                                    << "No" << true << 6;
}

// The buttons speak the wizard's language, and the answer a write needs is still one the keyboard must move
// to.
void TestDialogi::jezykPytania() {
    QFETCH(QString, jezyk);
    QFETCH(bool, tabPrzedEnter);
    // Loading must succeed for each language, "pl" included.
    QVERIFY(ZaladujTlumaczenia(*QCoreApplication::instance(), jezyk));
    QString tak, nie;
    bool nieNaPoczatku = false;
    GdyOknoModalne([&](QDialog* okno) {
        auto* box = qobject_cast<TFMyMessageDLG*>(okno);
        QVERIFY(box);
        tak = box->Button1->text();
        nie = box->button2->text();
        // The buttons and focus are read inside the hook, because the box is gone once
        // ZadajPytanie returns.
        nieNaPoczatku = box->focusWidget() == box->button2 && box->button2->isDefault();
        if (tabPrzedEnter) {
            QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(box->focusWidget(), Qt::Key_Enter);
    });
    const int odpowiedz = ZadajPytanie(QStringLiteral("Czy usunąć czujnik? 4711"));
    // Every installed translator is removed, so the next row starts again from the untranslated
    // texts.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
    QTEST(tak, "tak");
    QTEST(nie, "nie");
    QVERIFY(nieNaPoczatku);
    QTEST(odpowiedz, "odpowiedz");
}

int main(int argc, char* argv[]) {
    // The platform is chosen when QApplication is built, so it must be set before construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplikacja(argc, argv);
    TestDialogi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialogi.moc"
