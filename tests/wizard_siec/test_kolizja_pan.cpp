// The network page of the real wizard before it writes a new PAN ID, inside the private network of
// tests/netns/run-in-netns.sh (with NETNS_PEER=1): the chosen hub over the LAN (in "hub") or on a
// pseudo-terminal, and another simulated hub in "peer" on the same network, whose PAN ID is 7. Real UDP.

#include "etykieta_link.h"
#include "hubsim.h"
#include "inny_rejestrator.h"
#include "klik.h"
#include "komunikacja.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "pole_liczby.h"
#include "stale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <memory>

namespace {

std::array<uint8_t, 220> Rekord(uint8_t pan) {
    std::array<uint8_t, 220> r{};
    r[REK_DHCP] = 1;
    r[REK_PAN] = pan;
    for (int i = 155; i < 187; ++i) {
        r[i] = static_cast<uint8_t>(i);
    }
    return r;
}

} // namespace

class TestKolizjaPan : public QObject, TKreatorNaPty {
    Q_OBJECT

    QString nsHuba, nsInnego, ipHuba;
    std::unique_ptr<TInnyRejestrator> inny;

    // From the functions page to the network page, with the PAN ID field holding `pan` as typed.
    void OtworzSiecIWpiszPan(const QString& pan) {
        Kliknij(Kontrolka<QWidget>(w, "Imagesiec"));
        Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
        QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
        auto* pole = Kontrolka<TIntEdit>(w, "IntEditPanId");
        Kliknij(pole);
        QTest::keyClick(pole, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pole, pan);
    }

  private slots:
    void initTestCase() {
        nsHuba = qEnvironmentVariable("HUBSIM_NS_HUB");
        nsInnego = qEnvironmentVariable("HUBSIM_NS_PEER");
        ipHuba = qEnvironmentVariable("HUBSIM_HUB_IP");
        if (nsHuba.isEmpty() || nsInnego.isEmpty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
        }
    }

    void cleanup() {
        Rozbierz();
        inny.reset();
    }

    void pytanie_data() {
        QTest::addColumn<bool>("lan");
        QTest::addColumn<QString>("pan");
        // What keeps the other hub from being read: nothing, UDP 9966 held by another program, or no answer
        // to the read of its record.
        QTest::addColumn<QString>("przeszkoda");
        QTest::addColumn<QString>("odpowiedz");
        QTest::addColumn<QString>("pytanie");
        QTest::addColumn<bool>("zapisuje");
        const QString kolizja =
            QStringLiteral("Rejestrator %1 w tej sieci używa już PAN ID 7. Czujniki mogą "
                           "łączyć się z niewłaściwym rejestratorem. Czy mimo to zapisać?")
                .arg(NR_INNEGO);
        const QString sprawdz = QStringLiteral(" Sprawdź to przed zapisem: czujniki mogą łączyć się z "
                                               "niewłaściwym rejestratorem. Czy mimo to zapisać?");
        const QString zajety =
            QStringLiteral("Nie udało się przeszukać sieci: port UDP 9966 jest zajęty przez "
                           "inny program{szczegoly}. Inny rejestrator w tej sieci może używać PAN ID 7.") +
            sprawdz;
        const QString nieodczytany =
            QStringLiteral("Nie udało się odczytać PAN ID rejestratora %1 (%2); może on używać PAN ID %3.")
                .arg(NR_INNEGO)
                .arg(qEnvironmentVariable("HUBSIM_PEER_IP")) +
            sprawdz;
        QTest::newRow("LAN, PAN innego, Nie") << true << "7"
                                              << ""
                                              << "Nie" << kolizja << false;
        QTest::newRow("LAN, PAN innego, Tak") << true << "7"
                                              << ""
                                              << "Tak" << kolizja << true;
        QTest::newRow("LAN, inny PAN") << true << "6"
                                       << ""
                                       << "Nie"
                                       << "" << true;
        QTest::newRow("LAN, PAN bez zmian") << true << "5"
                                            << ""
                                            << "Nie"
                                            << "" << true;
        QTest::newRow("USB przy sieci, Nie") << false << "7"
                                             << ""
                                             << "Nie" << kolizja << false;
        QTest::newRow("USB przy sieci, Tak") << false << "7"
                                             << ""
                                             << "Tak" << kolizja << true;
        QTest::newRow("USB, port 9966 zajety, Nie") << false << "7"
                                                    << "port"
                                                    << "Nie" << zajety << false;
        QTest::newRow("USB, port 9966 zajety, Tak") << false << "7"
                                                    << "port"
                                                    << "Tak" << zajety << true;
        QTest::newRow("LAN, inny nie daje rekordu, Nie") << true << "6"
                                                         << "odczyt"
                                                         << "Nie" << nieodczytany.arg(6) << false;
        QTest::newRow("LAN, inny nie daje rekordu, Tak") << true << "6"
                                                         << "odczyt"
                                                         << "Tak" << nieodczytany.arg(6) << true;
    }

