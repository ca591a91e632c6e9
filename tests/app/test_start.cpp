/*
 * Starts the launcher TFMain and checks what happens on the first tick of Timer2: the main window
 * never shows, and the wizard shows once and is then closed through the row's link on the row's
 * page, so that exec returns 0. TObserwator is an application-wide event filter. It counts Show
 * events of top-level windows and records the time and tick count when the wizard appears. It then
 * defers the page switch and the click. Afterwards the test checks that the run set the
 * communication timings that were zeroed beforehand.
 */
#include "aplikacja.h"
#include "etykieta_link.h"
#include "klik.h"
#include "komunikacja.h"
#include "okno_glowne.h"
#include "okno_kreatora.h"
#include "strona_o_nazwie.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

// Watches every window that is shown during one run and closes the wizard through one of its own exits.
class TObserwator : public QObject {
  public:
    TObserwator(const QString& strona, const QString& link) : strona_(strona), link_(link) {}

    QWidget* glowny = nullptr;
    int pokazaniaGlownego = 0;
    int pokazaniaKreatora = 0;
    int inneOkna = 0;
    // Stays -1 if the wizard never shows; it is measured from zegar.start(), which runs before
    // TFMain is built.
    qint64 kreatorPoMs = -1;
    // Ticks of the launcher's timer counted before the wizard showed; the count runs after the launcher's
    // own handler of a tick.
    int takty = 0;
    int taktyPrzedKreatorem = -1;
    // The USB page's port list as the wizard first appears.
    int portyNaStarcie = -1;
    QElapsedTimer zegar;
    // A QPointer turns null once the wizard is destroyed, which the test checks after the run.
    QPointer<TFWizardNew> kreator;

  protected:
    // Only Show events of top-level widgets count. The filter always returns false, so every event
    // still reaches its target.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType() || !static_cast<QWidget*>(o)->isWindow()) {
            return false;
        }
        if (o == glowny) {
            ++pokazaniaGlownego;
        } else if (auto* w = qobject_cast<TFWizardNew*>(o)) {
            ++pokazaniaKreatora;
            kreatorPoMs = zegar.elapsed();
            taktyPrzedKreatorem = takty;
            kreator = w;
            // Read at the wizard's Show event; with the two paths in VELTRA_PORTS the expected
            // count is 2.
            portyNaStarcie = w->findChild<QComboBox*>(QStringLiteral("ComboBoxCom"))->count();
            // Posted with delay 0 and with w as context, so it runs after the show has finished
            // and is dropped if w is destroyed first.
            QTimer::singleShot(0, w, [this, w] {
                w->Pokaz(StronaONazwie(strona_));
                auto* l = w->findChild<QStackedWidget*>("Strony")->currentWidget()->findChild<TEtykietaLink*>(
                    link_);
                // A failed QVERIFY here only returns from the lambda, but it still marks the
                // current row as failed.
                QVERIFY(l);
                Kliknij(l);
            });
        } else {
            ++inneOkna;
        }
        return false;
    }

  private:
    QString strona_;
    QString link_;
};

class TestStart : public QObject {
    Q_OBJECT

  private slots:
    void przebieg_data();
    void przebieg();
};

void TestStart::przebieg_data() {
    QTest::addColumn<int>("interwal");
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("odMs");
    // Interval 0 keeps the launcher's 1000 ms, so the wizard may not appear before 950 ms; the
    // other rows use 50 ms with a 45 ms floor.
    QTest::newRow("sekunda i Zamknij") << 0 << "START_PLUS"
                                       << "Label4" << 950;
    QTest::newRow("Zamknij na wyborze polaczenia") << 50 << "PLUS_PODLACZENIA"
                                                   << "Label10" << 45;
    QTest::newRow("Koniec") << 50 << "EKRANKONCOWY"
                            << "Label107" << 45;
}

void TestStart::przebieg() {
    QFETCH(int, interwal);
    QFETCH(QString, strona);
    QFETCH(QString, link);
    QFETCH(int, odMs);

    // Zeroed so that the values checked after the run can only come from the run itself.
    TFkomunikacja kom;
    kom.IleSleep = 0;
    kom.ReadInterval = 0;
    kom.ReadTotalMultiplier = 0;
    kom.timeoutStand = 0;
    TObserwator obserwator(strona, link);
    // Installed before TFMain is built, so a window shown during construction is counted too.
    qApp->installEventFilter(&obserwator);
    obserwator.zegar.start();
    TFMain FMain(kom);
    obserwator.glowny = &FMain;
    QVERIFY(FMain.Timer2->isActive());
    QCOMPARE(FMain.Timer2->interval(), 1000);
    QObject::connect(FMain.Timer2, &QTimer::timeout, &obserwator, [&obserwator] { ++obserwator.takty; });
    if (interwal > 0) {
        FMain.Timer2->setInterval(interwal);
    }
    // A watchdog: exit code 99 fails the comparison with 0 instead of hanging the test.
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(99); });

    const int kod = QCoreApplication::exec();
    // Removed while the observer still exists, so no later event reaches it.
    qApp->removeEventFilter(&obserwator);

    QCOMPARE(kod, 0);
    QCOMPARE(obserwator.pokazaniaGlownego, 0);
    QVERIFY(!FMain.isVisible());
    QCOMPARE(obserwator.pokazaniaKreatora, 1);
    // The launcher lists the ports before the window shows.
    QCOMPARE(obserwator.portyNaStarcie, 2);
    QCOMPARE(obserwator.inneOkna, 0);
    // Not before the interval, and on its first tick.
    QVERIFY2(obserwator.kreatorPoMs >= odMs, qPrintable(QString::number(obserwator.kreatorPoMs)));
    QCOMPARE(obserwator.taktyPrzedKreatorem, 0);
    // The timer must be stopped after its first tick, or it would open the wizard again.
    QVERIFY(!FMain.Timer2->isActive());
    QVERIFY(obserwator.kreator.isNull());

    QCOMPARE(kom.IleSleep.load(), 5);
    QCOMPARE(kom.ReadInterval.load(), 500);
    QCOMPARE(kom.ReadTotalMultiplier.load(), 2);
    QCOMPARE(kom.timeoutStand.load(), 1000);
    QCOMPARE(kom.szablon.ReadIntervalTimeout.load(), 500);
    QCOMPARE(kom.szablon.ReadTotalTimeoutMultiplier.load(), 2);
    QCOMPARE(kom.szablon.ReadTotalTimeoutConstant.load(), 1000);
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Excludes the machine's own ports, so only the two listed paths are seen.
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    // Never opened: no page of these runs searches.
    qputenv("VELTRA_PORTS", "/nonexistent/veltra-port-a:/nonexistent/veltra-port-b");
    TAplikacja aplikacja(argc, argv);
    TestStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_start.moc"
