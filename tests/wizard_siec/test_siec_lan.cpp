// The network page of the real wizard on a LAN hub that takes the fixed address written to it, inside the
// private network of tests/netns/run-in-netns.sh: this process in "pc", the hub in "hub", where the test
// moves its address with `ip addr` when it restarts, as the hub would. Real UDP sockets.

#include "etykieta_link.h"
#include "hubsim.h"
#include "kafel.h"
#include "klik.h"
#include "komunikacja.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "pole_liczby.h"
#include "stale.h"
#include "strona_siec.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include <array>
#include <atomic>
#include <memory>

namespace {

int Ip(const QStringList& argumenty) {
    return QProcess::execute(QStringLiteral("ip"), argumenty);
}

std::array<uint8_t, 4> Oktety(const QString& adres) {
    const QStringList czesci = adres.split(QLatin1Char('.'));
    std::array<uint8_t, 4> o{};
    for (int i = 0; i < 4; ++i) {
        o[i] = static_cast<uint8_t>(czesci.value(i).toUInt());
    }
    return o;
}

} // namespace

class TestSiecLan : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rejestratorPodNowymAdresem();

  private:
    QString nsHuba, ipHuba, ipNowy, urzadzenieHuba;
    bool przeniesiona = false;
    std::unique_ptr<hubsim::Hub> hub;
    std::unique_ptr<hubsim::UdpEndpoint> udp;
    std::unique_ptr<TFkomunikacja> kom;
    std::unique_ptr<TFWizardNew> w;
    std::unique_ptr<TOdpowiadacz> okna;
};

void TestSiecLan::initTestCase() {
    nsHuba = qEnvironmentVariable("HUBSIM_NS_HUB");
    ipHuba = qEnvironmentVariable("HUBSIM_HUB_IP");
    if (nsHuba.isEmpty() || ipHuba.isEmpty()) {
        QSKIP("needs the private network of tests/netns/run-in-netns.sh");
    }
    ipNowy = ipHuba.section(QLatin1Char('.'), 0, 2) + QStringLiteral(".7");
    QProcess p;
    p.start(QStringLiteral("ip"), {"-n", nsHuba, "-o", "-4", "addr", "show"});
    QVERIFY(p.waitForFinished(5000));
    for (const QByteArray& linia : p.readAllStandardOutput().split('\n')) {
        if (linia.contains(" " + ipHuba.toLatin1() + "/")) {
            urzadzenieHuba = QString::fromLatin1(linia.simplified().split(' ').value(1));
        }
    }
    QVERIFY2(!urzadzenieHuba.isEmpty(), "the hub's interface was not found");
}

void TestSiecLan::init() {
    hub = std::make_unique<hubsim::Hub>(NR_HUBA, SOFT_HUBA, 1);
    std::array<uint8_t, 220> rekord{};
    const auto ip = Oktety(ipHuba);
    std::copy(ip.begin(), ip.end(), rekord.begin());
    const std::array<uint8_t, 4> maska{255, 255, 255, 0};
    std::copy(maska.begin(), maska.end(), rekord.begin() + 8);
    auto brama = ip;
    brama[3] = 1;
    std::copy(brama.begin(), brama.end(), rekord.begin() + 4);
    rekord[83] = 0;
    rekord[154] = 5;
    hub->setNetRecord(rekord);
    hubsim::UdpOptions o;
    o.netns = nsHuba.toStdString();
    udp = std::make_unique<hubsim::UdpEndpoint>(*hub, o);

    kom = std::make_unique<TFkomunikacja>();
    kom->timeoutStand = 150;
    kom->LimitOdczytuMs = 150;
    kom->UDPTimeoutMs = 150;
    kom->CzasOdkrywaniaMs = 300;
    kom->UstawParametry();
    kom->DodajAdresCentrali(NR_HUBA, ipHuba);
    w = std::make_unique<TFWizardNew>(*kom);
    w->Hub().t = TParamTrans::DoSieci(NR_HUBA);
    w->Hub().adresRS = static_cast<int32_t>(NR_HUBA);
    w->Hub().nr_seryjny = static_cast<int32_t>(NR_HUBA);
    w->Strona<TStronaSieci>(TStrona::USTAWSIECLOUD)->FodstepPowrotuMs = 200;
    w->Strona<TStronaSieci>(TStrona::USTAWSIECLOUD)->FlimitPowrotuMs = 5000;
    // The hub answered here once, as the LAN page leaves it: the link knows its interface and address.
    TDateTime czas = 0.0;
    QCOMPARE(
        kom->OdczytajCzasCentralkiRadiowejPonow(czas, w->Kontekst().Hub().Adres(), w->Kontekst().Hub().t),
        int32_t(KOD_OK));
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    okna = std::make_unique<TOdpowiadacz>();
    okna->Uzgodnij(QStringLiteral("Czy mimo to zapisać?"), QStringLiteral("Tak"));
    w->Kontekst().PokazFunkcjeHuba();
}

