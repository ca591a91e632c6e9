#include "etykieta_link.h"
#include "hubsim.h"
#include "kafel.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "pomocnicze.h"
#include "profil_testow.h"
#include "stale.h"
#include "straz_klikniec.h"
#include "strona_o_nazwie.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace {

// Function and register of every command that changes the hub.
bool JestZapisem(const hubsim::Bytes& b) {
    return b.size() > 2 && (b[1] == 0x47 || (b[1] == 0x4A && (b[2] == 0x03 || b[2] == 0x0A)));
}

} // namespace

// Clicks as the window system delivers them, on the real wizard against a simulated hub.
class TestKlikniecia : public QObject, private TKreatorNaPty {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void podwojneKlikniecieNaDalej_data();
    void podwojneKlikniecieNaDalej();
    void zwolnienieNaInnejStronie_data();
    void zwolnienieNaInnejStronie();
    void niecierpliwyKlikNaZapisieSieci();
    void zapisTuzPoZmianieStrony_data();
    void zapisTuzPoZmianieStrony();
    void profilProgramu_data();
    void profilProgramu();

  private:
    // One press or release at `punkt` of the window, stamped `czas` ms, as the platform hands it over.
    void Mysz(QEvent::Type typ, QPoint punkt, int czas) {
        QWindow* okno = w->windowHandle();
        const bool wcisniety = typ == QEvent::MouseButtonPress;
        qt_handleMouseEvent(okno, punkt, okno->mapToGlobal(QPointF(punkt)),
                            wcisniety ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton),
                            Qt::LeftButton, typ, Qt::NoModifier, czas);
        QCoreApplication::processEvents();
    }

    size_t Zapisy() const {
        size_t n = 0;
        for (const hubsim::LoggedRequest& r : hub->requests()) {
            n += JestZapisem(r.bytes) ? 1 : 0;
        }
        return n;
    }

    int czas_ = 100000;
};

void TestKlikniecia::init() {
    Zbuduj();
    if (QTest::currentTestFailed()) {
        return;
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    hub->setNetRecord({});
    w->Kontekst().PokazFunkcjeHuba();
}

void TestKlikniecia::cleanup() {
    Rozbierz();
}

void TestKlikniecia::podwojneKlikniecieNaDalej_data() {
    QTest::addColumn<QString>("kafel");
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("dalej");
    QTest::addColumn<int>("klikniec");
    for (const int n : {2, 3}) {
        const char* ile = n == 2 ? "" : ", trzy szybkie";
        QTest::addRow("Czujniki%s", ile) << "Imageczujniki"
                                         << "EKRANCZUJNIKI"
                                         << "Label35" << n;
        QTest::addRow("Data i czas%s", ile) << "Imageczas"
                                            << "USTAWCZAS"
                                            << "LabelDalejCzas" << n;
        QTest::addRow("Sieć i radio%s", ile) << "Imagesiec"
                                             << "USTAWSIECLOUD"
                                             << "Label165" << n;
    }
}

// The first half opens the function's page; the second, and a third of the same quick burst, land where that
// page has its own "Dalej >".
void TestKlikniecia::podwojneKlikniecieNaDalej() {
    QFETCH(QString, kafel);
    QFETCH(QString, strona);
    QFETCH(QString, dalej);
    QFETCH(int, klikniec);
    Kliknij(w->findChild<TKafel*>(kafel));
    const QPoint punkt = Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje")
                             ->mapTo(w.get(), Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje")->rect().center());
    auto* dalejStrony = w->findChild<TEtykietaLink*>(dalej);
    QVERIFY(dalejStrony->geometry().contains(dalejStrony->parentWidget()->mapFrom(w.get(), punkt)));
    const int odstep = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 8;
    czas_ += 10 * QGuiApplication::styleHints()->mouseDoubleClickInterval();
    Mysz(QEvent::MouseButtonPress, punkt, czas_);
    Mysz(QEvent::MouseButtonRelease, punkt, czas_ + odstep);
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), strona, 5000);
    for (int k = 1; k < klikniec; ++k) {
        Mysz(QEvent::MouseButtonPress, punkt, czas_ + 2 * k * odstep);
        Mysz(QEvent::MouseButtonRelease, punkt, czas_ + (2 * k + 1) * odstep);
    }
    // Whatever the extra clicks queued has been sent once the link is idle.
    QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 5000);
    QCOMPARE(w->AktualnaStrona(), strona);
    QCOMPARE(Zapisy(), size_t(0));
    QCOMPARE(hub->restarts(), 0);

    // A click that is not the second half of a double-click still acts, once the page has been up long
    // enough for a write.
    if (strona != QLatin1String("EKRANCZUJNIKI")) {
        QTest::qWait(ProfilCzasu().czasNaZastanowienieMs);
        czas_ += 10 * QGuiApplication::styleHints()->mouseDoubleClickInterval();
        Mysz(QEvent::MouseButtonPress, punkt, czas_);
        Mysz(QEvent::MouseButtonRelease, punkt, czas_ + odstep);
        QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
    }
}

