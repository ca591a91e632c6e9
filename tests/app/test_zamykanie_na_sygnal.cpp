// SIGTERM, SIGHUP and SIGINT to the real wizard program in the middle of a pairing search: it closes as the
// operator's own close would, the hub leaves search mode, and the run ends with 0. The program is this test
// run again with --kreator: the real start-up, whose wizard is walked into the search from inside.

#include "aplikacja.h"
#include "etykieta_link.h"
#include "hubsim.h"
#include "klik.h"
#include "okno_kreatora.h"
#include "porty.h"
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

// Takes the wizard the start-up opened from the function choice into the pairing search on the hub at
// `port`, then prints "SZUKA" for the test.
class TDoSzukania : public QObject {
  public:
    explicit TDoSzukania(const QString& port) : port_(port) {
        connect(&takt_, &QTimer::timeout, this, &TDoSzukania::Krok);
        takt_.start(300);
    }

  private:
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
        if (krok_ == 0) {
            w->hub.t.port = IndeksPortu(port_);
            w->hub.t.predkosc = PREDKOSC_115200;
            w->hub.adresRS = 1;
            w->hub.nr_seryjny = NR_HUBA;
            w->EkranWyboruFunkcji();
            w->czujniki->PokazListe();
            krok_ = 1;
        } else if (krok_ == 1 && !w->czujniki->CzekaNaListe()) {
            Kliknij(w->findChild<QPushButton*>(QStringLiteral("SpeedButton2")));
            krok_ = 2;
        } else if (krok_ == 2 && w->AktualnaStrona() == QStringLiteral("WLACZCZUJNIKI") &&
                   w->Flacze->Oczekujace() == 0) {
            // Again on the next step should a click come too soon after the page to count.
            Kliknij(w->findChild<TEtykietaLink*>(QStringLiteral("Label31")));
        } else if (w->AktualnaStrona() == QStringLiteral("DODAJCZUJNIKI") &&
                   w->findChild<QTimer*>(QStringLiteral("TimerSzukanie"))->isActive()) {
            takt_.stop();
            std::fputs("SZUKA\n", stdout);
            std::fflush(stdout);
        }
    }

    QString port_;
    QTimer takt_;
    int krok_ = 0;
};

QStringList Polecenia(const hubsim::Hub& hub) {
    QStringList lista;
    for (const hubsim::LoggedRequest& r : hub.requests()) {
        lista << QString::fromStdString(
            hubsim::toHex(hubsim::Bytes(r.bytes.begin() + 1, r.bytes.begin() + 3)));
    }
    return lista;
}

} // namespace

class TestZamykanieNaSygnal : public QObject {
    Q_OBJECT

  private slots:
    void sygnal_data() {
        QTest::addColumn<int>("sygnal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void sygnal() {
        QFETCH(int, sygnal);
        QTemporaryDir katalog;
        const QString port = katalog.filePath(QStringLiteral("hub0"));
        hubsim::Hub hub(NR_HUBA, SOFT_HUBA, 1);
        hubsim::PtyEndpoint pty(&hub, port.toStdString());

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
        env.insert("VELTRA_PORTS", port);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {"--kreator", port});
        QVERIFY(p.waitForStarted(10000));
        QDeadlineTimer termin(20000);
        while (!p.readAll().contains("SZUKA")) {
            QVERIFY2(!termin.hasExpired() && p.state() == QProcess::Running,
                     qPrintable(Polecenia(hub).join(' ')));
            p.waitForReadyRead(200);
        }
        QVERIFY(hub.searching());

        QVERIFY(::kill(static_cast<pid_t>(p.processId()), sygnal) == 0);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(!hub.searching());
        QCOMPARE(hub.lastSearchMode(), 0);
        const QStringList polecenia = Polecenia(hub);
        QCOMPARE(polecenia.mid(polecenia.size() - 4),
                 (QStringList{TOZSAMOSC, KONIEC_SZUKANIA, TRYB_SZUKANIA, RESTART}));
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--kreator") == 0) {
        TAplikacja aplikacja(argc, argv);
        TDoSzukania doSzukania(QString::fromLocal8Bit(argv[2]));
        return UruchomProgram(aplikacja);
    }
    QCoreApplication aplikacja(argc, argv);
    TestZamykanieNaSygnal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_zamykanie_na_sygnal.moc"