void TestSiecLan::cleanup() {
    okna.reset();
    w.reset();
    kom.reset();
    if (hub) {
        hub->setRequestObserver({});
    }
    udp.reset();
    hub.reset();
    if (przeniesiona) {
        Ip({"-n", nsHuba, "addr", "del", ipNowy + "/24", "dev", urzadzenieHuba});
        Ip({"-n", nsHuba, "addr", "add", ipHuba + "/24", "dev", urzadzenieHuba});
        przeniesiona = false;
    }
}

// The page writes a new fixed address; the hub restarts on it and is silent until it has it. The wizard
// finds it there, the end page names the new address, and the clock page then reads the hub's clock there.
void TestSiecLan::rejestratorPodNowymAdresem() {
    auto cisza = std::make_shared<std::atomic<int>>(0);
    hubsim::Hub* h = hub.get();
    // 0 before the restart, 1 from it until the address moved (silent), 2 after.
    hub->setRequestObserver([h, cisza](const hubsim::LoggedRequest& r) {
        const bool restart = r.bytes.size() > 6 && r.bytes[5] == 0x4A && r.bytes[6] == 0x0A;
        if (cisza->load() == 0 && restart) {
            cisza->store(1);
        } else if (cisza->load() == 1) {
            h->setSilent(true);
        }
    });
    Kliknij(Kontrolka<TKafel>(w, "Imagesiec"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), 5000);
    QVERIFY(Kontrolka<QRadioButton>(w, "RadioButton2")->isChecked());
    auto* oktet = Kontrolka<TIntEdit>(w, "IntEdit19");
    Kliknij(oktet);
    QTest::keyClick(oktet, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(oktet, QStringLiteral("7"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label165"));

    QTRY_COMPARE_WITH_TIMEOUT(hub->restarts(), 1, 5000);
    QCOMPARE(hub->netRecord()[3], uint8_t(7));
    // A discovery or two go unanswered while the hub restarts.
    QTest::qWait(700);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
    QVERIFY(Kontrolka<QLabel>(w, "LabelCzekaj")->isVisible());
    QCOMPARE(Ip({"-n", nsHuba, "addr", "del", ipHuba + "/24", "dev", urzadzenieHuba}), 0);
    przeniesiona = true;
    QCOMPARE(Ip({"-n", nsHuba, "addr", "add", ipNowy + "/24", "dev", urzadzenieHuba}), 0);
    cisza->store(2);
    hub->setSilent(false);

    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
    QCOMPARE(Kontrolka<QLabel>(w, "LabelPowrot")->text(),
             QStringLiteral("Rejestrator uruchomił się ponownie i odpowiada pod adresem %1.").arg(ipNowy));
    QVERIFY(okna->teksty.isEmpty());

    hub->clearRequests();
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label106"));
    Kliknij(Kontrolka<TKafel>(w, "Imageczas"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWCZAS"));
    QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<QLabel>(w, "LabelCzasRejestratora")->text() != QStringLiteral("---"),
                             5000);
    QVERIFY(okna->teksty.isEmpty());
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestSiecLan test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_siec_lan.moc"