void TestKlikniecia::zwolnienieNaInnejStronie_data() {
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("kontrolka");
    QTest::newRow("link Dalej na stronie startowej") << "START_PLUS"
                                                     << "Label5";
    QTest::newRow("przycisk ustawienia zegara") << "USTAWCZAS"
                                                << "SpeedButton4";
    QTest::newRow("przycisk sprawdzenia sieci") << "USTAWSIECLOUD"
                                                << "SpeedButton5";
}

// Pressed on one page, released after another page came up: nothing happens, and a button lets go.
void TestKlikniecia::zwolnienieNaInnejStronie() {
    QFETCH(QString, strona);
    QFETCH(QString, kontrolka);
    w->Pokaz(StronaONazwie(strona));
    auto* k = w->findChild<QStackedWidget*>("Strony")->currentWidget()->findChild<QWidget*>(kontrolka);
    QVERIFY(k);
    const size_t przed = hub->requestCount();
    QTest::mousePress(k, Qt::LeftButton, Qt::NoModifier, k->rect().center());
    w->Pokaz(TStrona::WYBORFUNKCJI);
    QTest::mouseRelease(k, Qt::LeftButton, Qt::NoModifier, k->rect().center());
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QCOMPARE(w->Kontekst().ZleceniaWToku(), 0);
    QVERIFY(!QApplication::overrideCursor());
    if (auto* b = qobject_cast<QPushButton*>(k)) {
        QVERIFY(!b->isDown());
    }
    QCOMPARE(hub->requestCount(), przed);

    // Pressed and released on the page that is shown, the same control acts.
    w->Pokaz(StronaONazwie(strona));
    Kliknij(k);
    QVERIFY(w->AktualnaStrona() != strona || w->Kontekst().ZleceniaWToku() > 0);
}