    // Another hub on the network with the PAN ID typed, one whose PAN ID could not be read, or a network that
    // could not be searched: the question says which, with "Nie" focused; "Nie" writes nothing, "Tak" writes
    // and the write is read back. Another PAN ID, or the one read, asks nothing. The other hub is only read,
    // and not even asked when the PAN ID stays.
    void pytanie() {
        QFETCH(bool, lan);
        QFETCH(QString, pan);
        QFETCH(QString, przeszkoda);
        QFETCH(QString, odpowiedz);
        QFETCH(QString, pytanie);
        QFETCH(bool, zapisuje);

        Zbuduj();
        kom->CzasOdkrywaniaMs = 300;
        kom->UDPTimeoutMs = 150;
        hub->setNetRecord(Rekord(5));
        inny = std::make_unique<TInnyRejestrator>(Rekord(7));
        if (przeszkoda == QLatin1String("odczyt")) {
            inny->MilknijPrzyOdczycie();
        }
        QUdpSocket zajmujacy;
        if (przeszkoda == QLatin1String("port")) {
            QVERIFY(zajmujacy.bind(QHostAddress::AnyIPv4, 9966, QAbstractSocket::DontShareAddress));
        }
        inny->Wlacz(nsInnego.toStdString());
        if (lan) {
            WybierzPrzezSiec(nsHuba, ipHuba);
        }
        PokazFunkcje();
        TOdpowiadacz op;
        op.odpowiedz = odpowiedz;

        OtworzSiecIWpiszPan(pan);
        if (QTest::currentTestFailed()) {
            return;
        }
        inny->hub.clearRequests();
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label165"));
        // While the other hubs are looked at, the page says so; with the PAN ID kept it goes straight on.
        auto* czekaj = Kontrolka<QLabel>(w, "LabelCzekaj");
        QCOMPARE(czekaj->isVisible() && czekaj->text() == QStringLiteral("Sprawdzam, czy inny rejestrator w "
                                                                         "sieci nie używa PAN ID %1...")
                                                              .arg(pan),
                 pan != QLatin1String("5"));

        if (zapisuje) {
            QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 10000);
            QCOMPARE(hub->netWrites().size(), size_t(1));
            QCOMPARE(int(hub->netRecord()[REK_PAN]), pan.toInt());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(op.pytania, 1, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
            QTest::qWait(200);
            QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
            QVERIFY(hub->netWrites().empty());
            QVERIFY(hub->netRecord() == Rekord(5));
            QVERIFY(!czekaj->isVisible());
        }
        if (!pytanie.isEmpty()) {
            // The system's own detail of a socket error, in its words, may follow its cause.
            const QStringList czesci = pytanie.split(QStringLiteral("{szczegoly}"));
            QStringList wzor;
            for (const QString& c : czesci) {
                wzor << QRegularExpression::escape(c);
            }
            const QRegularExpression tekst(QLatin1Char('^') + wzor.join(QStringLiteral("(?: \\([^)]*\\))?")) +
                                           QLatin1Char('$'));
            QCOMPARE(op.teksty.size(), 1);
            QVERIFY2(tekst.match(op.teksty.front()).hasMatch(), qPrintable(op.teksty.front()));
            QCOMPARE(op.fokus, QStringList{QStringLiteral("Nie")});
        } else {
            // No box at all: no question, and no other message either.
            QVERIFY2(op.teksty.isEmpty(), qPrintable(op.teksty.join('\n')));
        }
        inny->SprawdzTylkoCzytany();
        QCOMPARE(inny->Zadania().contains("4a 02"),
                 pan != QLatin1String("5") && przeszkoda != QLatin1String("port"));
        // The chosen hub is still reached where it was: the end page read it back after its restart.
        if (zapisuje) {
            QCOMPARE(hub->restarts(), 1);
        }
    }

    // The window closed while the other hubs are looked at: the look is the page's job and ends with it, so
    // its result never reaches the page. No question comes, not even one answered "Tak" behind the closed
    // window, and the chosen hub is not written.
    void zamkniecieWTrakcieSprawdzania() {
        Zbuduj();
        kom->CzasOdkrywaniaMs = 300;
        kom->UDPTimeoutMs = 150;
        hub->setNetRecord(Rekord(5));
        inny = std::make_unique<TInnyRejestrator>(Rekord(7));
        inny->Wlacz(nsInnego.toStdString());
        PokazFunkcje();
        TOdpowiadacz op;
        op.odpowiedz = QStringLiteral("Tak");

        OtworzSiecIWpiszPan(QStringLiteral("7"));
        if (QTest::currentTestFailed()) {
            return;
        }
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label165"));
        QVERIFY(Kontrolka<QLabel>(w, "LabelCzekaj")->isVisible());
        w->close();

        QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 10000);
        // Longer than the look takes with nothing cancelled: a result still on its way would be here by now.
        QTest::qWait(2 * kom->CzasOdkrywaniaMs + 4 * kom->UDPTimeoutMs);
        QCOMPARE(op.pytania, 0);
        QVERIFY2(op.teksty.isEmpty(), qPrintable(op.teksty.join('\n')));
        QVERIFY(hub->netWrites().empty());
        QVERIFY(hub->netRecord() == Rekord(5));
        QCOMPARE(hub->restarts(), 0);
        inny->SprawdzTylkoCzytany();
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestKolizjaPan test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_kolizja_pan.moc"
