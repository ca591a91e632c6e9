// SIGTERM, SIGHUP and SIGINT to the real wizard program in the middle of a pairing search or with a question
// open: it closes as the operator's own close would (the hub leaves search mode, the question answers "Nie"),
// and the run ends with 0. The program is this test run again with --kreator: the real start-up, whose
// wizard is walked to that point from inside.

#include "aplikacja.h"
#include "etykieta_link.h"
#include "hubsim.h"
#include "klik.h"
#include "kontekst_kreatora.h"
#include "okno_kreatora.h"
#include "polecenia_huba.h"
#include "porty.h"
#include "pytanie.h"
#include "stale.h"
#include "strona_czujniki.h"
#include "uruchomienie.h"
#include "watek_lacza.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Takes the wizard the start-up opened from the sensor list on the hub at `port` into the pairing search
// (`cel` "szukanie") or to the question before removing a sensor ("pytanie"), then prints that word.
class TDoCelu : public QObject {
  public:
    TDoCelu(const QString& port, const QString& cel) : port_(port), cel_(cel) {
        connect(&takt_, &QTimer::timeout, this, &TDoCelu::Krok);
        takt_.start(300);
    }

  private:
    void Gotowe() {
        takt_.stop();
        std::fputs(qPrintable(cel_.toUpper() + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
    }

    void Krok() {
        TFWizardNew* w = nullptr;
        for (QWidget* o : QApplication::topLevelWidgets()) {
            if (auto* k = qobject_cast<TFWizardNew*>(o); k && k->isVisible()) {
                w = k;
            }
        }
        if (!w) {
            return;
        }
        if (cel_ == QStringLiteral("pytanie") && krok_ == 1) {
            for (QWidget* o : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<TFMyMessageDLG*>(o); d && d->isVisible()) {
                    Gotowe();
                    return;
                }
            }
            if (!wKliknieciu_ && !w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe() &&
                w->Kontekst().ZleceniaWToku() == 0) {
                // The question's own loop runs inside the click, so the click goes out of this step: a timer
                // does not fire again while its own handler runs.
                wKliknieciu_ = true;
                QTimer::singleShot(0, this,
                                   [this, b = w->findChild<QPushButton*>(QStringLiteral("SpeedButton1"))] {
                                       Kliknij(b);
                                       wKliknieciu_ = false;
                                   });
            }
            return;
        }
        if (krok_ == 0) {
            w->Hub().t.port = IndeksPortu(port_);
            w->Hub().t.predkosc = PREDKOSC_115200;
            w->Hub().adresRS = 1;
            w->Hub().nr_seryjny = NR_HUBA;
            w->Kontekst().PokazFunkcjeHuba();
            w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
            krok_ = 1;
        } else if (krok_ == 1 && !w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe()) {
            Kliknij(w->findChild<QPushButton*>(QStringLiteral("SpeedButton2")));
            krok_ = 2;
        } else if (krok_ == 2 && w->AktualnaStrona() == QStringLiteral("WLACZCZUJNIKI") &&
                   w->Kontekst().ZleceniaWToku() == 0) {
            // Again on the next step should a click come too soon after the page to count.
            Kliknij(w->findChild<TEtykietaLink*>(QStringLiteral("Label31")));
        } else if (w->AktualnaStrona() == QStringLiteral("DODAJCZUJNIKI") &&
                   w->findChild<QTimer*>(QStringLiteral("TimerSzukanie"))->isActive()) {
            Gotowe();
        }
    }

    QString port_;
    QString cel_;
    QTimer takt_;
    int krok_ = 0;
    bool wKliknieciu_ = false;
};

} // namespace

class TestZamykanieNaSygnal : public QObject {
    Q_OBJECT

  private slots:
    void sygnal_data() {
        QTest::addColumn<int>("sygnal");
        QTest::addColumn<QString>("cel");
        QTest::newRow("SIGTERM w szukaniu") << int(SIGTERM) << "szukanie";
        QTest::newRow("SIGHUP w szukaniu") << int(SIGHUP) << "szukanie";
        QTest::newRow("SIGINT w szukaniu") << int(SIGINT) << "szukanie";
        // The open question answers "Nie": the sensor stays.
        QTest::newRow("SIGTERM przy pytaniu o usuniecie") << int(SIGTERM) << "pytanie";
    }

    void sygnal() {
        QFETCH(int, sygnal);
        QFETCH(QString, cel);
        QTemporaryDir katalog;
        const QString port = katalog.filePath(QStringLiteral("hub0"));
        hubsim::Hub hub(NR_HUBA, SOFT_HUBA, 1);
        hubsim::Sensor czujnik;
        czujnik.serial = 4711;
        czujnik.value = 215;
        hub.addSensor(czujnik);
        hubsim::PtyEndpoint pty(&hub, port.toStdString());

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
        env.insert("VELTRA_PORTS", port);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {"--kreator", port, cel});
        QVERIFY(p.waitForStarted(10000));
        QDeadlineTimer termin(20000);
        while (!p.readAll().contains(cel.toUpper().toUtf8())) {
            QVERIFY2(!termin.hasExpired() && p.state() == QProcess::Running,
                     qPrintable(Polecenia(hub).join(' ')));
            p.waitForReadyRead(200);
        }
        QCOMPARE(hub.searching(), cel == QStringLiteral("szukanie"));

        QVERIFY(::kill(static_cast<pid_t>(p.processId()), sygnal) == 0);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(!hub.searching());
        const QStringList polecenia = Polecenia(hub);
        if (cel == QStringLiteral("pytanie")) {
            QVERIFY(hub.sensor(4711).has_value());
            QVERIFY2(!polecenia.contains(USUN_CZUJNIK), qPrintable(polecenia.join(' ')));
            return;
        }
        QCOMPARE(hub.lastSearchMode(), 0);
        // The end of the search between two identity checks; the restart after the second.
        QCOMPARE(polecenia.mid(polecenia.size() - 5),
                 (QStringList{TOZSAMOSC, KONIEC_SZUKANIA, TRYB_SZUKANIA, TOZSAMOSC, RESTART}));
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--kreator") == 0) {
        TAplikacja aplikacja(argc, argv);
        TDoCelu doCelu(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        return UruchomProgram(aplikacja);
    }
    QCoreApplication aplikacja(argc, argv);
    TestZamykanieNaSygnal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_zamykanie_na_sygnal.moc"