// A hub that answers slowly opens the network page under the operator's next click: a click a moment after
// the page showed writes nothing, one after the guard's time writes.
void TestKlikniecia::niecierpliwyKlikNaZapisieSieci() {
    const int namysl = ProfilCzasu().czasNaZastanowienieMs;
    TOdpowiadacz okna;
    okna.Uzgodnij(QStringLiteral("Czy mimo to zapisać?"), QStringLiteral("Tak"));
    // Time-outs that a 700 ms answer fits in.
    kom->timeoutStand = 1500;
    kom->LimitOdczytuMs = 1500;
    kom->UstawParametry();
    hub->setReplyDelay(std::chrono::milliseconds(700));
    Kliknij(Kontrolka<TKafel>(w, "Imagesiec"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), 10000);
    QElapsedTimer odPokazania;
    odPokazania.start();
    auto* dalej = Kontrolka<TEtykietaLink>(w, "Label165");
    const size_t przed = hub->requestCount();
    QTest::qWait(namysl / 5);
    // The guard itself says the click falls inside its time, whatever the machine's load made of the wait.
    qint64 doGotowosci = 0;
    QMetaObject::invokeMethod(w->findChild<QObject*>(QStringLiteral("TStrazKlikniec")), "DoGotowosciZapisu",
                              Q_RETURN_ARG(qint64, doGotowosci));
    QVERIFY2(doGotowosci > 0, qPrintable(QString::number(odPokazania.elapsed())));
    QTest::mouseClick(dalej, Qt::LeftButton, Qt::NoModifier, dalej->rect().center());
    QTest::qWait(namysl / 2);
    QCOMPARE(w->Kontekst().ZleceniaWToku(), 0);
    QCOMPARE(hub->requestCount(), przed);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
    QVERIFY(okna.teksty.isEmpty());

    QTest::qWait(static_cast<int>(std::max<qint64>(0, namysl + namysl / 5 - odPokazania.elapsed())));
    QTest::mouseClick(dalej, Qt::LeftButton, Qt::NoModifier, dalej->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(hub->netWrites().size(), size_t(1), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 30000);
}

void TestKlikniecia::zapisTuzPoZmianieStrony_data() {
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("kontrolka");
    QTest::addColumn<int>("klawisz");
    QTest::newRow("ustawienie zegara, mysz") << "USTAWCZAS"
                                             << "SpeedButton4" << 0;
    QTest::newRow("ustawienie zegara, spacja") << "USTAWCZAS"
                                               << "SpeedButton4" << int(Qt::Key_Space);
    QTest::newRow("usuniecie czujnika, mysz") << "EKRANCZUJNIKI"
                                              << "SpeedButton1" << 0;
    QTest::newRow("usuniecie czujnika, spacja") << "EKRANCZUJNIKI"
                                                << "SpeedButton1" << int(Qt::Key_Space);
    QTest::newRow("start parowania, mysz") << "WLACZCZUJNIKI"
                                           << "Label31" << 0;
    QTest::newRow("zapis sieci, mysz") << "USTAWSIECLOUD"
                                       << "Label165" << 0;
}

// Each write control ignores a press (mouse or key) that comes right after its page showed, with nothing on
// the page to say so; the same press once the guard's time has passed acts.
void TestKlikniecia::zapisTuzPoZmianieStrony() {
    QFETCH(QString, strona);
    QFETCH(QString, kontrolka);
    QFETCH(int, klawisz);
    TOdpowiadacz okna;
    w->Pokaz(StronaONazwie(strona));
    auto* k = w->findChild<QStackedWidget*>("Strony")->currentWidget()->findChild<QWidget*>(kontrolka);
    QVERIFY(k);
    const auto nacisnij = [k, klawisz] {
        if (klawisz != 0) {
            // The operator reached it with Tab.
            k->setFocus(Qt::TabFocusReason);
            QTest::keyClick(k, Qt::Key(klawisz));
        } else {
            QTest::mouseClick(k, Qt::LeftButton, Qt::NoModifier, k->rect().center());
        }
    };
    const size_t przed = hub->requestCount();
    nacisnij();
    QCOMPARE(w->AktualnaStrona(), strona);
    QCOMPARE(w->Kontekst().ZleceniaWToku(), 0);
    QCOMPARE(hub->requestCount(), przed);
    QVERIFY(okna.teksty.isEmpty());
    QVERIFY(!QApplication::overrideCursor());

    QTest::qWait(ProfilCzasu().czasNaZastanowienieMs);
    nacisnij();
    QVERIFY(w->AktualnaStrona() != strona || w->Kontekst().ZleceniaWToku() > 0 ||
            hub->requestCount() > przed || !okna.teksty.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 10000);
}

void TestKlikniecia::profilProgramu_data() {
    QTest::addColumn<int>("wartosc");
    QTest::addColumn<int>("ms");
    const TProfilCzasu p;
    QTest::newRow("guard of a write") << p.czasNaZastanowienieMs << 1000;
    QTest::newRow("look after a restart") << p.odstepPowrotuMs << 2000;
    QTest::newRow("wait after a restart") << p.limitPowrotuMs << 60000;
    QTest::newRow("acceptance passes") << p.odstepPrzebiegowOdbioruMs << 2000;
    QTest::newRow("signal reads") << p.odstepPomiaruMs << 1500;
    QTest::newRow("pairing ticks") << p.odstepSzukaniaCzujnikowMs << 2000;
    QTest::newRow("help on the connection page") << p.czasDoPomocyMs << 10000;
}

// The tests run on a short profile; the program on these delays, which an operator has come to expect.
void TestKlikniecia::profilProgramu() {
    QFETCH(int, wartosc);
    QTEST(wartosc, "ms");
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestKlikniecia test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_klikniecia.moc"
