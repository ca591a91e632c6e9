// The wizard's whole flows, round after round, against a simulated hub that spoils replies at random
// (dropping writes among them): find the hub over a pseudo-terminal, the sensor list, removal, pairing, the
// clock and the network record, with double-clicks, records the page cannot show in range and a hub swapped
// on the port. Every step's wait is bounded by the link's time-outs; the hub's request log must hold no write
// that the step's click did not ask for, each write carries what the operator asked (the sensor chosen, the
// record reviewed, the PC's time), and the hub's network record changes only through the operator's write.
// VELTRA_SOAK_SEED, VELTRA_SOAK_S and VELTRA_SOAK_P change the seed (printed), the length and the fault rate.
// Inside the private network of tests/netns/run-in-netns.sh (NETNS_PEER=1) the same flows run over the LAN,
// with two hosts that are not the hub: an impostor on the hub's network that answers every request first,
// with its own record, clock and sensors, and hides from discovery; and a reflector behind the other
// interface that sends every datagram back.
#include "czujniki_model.h"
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
#include "porty.h"
#include "stale.h"
#include "strona_czujniki.h"
#include "strona_odbioru.h"
#include "strona_parowania.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <random>

namespace {

constexpr uint16_t PIERWSZY_CZUJNIK = 4701;
constexpr int CZUJNIKI = 6;
constexpr int OPOZNIENIE_MS = 400;

// The soak's link settings, and the longest a retried command may take under them: three attempts, each
// the read constant, two milliseconds a byte of the largest reply, and the wrappers' pause; plus a margin
// for a sanitizer build on a loaded machine.
constexpr int STALA_MS = 150;
constexpr int KOMENDA_MS = 3 * (STALA_MS + 2 * 227 + 100) + 1000;
// The scan retry and the pairing tick of the wizard.
constexpr int SKAN_MS = 1000;
constexpr int TIK_MS = 2000;

using Rekord = std::array<uint8_t, 220>;
// Byte offsets in the hub's 220-byte network record.
constexpr int REK_IP = 0, REK_BRAMA = 4, REK_MASKA = 8, REK_DHCP = 83, REK_PAN = 154;
// The page's twelve octet edits are walked in the record's order: address, gateway, mask.
static_assert(REK_BRAMA == REK_IP + 4 && REK_MASKA == REK_IP + 8);

// Function and register of every command that changes the hub.
const QMap<QString, QString> ZAPISY = {
    {QStringLiteral("47 04"), QStringLiteral("clock write")},
    {QStringLiteral("47 30"), QStringLiteral("removal")},
    {QStringLiteral("4A 0A"), QStringLiteral("restart")},
    {QStringLiteral("47 F6"), QStringLiteral("search mode")},
    {QStringLiteral("47 FB"), QStringLiteral("search start")},
    {QStringLiteral("47 F9"), QStringLiteral("search end")},
    {QStringLiteral("4A 03"), QStringLiteral("network record write")},
};

const QString BRAK_LACZA = QStringLiteral("UWAGA! Brak komunkacji z centralką");
const QString ZMIENIONE = QStringLiteral("UWAGA! Ustawienia rejestratora zmieniły się od odczytu. Nic nie "
                                         "zostało zapisane. Wróć i odczytaj je ponownie.");

// The frame of a logged request; a datagram's envelope comes first.
hubsim::Bytes Ramka(const hubsim::LoggedRequest& r) {
    const size_t p = r.via == hubsim::Transport::Udp ? 4 : 0;
    return r.bytes.size() < p ? hubsim::Bytes() : hubsim::Bytes(r.bytes.begin() + p, r.bytes.end());
}

// Function and register of a frame.
QString Polecenie(const hubsim::Bytes& b) {
    return b.size() < 3 ? QString()
                        : QString::fromStdString(hubsim::toHex(hubsim::Bytes(b.begin() + 1, b.begin() + 3)));
}

QString Polecenie(const hubsim::LoggedRequest& r) {
    return Polecenie(Ramka(r));
}

hubsim::Sensor Czujnik(uint16_t nr) {
    hubsim::Sensor s;
    s.serial = nr;
    s.value = static_cast<int16_t>(200 + nr % 50);
    s.humidity = 45;
    s.ageMinutes = 2;
    return s;
}

// Answers every modal box as it appears: the question of a removal with `odpowiedz`, anything else with
// its only button. Notes the text of each.
} // namespace

class SoakKreatora : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void przeplywyZBledami();
    void cleanupTestCase();

  private:
    void Runda();
    void Znajdz();
    void ZnajdzPrzezLan();
    void ListaCzujnikow();
    void Usun();
    void Paruj();
    void Zegar();
    void Siec();
    void Przerwij();
    void Zamien();
    // The hub goes silent, or another takes its place, during an acceptance run: it ends with no verdict.
    void OdbiorBezRejestratora();
    // The hub on the port changes between the steps of a network write: another program writes it after the
    // page's read, or another hub answers from the copy's read or from the check right before the write.
    void ZmianaWTrakcieZapisu();
    // A double-click on `w` as the platform delivers it: the second half comes once the first has changed
    // the page (or after `limitMs`), stamped within the double-click interval.
    void PodwojneKlikniecie(QWidget* cel, int limitMs);
    // Content of a write the step allowed: the sensor asked for, the record reviewed, the PC's time.
    void SprawdzTresc(const QString& nazwa, const hubsim::Bytes& b);
    // The last box of this step said another hub answered: the wizard went back to the USB search.
    bool InnyWKroku() const {
        return okna->teksty.size() > pudelkaPrzedKrokiem && okna->teksty.last() == INNY_REJESTRATOR;
    }

    // Runs one operator action and waits, at most `limitMs`, until `koniec` holds and the wizard is idle;
    // then checks the writes the hub received meanwhile against `dozwolone`. `poczatekKroku` is the request
    // log's index where the step began.
    void Krok(const QString& nazwa, const QStringList& dozwolone, const std::function<void()>& akcja,
              const std::function<bool()>& koniec, int limitMs);
    bool Bezczynny() const {
        return !QApplication::overrideCursor() && w->Kontekst().ZleceniaWToku() == 0 &&
               !QApplication::activeModalWidget();
    }
    bool ZapisOd(size_t od, const QString& polecenie) const { return Ile(od, polecenie) > 0; }
    int Ile(size_t od, const QString& polecenie) const;
    int Bledy() const;
    // At most one command with its retries: a second click while it runs must not send it again.
    void SprawdzJedno(const QString& polecenie);
    void CzekajNaHub();
    void SprawdzListe();
    void SprawdzRekordSieci(const QString& nazwa);
    void Wpisz(TIntEdit* e, int wartosc) {
        e->selectAll();
        QTest::keyClicks(e, QString::number(wartosc));
    }

    QTemporaryDir katalog;
    QString sciezka;
    std::unique_ptr<hubsim::Hub> hub;
    std::unique_ptr<hubsim::PtyEndpoint> pty, cichy;
    // The LAN round: the hub, the impostor and the reflector.
    bool lan = false;
    std::unique_ptr<hubsim::Hub> oszust, lustro;
    std::unique_ptr<hubsim::UdpEndpoint> udp, udpOszusta, udpLustra;
    std::unique_ptr<TFkomunikacja> kom;
    std::unique_ptr<TFWizardNew> w;
    std::unique_ptr<TOdpowiadacz> okna;
    std::mt19937 los;
    uint32_t ziarno = 20261213;
    double pBledu = 0.2;
    int runda = 0;
    // The record the wizard last wrote with success; those the operator sent since, unconfirmed (any of them
    // may have landed with only its answer lost); and the one being written now.
    Rekord potwierdzony{};
    QList<Rekord> wyslane;
    std::optional<Rekord> wBiegu;
    size_t zapisySieci = 0;
    size_t poczatekKroku = 0;
    int bledyPrzedKrokiem = 0;
    std::optional<uint16_t> usuniety, dolaczony, doUsuniecia;
    qsizetype pudelkaPrzedKrokiem = 0;
    // The identity check lost every attempt to faults: the wizard is back at the USB search, the round ends.
    bool przerwanaRunda = false;
    int czasMyszy = 1000000;
    // Replies of the hub's earlier terminals, before a swap made a new one.
    int odpowiedziWczesniej = 0;
    QMap<QString, qint64> najdluzej;
    QMap<QString, int> wyniki;
};

void SoakKreatora::initTestCase() {
    if (qEnvironmentVariableIsSet("VELTRA_SOAK_SEED")) {
        ziarno = qEnvironmentVariable("VELTRA_SOAK_SEED").toUInt();
    }
    if (qEnvironmentVariableIsSet("VELTRA_SOAK_P")) {
        pBledu = qEnvironmentVariable("VELTRA_SOAK_P").toDouble();
    }
    qInfo("soak seed %u: faults no-reply, bad-crc, wrong-address, short-reply, delay %d ms, dropped write, "
          "each "
          "reply with p=%.2f",
          ziarno, OPOZNIENIE_MS, pBledu);
    los.seed(ziarno);
    QVERIFY(katalog.isValid());
    sciezka = katalog.filePath(QStringLiteral("hub0"));
    const QString cicha = katalog.filePath(QStringLiteral("port0"));
    hub = std::make_unique<hubsim::Hub>(NR_HUBA, 0x03340102, 1);
    for (int i = 0; i < CZUJNIKI; ++i) {
        hub->addSensor(Czujnik(static_cast<uint16_t>(PIERWSZY_CZUJNIK + i)));
    }
    // A record with something in every byte, so that a write that loses or moves any byte shows.
    for (uint8_t& b : potwierdzony) {
        b = static_cast<uint8_t>(los());
    }
    potwierdzony[REK_DHCP] = 0;
    potwierdzony[REK_PAN] = 7;
    hub->setNetRecord(potwierdzony);
    hub->setDelayFaultMs(std::chrono::milliseconds(OPOZNIENIE_MS));
    hub->setRandomFaults(pBledu, ziarno,
                         {hubsim::Fault::NoReply, hubsim::Fault::BadCrc, hubsim::Fault::WrongAddress,
                          hubsim::Fault::ShortReply, hubsim::Fault::Delay, hubsim::Fault::DroppedWrite});
    lan = qEnvironmentVariableIsSet("HUBSIM_NS_PEER");
    if (lan) {
        hubsim::UdpOptions o;
        o.netns = qEnvironmentVariable("HUBSIM_NS_HUB").toStdString();
        udp = std::make_unique<hubsim::UdpEndpoint>(*hub, o);
        oszust = std::make_unique<hubsim::Hub>(NR_HUBA, 0x03340102, 1);
        Rekord obcy{};
        obcy.fill(0x5A);
        oszust->setNetRecord(obcy);
        oszust->setClock({2001, 2, 3, 4, 5, 6});
        oszust->addSensor(Czujnik(999));
        o.netns = qEnvironmentVariable("HUBSIM_NS_PEER").toStdString();
        o.answerDiscovery = false;
        udpOszusta = std::make_unique<hubsim::UdpEndpoint>(*oszust, o);
        lustro = std::make_unique<hubsim::Hub>(1);
        o.netns = qEnvironmentVariable("HUBSIM_NS_DEAD").toStdString();
        o.reflect = true;
        udpLustra = std::make_unique<hubsim::UdpEndpoint>(*lustro, o);
    } else {
        cichy = std::make_unique<hubsim::PtyEndpoint>(nullptr, cicha.toStdString());
        pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), sciezka.toStdString());
        qputenv("VELTRA_PORTS", (cicha + QLatin1Char(':') + sciezka).toLocal8Bit());
        QVERIFY(PodajNazwyPortow().contains(sciezka));
    }
    kom = std::make_unique<TFkomunikacja>();
    kom->UDPTimeoutMs = STALA_MS;
    kom->CzasOdkrywaniaMs = 2 * OPOZNIENIE_MS;
    kom->timeoutStand = STALA_MS;
    kom->ReadInterval = 50;
    kom->LimitOdczytuMs = STALA_MS;
    kom->PauzaBleduMs = 5;
    kom->UstawParametry();
    okna = std::make_unique<TOdpowiadacz>();
    okna->Uzgodnij(QStringLiteral("Czy mimo to zapisać?"), QStringLiteral("Tak"));
}

void SoakKreatora::cleanupTestCase() {
    w.reset();
    okna.reset();
    kom.reset();
    pty.reset();
    cichy.reset();
    udp.reset();
    udpOszusta.reset();
    udpLustra.reset();
    hub.reset();
}

void SoakKreatora::przeplywyZBledami() {
    const int budzetMs = qEnvironmentVariableIsSet("VELTRA_SOAK_S")
                             ? qEnvironmentVariableIntValue("VELTRA_SOAK_S") * 1000
                             : 60000;
    QElapsedTimer zegar;
    zegar.start();
    do {
        ++runda;
        Runda();
        if (QTest::currentTestFailed()) {
            qInfo("failed in round %d; repeat with VELTRA_SOAK_SEED=%u", runda, ziarno);
            return;
        }
    } while (zegar.elapsed() < budzetMs);

    const size_t zadania = hub->requestCount();
    qInfo("soak: %d rounds in %.1f s, %zu requests, %d replies sent, %lld boxes shown, %d address questions",
          runda, zegar.elapsed() / 1000.0, zadania, pty ? odpowiedziWczesniej + pty->sent() : -1,
          static_cast<long long>(okna->teksty.size()), static_cast<int>(okna->uzgodnione.size()));
    if (lan) {
        // The two strangers were there all along: the impostor was asked, the reflector sent copies back.
        qInfo("  impostor asked %zu times, reflector sent back %zu datagrams", oszust->requestCount(),
              lustro->requestCount());
        QVERIFY(oszust->requestCount() > 0);
        QVERIFY(lustro->requestCount() > 0);
    }
    QMap<QString, int> polecenia;
    for (const hubsim::LoggedRequest& r : hub->requests()) {
        ++polecenia[Polecenie(r)];
    }
    for (auto i = polecenia.cbegin(); i != polecenia.cend(); ++i) {
        qInfo("  requests %s: %d", qPrintable(i.key()), i.value());
    }
    for (auto i = wyniki.cbegin(); i != wyniki.cend(); ++i) {
        qInfo("  %s: %d", qPrintable(i.key()), i.value());
    }
    for (auto i = najdluzej.cbegin(); i != najdluzej.cend(); ++i) {
        qInfo("  longest %s: %lld ms", qPrintable(i.key()), i.value());
    }
    // The faults did reach the wizard.
    const QMap<hubsim::Fault, const char*> nazwy = {{hubsim::Fault::NoReply, "no reply"},
                                                    {hubsim::Fault::BadCrc, "bad CRC"},
                                                    {hubsim::Fault::WrongAddress, "wrong address"},
                                                    {hubsim::Fault::ShortReply, "short reply"},
                                                    {hubsim::Fault::Delay, "delay"},
                                                    {hubsim::Fault::DroppedWrite, "dropped write"}};
    int bledy = 0;
    for (const auto& [f, ile] : hub->faultsApplied()) {
        qInfo("  fault %s: %d", nazwy.value(f, "other"), ile);
        bledy += ile;
    }
    QVERIFY(bledy > 0);
}

void SoakKreatora::Runda() {
    // The hub back to its starting sensors; this is the test's doing, not the wizard's.
    if (usuniety) {
        hub->addSensor(Czujnik(*usuniety));
        usuniety.reset();
    }
    if (dolaczony) {
        hub->removeSensor(*dolaczony);
        dolaczony.reset();
    }
    // Now and then the hub holds a record the page cannot show in range; this too is the test's doing.
    if (runda % 2 == 1) {
        potwierdzony[REK_PAN] = static_cast<uint8_t>(los() % 2 ? 0 : 17 + los() % 239);
        potwierdzony[REK_DHCP] = static_cast<uint8_t>(los() % 2 ? 2 : los() % 2);
        hub->setNetRecord(potwierdzony);
        wyslane.clear();
    }
    przerwanaRunda = false;
    w = std::make_unique<TFWizardNew>(*kom);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    Znajdz();
    std::array<std::function<void()>, 3> przeplywy = {[this] {
                                                          ListaCzujnikow();
                                                          if (!QTest::currentTestFailed()) {
                                                              Usun();
                                                          }
                                                          if (!QTest::currentTestFailed()) {
                                                              Paruj();
                                                          }
                                                      },
                                                      [this] { Zegar(); }, [this] { Siec(); }};
    std::shuffle(przeplywy.begin(), przeplywy.end(), los);
    for (const auto& p : przeplywy) {
        if (QTest::currentTestFailed() || przerwanaRunda) {
            break;
        }
        p();
    }
    if (QTest::currentTestFailed()) {
        return;
    }
    if (przerwanaRunda) {
        ++wyniki[QStringLiteral("identity lost to faults, back to the USB search")];
        Krok(
            QStringLiteral("close after a lost identity"), {}, [this] { w->close(); },
            [this] { return !w->isVisible(); }, KOMENDA_MS);
        w.reset();
        return;
    }
    // One round in six an acceptance run loses its hub; of the others, one in three the operator closes the
    // wizard while an exchange is on the wire, another one in three the cable goes to another hub before a
    // write.
    if (runda % 6 == 4) {
        OdbiorBezRejestratora();
        return;
    }
    if (runda % 3 == 0) {
        Przerwij();
        return;
    }
    // The LAN envelope carries the serial number, so there is no cable to move to another hub.
    if (runda % 3 == 2 && !lan) {
        Zamien();
        return;
    }
    if (runda % 3 == 1 && !lan) {
        ZmianaWTrakcieZapisu();
        return;
    }
    Krok(
        QStringLiteral("end of the wizard"), {},
        [this] {
            if (w->AktualnaStrona() == QLatin1String("EKRANKONCOWY")) {
                Kliknij(Kontrolka<TEtykietaLink>(w, "Label107"));
            } else {
                w->close();
            }
        },
        [this] { return !w->isVisible(); }, KOMENDA_MS);
    const size_t przed = hub->requestCount();
    w.reset();
    QCOMPARE(hub->requestCount(), przed);
}

void SoakKreatora::Przerwij() {
    if (w->AktualnaStrona() == QLatin1String("EKRANKONCOWY")) {
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label106"));
    }
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    const bool zegar = los() % 2 == 0;
    const size_t od = hub->requestCount();
    const QString czekaNa = zegar ? QStringLiteral("47 04") : QStringLiteral("46 31");
    Kliknij(zegar ? Kontrolka<TKafel>(w, "Imageczas") : Kontrolka<TKafel>(w, "Imageczujniki"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    if (zegar) {
        QVERIFY(QTest::qWaitFor(
            [this] { return Kontrolka<QLabel>(w, "LabelCzasRejestratora")->text() != QLatin1String("---"); },
            5 * KOMENDA_MS));
        Kliknij(Kontrolka<QPushButton>(w, "SpeedButton4"));
    }
    const qsizetype pudelka = okna->teksty.size();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return ZapisOd(od, czekaNa) ||
                   (okna->teksty.size() > pudelka && okna->teksty.last() == INNY_REJESTRATOR);
        },
        3 * KOMENDA_MS));
    w->close();
    w.reset();
    CzekajNaHub();
    // Nothing was written but the clock, not even by a job that was on its way when the wizard went.
    const auto log = hub->requests();
    for (size_t i = od; i < log.size(); ++i) {
        const QString p = Polecenie(log[i]);
        QVERIFY2(!ZAPISY.contains(p) || (zegar && p == czekaNa),
                 qPrintable(QStringLiteral("round %1: a %2 while the wizard was being closed")
                                .arg(runda)
                                .arg(ZAPISY.value(p))));
    }
    ++wyniki[zegar ? QStringLiteral("closed during a clock write")
                   : QStringLiteral("closed during a list pass")];
}

void SoakKreatora::Zamien() {
    if (w->AktualnaStrona() == QLatin1String("EKRANKONCOWY")) {
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label106"));
    }
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    hubsim::Hub inny(NR_HUBA + 1, 0x03340102, 1);
    inny.setClock({2021, 6, 1, 12, 0, 0});
    const auto rekordInnego = inny.netRecord();
    odpowiedziWczesniej += pty->sent();
    pty.reset();
    auto ptyInnego = std::make_unique<hubsim::PtyEndpoint>(&inny, sciezka.toStdString());
    const bool zegar = los() % 2 == 0;
    Kliknij(zegar ? Kontrolka<TKafel>(w, "Imageczas") : Kontrolka<TKafel>(w, "Imagesiec"));
    // Reads reach the other hub (its clock, its record); the write must not.
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    const QString cel = zegar ? QStringLiteral("USTAWCZAS") : QStringLiteral("USTAWSIECLOUD");
    QVERIFY(QTest::qWaitFor([&] { return w->AktualnaStrona() == cel && !QApplication::overrideCursor(); },
                            2 * KOMENDA_MS));
    const qsizetype pudelka = okna->teksty.size();
    Kliknij(zegar ? static_cast<QWidget*>(Kontrolka<QPushButton>(w, "SpeedButton4"))
                  : static_cast<QWidget*>(Kontrolka<TEtykietaLink>(w, "Label165")));
    QVERIFY(QTest::qWaitFor([&] { return okna->teksty.size() > pudelka; }, 2 * KOMENDA_MS));
    QCOMPARE(okna->teksty.last(), INNY_REJESTRATOR);
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("USB"), KOMENDA_MS);
    w->close();
    w.reset();
    for (const hubsim::LoggedRequest& r : inny.requests()) {
        QVERIFY2(!ZAPISY.contains(Polecenie(r)),
                 qPrintable(QStringLiteral("round %1: the other hub on the port received a %2")
                                .arg(runda)
                                .arg(ZAPISY.value(Polecenie(r)))));
    }
    QVERIFY(inny.netRecord() == rekordInnego);
    QVERIFY(std::abs(inny.clockOffset().count()) > 86400);
    ptyInnego.reset();
    pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), sciezka.toStdString());
    ++wyniki[zegar ? QStringLiteral("hub swapped before a clock write")
                   : QStringLiteral("hub swapped before a network write")];
}

void SoakKreatora::OdbiorBezRejestratora() {
    if (w->AktualnaStrona() == QLatin1String("EKRANKONCOWY")) {
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label106"));
    }
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    // Over the LAN the envelope names the hub: another one never answers in its place, so it goes silent.
    const bool cisza = lan || los() % 2 == 0;
    w->Kontekst().Otworz(TStrona::ODBIOR);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("ODBIOR"));
    auto* strona = w->Strona<TStronaOdbioru>(TStrona::ODBIOR);
    constexpr int CZAS_S = 8;
    Kontrolka<QSpinBox>(w, "CzasOdbioru")->setValue(CZAS_S);
    const size_t od = hub->requestCount();
    Kliknij(Kontrolka<QPushButton>(w, "RozpocznijOdbior"));
    QVERIFY(strona->Trwa());
    // The hub changes once the run reads its sensors (or it ended before, its identity lost to faults).
    QVERIFY(QTest::qWaitFor([&] { return ZapisOd(od, QStringLiteral("46 30")) || !strona->Trwa(); },
                            3 * KOMENDA_MS));
    if (cisza) {
        hub->setSilent(true);
    } else {
        hub->setSerial(NR_HUBA + 1);
    }
    QElapsedTimer odZmiany;
    odZmiany.start();
    // A silent hub shows at the next read; another one at the latest in the check at the end of the run.
    QVERIFY2(QTest::qWaitFor([&] { return !strona->Trwa(); }, CZAS_S * 1000 + (CZUJNIKI + 3) * KOMENDA_MS),
             qPrintable(QStringLiteral("round %1: the acceptance run went on without its hub").arg(runda)));
    const QString nazwa =
        cisza ? QStringLiteral("acceptance run, hub silent") : QStringLiteral("acceptance run, hub swapped");
    najdluzej[nazwa] = std::max(najdluzej.value(nazwa), odZmiany.elapsed());
    const QString stan = Kontrolka<QLabel>(w, "LabelStanOdbioru")->text();
    hub->setSilent(false);
    hub->setSerial(NR_HUBA);
    QVERIFY2(
        Kontrolka<QTableWidget>(w, "TabelaOdbioru")->rowCount() == 0 &&
            !w->Kontekst().Wizyta().odbior.has_value(),
        qPrintable(QStringLiteral("round %1: a verdict (%2) over a hub that %3")
                       .arg(runda)
                       .arg(stan, cisza ? QStringLiteral("went silent") : QStringLiteral("was swapped"))));
    // A silent hub cannot name another serial; a swapped one may have lost its answers to faults.
    const QStringList dozwolone = cisza ? QStringList{QStringLiteral("Przerwano: brak komunikacji"),
                                                      QStringLiteral("Brak komunikacji z rejestratorem")}
                                        : QStringList{QStringLiteral("Przerwano: inny rejestrator"),
                                                      QStringLiteral("Przerwano: brak komunikacji"),
                                                      QStringLiteral("Brak komunikacji z rejestratorem")};
    QVERIFY2(dozwolone.contains(stan), qPrintable(QStringLiteral("round %1: %2").arg(runda).arg(stan)));
    ++wyniki[nazwa + QStringLiteral(": ") + stan];
    w->close();
    w.reset();
    CzekajNaHub();
}

void SoakKreatora::ZmianaWTrakcieZapisu() {
    if (w->AktualnaStrona() == QLatin1String("EKRANKONCOWY")) {
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label106"));
    }
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    // A hub that answers as the chosen one, without faults, so that each change lands where it is meant.
    hubsim::Hub ten(NR_HUBA, 0x03340102, 1);
    Rekord rekord{};
    for (uint8_t& b : rekord) {
        b = static_cast<uint8_t>(los());
    }
    rekord[REK_DHCP] = 1;
    rekord[REK_PAN] = 5;
    ten.setNetRecord(rekord);
    Rekord obcy{};
    obcy.fill(0x3C);
    odpowiedziWczesniej += pty->sent();
    pty.reset();
    auto ptyTego = std::make_unique<hubsim::PtyEndpoint>(&ten, sciezka.toStdString());
    Kliknij(Kontrolka<TKafel>(w, "Imagesiec"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return w->AktualnaStrona() == QLatin1String("USTAWSIECLOUD") && !QApplication::overrideCursor();
        },
        2 * KOMENDA_MS));
    const int jak = static_cast<int>(los() % 3);
    const QStringList nazwy = {QStringLiteral("record changed by another program before the write"),
                               QStringLiteral("hub swapped at the copy's read"),
                               QStringLiteral("hub swapped right before the write")};
    Rekord poZmianie = rekord;
    std::atomic<size_t> podmiana{0};
    const size_t przedKlik = ten.requestCount();
    if (jak == 0) {
        poZmianie[REK_PAN] = 9;
        ten.setNetRecord(poZmianie);
    } else {
        // The first request of the kind after the click meets the other hub; it goes unanswered at the copy's
        // read, so that the retry is the other hub's answer.
        const QString przy = jak == 1 ? QStringLiteral("4A 02") : QStringLiteral("4A AB");
        const int ktore = jak == 1 ? 1 : 2;
        auto licznik = std::make_shared<int>(0);
        hubsim::Hub* h = &ten;
        ten.setRequestObserver([=, &podmiana](const hubsim::LoggedRequest& r) {
            if (Polecenie(r) != przy || ++*licznik != ktore) {
                return;
            }
            if (jak == 1) {
                h->injectOnce(hubsim::Fault::NoReply);
            }
            h->setSerial(NR_HUBA + 1);
            h->setNetRecord(obcy);
            podmiana = h->requestCount() - 1;
        });
        poZmianie = obcy;
    }
    const qsizetype pudelka = okna->teksty.size();
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label165"));
    QVERIFY(QTest::qWaitFor([&] { return okna->teksty.size() > pudelka; }, 4 * KOMENDA_MS));
    ten.setRequestObserver(nullptr);
    QCOMPARE(okna->teksty.last(), jak == 2 ? INNY_REJESTRATOR : ZMIENIONE);
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(),
                              jak == 2 ? QStringLiteral("USB") : QStringLiteral("USTAWSIECLOUD"), KOMENDA_MS);
    // Nothing reached the hub after the click but reads and identity requests.
    const auto log = ten.requests();
    for (size_t i = przedKlik; i < log.size(); ++i) {
        QVERIFY2(!ZAPISY.contains(Polecenie(log[i])),
                 qPrintable(QStringLiteral("round %1, %2: the hub received a %3")
                                .arg(runda)
                                .arg(nazwy[jak], ZAPISY.value(Polecenie(log[i])))));
    }
    QVERIFY(ten.netWrites().empty());
    QVERIFY(ten.netRecord() == poZmianie);
    if (jak > 0) {
        QVERIFY(podmiana > przedKlik);
    }
    w->close();
    w.reset();
    ptyTego.reset();
    pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), sciezka.toStdString());
    ++wyniki[nazwy[jak]];
}

void SoakKreatora::Krok(const QString& nazwa, const QStringList& dozwolone,
                        const std::function<void()>& akcja, const std::function<bool()>& koniec,
                        int limitMs) {
    const size_t od = poczatekKroku = hub->requestCount();
    bledyPrzedKrokiem = Bledy();
    pudelkaPrzedKrokiem = okna->teksty.size();
    QElapsedTimer zegar;
    zegar.start();
    akcja();
    const bool zdazyl = QTest::qWaitFor([&] { return (koniec() || InnyWKroku()) && Bezczynny(); }, limitMs);
    const qint64 ms = zegar.elapsed();
    najdluzej[nazwa] = std::max(najdluzej.value(nazwa), ms);
    if (zdazyl) {
        CzekajNaHub();
    }
    if (!zdazyl) {
        QFAIL(qPrintable(
            QStringLiteral("round %1, %2: not done within %3 ms (page %4, jobs %5, busy cursor %6)")
                .arg(runda)
                .arg(nazwa)
                .arg(limitMs)
                .arg(w->AktualnaStrona())
                .arg(w->Kontekst().ZleceniaWToku())
                .arg(QApplication::overrideCursor() != nullptr)));
    }
    const auto log = hub->requests();
    for (size_t i = od; i < log.size(); ++i) {
        const QString p = Polecenie(log[i]);
        if (ZAPISY.contains(p) && !dozwolone.contains(p)) {
            QFAIL(qPrintable(
                QStringLiteral("round %1, %2: the hub received a %3 (%4) that the operator did not ask for")
                    .arg(runda)
                    .arg(nazwa, ZAPISY.value(p), QString::fromStdString(hubsim::toHex(log[i].bytes)))));
        }
        SprawdzTresc(nazwa, Ramka(log[i]));
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    SprawdzRekordSieci(nazwa);
    if (InnyWKroku()) {
        // Only when every identity attempt was spoiled; the wizard is back at the USB search.
        QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("USB"), KOMENDA_MS);
        przerwanaRunda = true;
    }
}

void SoakKreatora::SprawdzTresc(const QString& nazwa, const hubsim::Bytes& b) {
    const QString p = Polecenie(b);
    const auto blad = [&](const QString& co) {
        QFAIL(qPrintable(QStringLiteral("round %1, %2: %3 (%4)")
                             .arg(runda)
                             .arg(nazwa, co, QString::fromStdString(hubsim::toHex(b)))));
    };
    if (p == QLatin1String("47 30")) {
        const uint16_t nr = static_cast<uint16_t>(b[5] << 8 | b[6]);
        if (!doUsuniecia || nr != *doUsuniecia) {
            blad(QStringLiteral("a removal of another sensor than the one asked"));
        }
    } else if (p == QLatin1String("4A 03")) {
        if (!wBiegu || !std::equal(wBiegu->begin(), wBiegu->end(), b.begin() + 5)) {
            blad(QStringLiteral("a network record write with other bytes than the ones reviewed"));
        }
    } else if (p == QLatin1String("47 04")) {
        const QDateTime wyslany(QDate(2000 + b[5], b[6], b[7]), QTime(b[8], b[9], b[10]));
        if (!wyslany.isValid() || std::abs(wyslany.secsTo(QDateTime::currentDateTime())) > 10) {
            blad(QStringLiteral("a clock write that is not the PC's time"));
        }
    } else if (p == QLatin1String("47 F6") && b[5] > 1) {
        blad(QStringLiteral("a search mode other than 0 or 1"));
    }
}

void SoakKreatora::PodwojneKlikniecie(QWidget* cel, int limitMs) {
    // Delivered by position, so the control must be on the page shown.
    QVERIFY(cel->isVisible());
    QWindow* okno = w->windowHandle();
    const QPointF punkt = cel->mapTo(w.get(), QPointF(cel->rect().center()));
    const QPointF globalny = okno->mapToGlobal(punkt);
    czasMyszy += 10000;
    const auto mysz = [&](QEvent::Type typ, int czas) {
        qt_handleMouseEvent(okno, punkt, globalny,
                            typ == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton,
                            Qt::LeftButton, typ, Qt::NoModifier, czas);
        QCoreApplication::processEvents();
    };
    const QString strona = w->AktualnaStrona();
    mysz(QEvent::MouseButtonPress, czasMyszy);
    mysz(QEvent::MouseButtonRelease, czasMyszy + 20);
    // The second half comes when the first has changed the page, or when it has not within the limit.
    const bool zmieniona = QTest::qWaitFor(
        [&] { return w->AktualnaStrona() != strona || okna->teksty.size() > pudelkaPrzedKrokiem; }, limitMs);
    ++wyniki[zmieniona ? QStringLiteral("double-click, page changed between its halves")
                       : QStringLiteral("double-click on one page")];
    mysz(QEvent::MouseButtonPress, czasMyszy + 40);
    mysz(QEvent::MouseButtonRelease, czasMyszy + 60);
}

// The hub takes one request at a time and a delayed reply holds the next request back, so a request sent
// before the wizard went idle can reach the log up to one delay later; a quiet spell longer than that
// means the log has caught up.
void SoakKreatora::CzekajNaHub() {
    size_t n = hub->requestCount();
    QElapsedTimer cisza;
    cisza.start();
    const bool cicho = QTest::qWaitFor(
        [&] {
            if (hub->requestCount() != n) {
                n = hub->requestCount();
                cisza.restart();
            }
            return cisza.elapsed() > OPOZNIENIE_MS + 100;
        },
        TIK_MS * 10);
    QVERIFY2(cicho, "the hub never fell quiet");
}

int SoakKreatora::Ile(size_t od, const QString& polecenie) const {
    const auto log = hub->requests();
    int ile = 0;
    for (size_t i = od; i < log.size(); ++i) {
        ile += Polecenie(log[i]) == polecenie ? 1 : 0;
    }
    return ile;
}

int SoakKreatora::Bledy() const {
    int suma = 0;
    for (const auto& [f, ile] : hub->faultsApplied()) {
        suma += ile;
    }
    return suma;
}

void SoakKreatora::SprawdzJedno(const QString& polecenie) {
    // Each spoiled reply in the step may have cost one retry.
    const int ile = Ile(poczatekKroku, polecenie);
    QVERIFY2(ile <= std::min(3, 1 + Bledy() - bledyPrzedKrokiem),
             qPrintable(QStringLiteral("round %1: %2 sent %3 times after %4 spoiled replies")
                            .arg(runda)
                            .arg(ZAPISY.value(polecenie, polecenie))
                            .arg(ile)
                            .arg(Bledy() - bledyPrzedKrokiem)));
}

void SoakKreatora::SprawdzRekordSieci(const QString& nazwa) {
    const Rekord teraz = hub->netRecord();
    const bool znany = teraz == potwierdzony || wyslane.contains(teraz);
    QVERIFY2(znany, qPrintable(QStringLiteral(
                                   "round %1, %2: the hub's network record changed without the operator's "
                                   "write")
                                   .arg(runda)
                                   .arg(nazwa)));
    // Every record that reached the hub is the one the operator asked for, byte for byte.
    const auto zapisy = hub->netWrites();
    for (size_t i = zapisySieci; i < zapisy.size(); ++i) {
        QVERIFY2(
            wBiegu && zapisy[i] == *wBiegu,
            qPrintable(QStringLiteral("round %1, %2: a network record write carried other bytes than the "
                                      "operator's")
                           .arg(runda)
                           .arg(nazwa)));
    }
    zapisySieci = zapisy.size();
}

void SoakKreatora::Znajdz() {
    Krok(
        QStringLiteral("start page"), {}, [this] { Kliknij(Kontrolka<TEtykietaLink>(w, "Label5")); },
        [this] { return w->AktualnaStrona() == QLatin1String("PLUS_PODLACZENIA"); }, KOMENDA_MS);
    if (QTest::currentTestFailed()) {
        return;
    }
    if (lan) {
        ZnajdzPrzezLan();
        return;
    }
    // Every scan probes both ports at once and is retried a second later; a scan misses the hub only when
    // all three probes of it fail.
    Krok(
        QStringLiteral("find the hub over USB"), {},
        [this] { Kliknij(Kontrolka<TEtykietaLink>(w, "Label11")); },
        [this] {
            return Kontrolka<QLabel>(w, "LabelStatusUSB")
                ->text()
                .startsWith(QStringLiteral("połączono z urządzeniem"));
        },
        6 * (KOMENDA_MS + SKAN_MS));
    if (QTest::currentTestFailed()) {
        return;
    }
    Kliknij(Kontrolka<TEtykietaLink>(w, "btnDalejUSB"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QCOMPARE(w->Kontekst().Hub().nr_seryjny, static_cast<int32_t>(NR_HUBA));
    QCOMPARE(w->Kontekst().Hub().t.port, IndeksPortu(sciezka));
    QCOMPARE(w->Kontekst().Hub().adresRS, 1);
}

// A discovery misses the hub only when its reply is lost; the page then retries a second later.
void SoakKreatora::ZnajdzPrzezLan() {
    Kliknij(Kontrolka<TKafel>(w, "Image4"));
    Krok(
        QStringLiteral("find the hub over LAN"), {},
        [this] { Kliknij(Kontrolka<TEtykietaLink>(w, "Label11")); },
        [this] {
            return Kontrolka<QLabel>(w, "LabelStatusLAN")
                ->text()
                .startsWith(QStringLiteral("połączono z urządzeniem"));
        },
        10 * (2 * OPOZNIENIE_MS + SKAN_MS) + KOMENDA_MS);
    if (QTest::currentTestFailed()) {
        return;
    }
    // The impostor hides from discovery, so the hub is the one row, at the hub's own address.
    QCOMPARE(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->rowCount(), 1);
    QCOMPARE(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->item(0, 4)->text(),
             qEnvironmentVariable("HUBSIM_HUB_IP"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "btnDalejLAN"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QCOMPARE(w->Kontekst().Hub().nr_seryjny, static_cast<int32_t>(NR_HUBA));
    QVERIFY(w->Kontekst().Hub().t.PrzezSiec());
    QCOMPARE(w->Kontekst().Hub().t.predkosc, static_cast<int32_t>(NR_HUBA));
}

// A successful pass lists the hub's sensors in slot order, each once; a sensor whose every read failed is
// missing, but the last one is always there, since its answer is what made the pass count as done.
void SoakKreatora::SprawdzListe() {
    QList<int32_t> wHubie;
    for (uint16_t nr : hub->radioSlots()) {
        if (nr != 0 && nr != 0xFFFF && !wHubie.contains(nr)) {
            wHubie << nr;
        }
    }
    QList<int32_t> naLiscie;
    for (int r = 0; r < Kontrolka<TMemCzujniki>(w, "memczujniki")->rowCount(); ++r) {
        naLiscie << Kontrolka<TMemCzujniki>(w, "memczujniki")->Wiersz(r).nr_seryjny;
    }
    qsizetype j = 0;
    for (int32_t nr : naLiscie) {
        while (j < wHubie.size() && wHubie[j] != nr) {
            ++j;
        }
        QVERIFY2(j < wHubie.size(),
                 qPrintable(QStringLiteral("round %1: sensor %2 listed out of the hub's order or twice")
                                .arg(runda)
                                .arg(nr)));
        ++j;
    }
    if (!wHubie.isEmpty()) {
        QVERIFY(!naLiscie.isEmpty());
        QCOMPARE(naLiscie.last(), wHubie.last());
    }
    wyniki[QStringLiteral("sensors left off a list after failed reads")] +=
        int(wHubie.size() - naLiscie.size());
}

void SoakKreatora::ListaCzujnikow() {
    // The operator starts from the function page, as a flow that ended on the closing page goes back to it.
    if (w->AktualnaStrona() == QLatin1String("EKRANKONCOWY")) {
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label106"));
    }
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    Kliknij(Kontrolka<TKafel>(w, "Imageczujniki"));
    // Once the pass is on the wire the operator may press "Odśwież", or leave the page and come back.
    const int niecierpliwy = static_cast<int>(los() % 3);
    const QStringList nazwy = {QStringLiteral("sensor list"),
                               QStringLiteral("sensor list, Odśwież during the pass"),
                               QStringLiteral("sensor list, left and opened again during the pass")};
    // The pass repeats until one succeeds; three passes of every command's worst case bound it, twice over
    // when the first pass is superseded.
    Krok(
        nazwy[niecierpliwy], {},
        [this, niecierpliwy] {
            const size_t od = hub->requestCount();
            Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
            if (niecierpliwy == 0 ||
                !QTest::qWaitFor([&] { return ZapisOd(od, QStringLiteral("46 31")); }, KOMENDA_MS)) {
                return;
            }
            if (niecierpliwy == 1) {
                Kliknij(Kontrolka<QPushButton>(w, "SpeedButton3"));
            } else {
                Kliknij(Kontrolka<TEtykietaLink>(w, "LabelwsteczCzujniki"));
                Kliknij(Kontrolka<TKafel>(w, "Imageczujniki"));
                Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
            }
        },
        [this] {
            return w->AktualnaStrona() == QLatin1String("EKRANCZUJNIKI") &&
                   !w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe();
        },
        6 * (CZUJNIKI + 2) * KOMENDA_MS);
    if (!QTest::currentTestFailed()) {
        SprawdzListe();
    }
}

void SoakKreatora::Usun() {
    const int wiersze = Kontrolka<TMemCzujniki>(w, "memczujniki")->rowCount();
    QVERIFY(wiersze > 0);
    const int r = static_cast<int>(los() % static_cast<uint32_t>(wiersze));
    const auto nr = static_cast<uint16_t>(Kontrolka<TMemCzujniki>(w, "memczujniki")->Wiersz(r).nr_seryjny);
    const bool tak = los() % 2 == 0;
    // The view shows the model through its sorting layer: the row is picked there, as a click picks it.
    auto* widok = Kontrolka<QTableView>(w, "JvDBGrid2");
    const auto* sortowanie = qobject_cast<const QSortFilterProxyModel*>(widok->model());
    QVERIFY(sortowanie);
    widok->setCurrentIndex(sortowanie->mapFromSource(Kontrolka<TMemCzujniki>(w, "memczujniki")->index(r, 0)));
    doUsuniecia = nr;
    okna->odpowiedz = tak ? QStringLiteral("Tak") : QStringLiteral("Nie");
    const int pytania = okna->pytania;
    const qsizetype pudelka = okna->teksty.size();
    Krok(
        tak ? QStringLiteral("remove a sensor, answered Tak")
            : QStringLiteral("remove a sensor, answered Nie"),
        tak ? QStringList{QStringLiteral("47 30")} : QStringList{},
        [this] { Kliknij(Kontrolka<QPushButton>(w, "SpeedButton1")); },
        [this, pytania] {
            return okna->pytania > pytania &&
                   !w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe();
        },
        3 * KOMENDA_MS + 3 * (CZUJNIKI + 2) * KOMENDA_MS);
    doUsuniecia.reset();
    if (QTest::currentTestFailed() || przerwanaRunda) {
        return;
    }
    const bool wPamieci = hub->sensor(nr).has_value();
    if (!tak) {
        QVERIFY(wPamieci);
        QVERIFY(!ZapisOd(poczatekKroku, QStringLiteral("47 30")));
        ++wyniki[QStringLiteral("removal declined")];
        return;
    }
    QVERIFY(okna->teksty.size() > pudelka + 1);
    // Every attempt of the identity check was spoiled: the lost link, nothing sent, the wizard on the list.
    if (!ZapisOd(poczatekKroku, QStringLiteral("47 30")) && okna->teksty.last() == BRAK_LACZA) {
        QVERIFY(wPamieci);
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
        ++wyniki[QStringLiteral("removal: identity lost to faults, nothing sent")];
        return;
    }
    if (!ZapisOd(poczatekKroku, QStringLiteral("47 30"))) {
        QFAIL("a removal answered Tak sent nothing, yet the identity answered");
    }
    const QString wynik = okna->teksty.last();
    if (!wPamieci) {
        usuniety = nr;
    }
    if (wynik == QStringLiteral("Czujnik został usunięty")) {
        // Reported removed: it is gone from the hub and from the list that was read again.
        QVERIFY(!wPamieci);
        SprawdzListe();
        ++wyniki[QStringLiteral("removal confirmed")];
    } else {
        QCOMPARE(wynik, QStringLiteral("UWAGA! Brak komunkacji z centralką"));
        ++wyniki[QStringLiteral("removal not confirmed")];
    }
}

void SoakKreatora::Paruj() {
    const auto nowy = static_cast<uint16_t>(6000 + runda);
    hub->queueJoining(Czujnik(nowy), 2);
    Krok(
        QStringLiteral("Dodaj czujniki"), {QStringLiteral("47 F9"), QStringLiteral("47 F6")},
        [this] { Kliknij(Kontrolka<QPushButton>(w, "SpeedButton2")); },
        [this] { return w->AktualnaStrona() == QLatin1String("WLACZCZUJNIKI"); }, 2 * KOMENDA_MS);
    if (QTest::currentTestFailed() || przerwanaRunda) {
        return;
    }
    if ((los() % 2 == 0) != Kontrolka<QCheckBox>(w, "CheckBoxCzujnikiWS")->isChecked()) {
        Kliknij(Kontrolka<QCheckBox>(w, "CheckBoxCzujnikiWS"));
    }
    Krok(
        QStringLiteral("start the search"), {QStringLiteral("47 F6"), QStringLiteral("47 FB")},
        [this] { Kliknij(Kontrolka<TEtykietaLink>(w, "Label31")); },
        [this] { return w->AktualnaStrona() == QLatin1String("DODAJCZUJNIKI"); }, 3 * KOMENDA_MS);
    if (QTest::currentTestFailed() || przerwanaRunda) {
        return;
    }
    // A hub that missed every attempt to start the search lets no sensor join; the ticks go on regardless.
    const bool szuka = hub->searching();
    // It joins at the search's second memory read; a tick reads the memory and the new sensor, each with
    // its retries, and a tick that fails is made up by the next, so six ticks leave room for four failures.
    Krok(
        QStringLiteral("search ticks"), {}, [] {},
        [this, szuka, nowy] {
            return !szuka ||
                   (w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->Znalezione().contains(nowy) &&
                    !w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->TrwaTakt());
        },
        6 * (TIK_MS + 3 * KOMENDA_MS));
    if (QTest::currentTestFailed()) {
        return;
    }
    if (hub->sensor(nowy)) {
        dolaczony = nowy;
    }
    if (Kontrolka<TEtykietaLink>(w, "LabelDalejSzukaj")->tag() != 1) {
        ++wyniki[QStringLiteral("search not started")];
        Krok(
            QStringLiteral("Wstecz from the search"), {QStringLiteral("47 F9"), QStringLiteral("47 F6")},
            [this] { Kliknij(Kontrolka<TEtykietaLink>(w, "Label36")); },
            [this] { return w->AktualnaStrona() == QLatin1String("WLACZCZUJNIKI"); },
            2 * KOMENDA_MS + TIK_MS + (CZUJNIKI + 3) * KOMENDA_MS);
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label30"));
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
        return;
    }
    ++wyniki[QStringLiteral("sensor paired")];
    Krok(
        QStringLiteral("end the search, restart, list"),
        {QStringLiteral("47 F9"), QStringLiteral("47 F6"), QStringLiteral("4A 0A")},
        [this] { Kliknij(Kontrolka<TEtykietaLink>(w, "LabelDalejSzukaj")); },
        [this] {
            return w->AktualnaStrona() == QLatin1String("EKRANCZUJNIKI") &&
                   !w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe();
        },
        4 * KOMENDA_MS + TIK_MS + 3 * (CZUJNIKI + 4) * KOMENDA_MS);
    if (QTest::currentTestFailed() || przerwanaRunda) {
        return;
    }
    QVERIFY(ZapisOd(poczatekKroku, QStringLiteral("4A 0A")));
    SprawdzListe();
    Kliknij(Kontrolka<TEtykietaLink>(w, "LabelwsteczCzujniki"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
}

void SoakKreatora::Zegar() {
    // The operator starts from the function page, as a flow that ended on the closing page goes back to it.
    if (w->AktualnaStrona() == QLatin1String("EKRANKONCOWY")) {
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label106"));
    }
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    hub->setClock({2021, 6, 1, 12, 0, 0});
    Kliknij(Kontrolka<TKafel>(w, "Imageczas"));
    // The page reads the clock every 300 ms until a read succeeds.
    Krok(
        QStringLiteral("clock read"), {},
        [this] {
            if (los() % 3 == 0) {
                PodwojneKlikniecie(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"), KOMENDA_MS);
            } else {
                Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
            }
        },
        [this] {
            return w->AktualnaStrona() == QLatin1String("USTAWCZAS") &&
                   Kontrolka<QLabel>(w, "LabelCzasRejestratora")->text() != QLatin1String("---");
        },
        5 * KOMENDA_MS);
    if (QTest::currentTestFailed()) {
        return;
    }
    const qsizetype pudelka = okna->teksty.size();
    Krok(
        QStringLiteral("clock write"), {QStringLiteral("47 04")},
        [this, dwa = los() % 2 == 0] {
            Kliknij(Kontrolka<QPushButton>(w, "SpeedButton4"));
            if (dwa) {
                Kliknij(Kontrolka<QPushButton>(w, "SpeedButton4"));
            }
        },
        [this] { return Kontrolka<QLabel>(w, "LabelCzekajCzas")->isHidden(); }, 3 * KOMENDA_MS);
    if (QTest::currentTestFailed() || przerwanaRunda) {
        return;
    }
    if (!ZapisOd(poczatekKroku, QStringLiteral("47 04")) && okna->teksty.size() > pudelka &&
        okna->teksty.last() == QStringLiteral("Brak komunikacji z rejestratorem")) {
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWCZAS"));
        ++wyniki[QStringLiteral("clock write: identity lost to faults, nothing sent")];
        Kliknij(Kontrolka<TEtykietaLink>(w, "LabelwsteczCzas"));
        return;
    }
    QVERIFY(ZapisOd(poczatekKroku, QStringLiteral("47 04")));
    SprawdzJedno(QStringLiteral("47 04"));
    if (okna->teksty.size() == pudelka) {
        QVERIFY2(std::abs(hub->clockOffset().count()) <= 2,
                 qPrintable(QStringLiteral("the hub's clock is %1 s off after a confirmed write")
                                .arg(hub->clockOffset().count())));
        ++wyniki[QStringLiteral("clock write confirmed")];
    } else {
        QCOMPARE(okna->teksty.last(), QStringLiteral("Brak komunikacji z rejestratorem"));
        ++wyniki[QStringLiteral("clock write not confirmed")];
    }
    Kliknij(Kontrolka<TEtykietaLink>(w, "LabelwsteczCzas"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
}

void SoakKreatora::Siec() {
    // The operator starts from the function page, as a flow that ended on the closing page goes back to it.
    if (w->AktualnaStrona() == QLatin1String("EKRANKONCOWY")) {
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label106"));
    }
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    Kliknij(Kontrolka<TKafel>(w, "Imagesiec"));
    // A failed read leaves the function page with a box; the operator tries again.
    for (int proba = 0; proba < 5 && w->AktualnaStrona() != QLatin1String("USTAWSIECLOUD"); ++proba) {
        const qsizetype pudelka = okna->teksty.size();
        Krok(
            QStringLiteral("network record read"), {},
            [this, jak = los() % 3] {
                if (jak == 2) {
                    // The second half lands on the network page's "Dalej >", in the same place.
                    PodwojneKlikniecie(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"), 2 * KOMENDA_MS);
                    return;
                }
                Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
                if (jak == 1) {
                    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
                }
            },
            [this, pudelka] {
                return w->AktualnaStrona() == QLatin1String("USTAWSIECLOUD") || okna->teksty.size() > pudelka;
            },
            2 * KOMENDA_MS);
        if (QTest::currentTestFailed()) {
            return;
        }
        SprawdzJedno(QStringLiteral("4A 02"));
    }
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
    const Rekord odczytany = hub->netRecord();
    const std::array<TIntEdit*, 12> adresy = {
        Kontrolka<TIntEdit>(w, "IntEdit3"),  Kontrolka<TIntEdit>(w, "IntEdit5"),
        Kontrolka<TIntEdit>(w, "IntEdit18"), Kontrolka<TIntEdit>(w, "IntEdit19"),
        Kontrolka<TIntEdit>(w, "IntEdit24"), Kontrolka<TIntEdit>(w, "IntEdit25"),
        Kontrolka<TIntEdit>(w, "IntEdit26"), Kontrolka<TIntEdit>(w, "IntEdit27"),
        Kontrolka<TIntEdit>(w, "IntEdit20"), Kontrolka<TIntEdit>(w, "IntEdit21"),
        Kontrolka<TIntEdit>(w, "IntEdit22"), Kontrolka<TIntEdit>(w, "IntEdit23")};
    // The page shows the hub's record: address, gateway and mask rows in the record's order above.
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(adresy[i]->wartosc(), static_cast<int>(odczytany[REK_IP + i]));
    }
    QCOMPARE(Kontrolka<QRadioButton>(w, "RadioButton1")->isChecked(), odczytany[REK_DHCP] == 1);
    QCOMPARE(Kontrolka<QRadioButton>(w, "RadioButton2")->isChecked(), odczytany[REK_DHCP] == 0);
    // Shown as read, also outside 1..16.
    QCOMPARE(Kontrolka<TIntEdit>(w, "IntEditPanId")->text(), QString::number(odczytany[REK_PAN]));

    const qsizetype przedSprawdzeniem = okna->teksty.size();
    Krok(
        QStringLiteral("check the network"), {},
        [this] { Kliknij(Kontrolka<QPushButton>(w, "SpeedButton5")); },
        [this, przedSprawdzeniem] { return okna->teksty.size() > przedSprawdzeniem; }, 2 * KOMENDA_MS);
    if (QTest::currentTestFailed()) {
        return;
    }

    // The operator may leave the mode and the PAN ID as they are: they go back as read.
    Rekord oczekiwany = odczytany;
    const int tryb = static_cast<int>(los() % 3);
    const bool dhcp = tryb == 1 || (tryb == 2 && odczytany[REK_DHCP] == 1);
    if (tryb < 2) {
        Kliknij(dhcp ? Kontrolka<QRadioButton>(w, "RadioButton1")
                     : Kontrolka<QRadioButton>(w, "RadioButton2"));
        oczekiwany[REK_DHCP] = dhcp ? 1 : 0;
    }
    if (!dhcp && Kontrolka<QGroupBox>(w, "GroupBox2")->isEnabled()) {
        for (int i = 0; i < 12; ++i) {
            const int v = static_cast<int>(los() % 256);
            Wpisz(adresy[i], v);
            oczekiwany[REK_IP + i] = static_cast<uint8_t>(v);
        }
    }
    if (los() % 2 == 0) {
        const int pan = 1 + static_cast<int>(los() % 16);
        Wpisz(Kontrolka<TIntEdit>(w, "IntEditPanId"), pan);
        oczekiwany[REK_PAN] = static_cast<uint8_t>(pan);
    }
    wBiegu = oczekiwany;
    wyslane << oczekiwany;

    const qsizetype pudelka = okna->teksty.size();
    Krok(
        QStringLiteral("network record write"), {QStringLiteral("4A 03"), QStringLiteral("4A 0A")},
        [this, dwa = los() % 2 == 0] {
            Kliknij(Kontrolka<TEtykietaLink>(w, "Label165"));
            if (dwa) {
                Kliknij(Kontrolka<TEtykietaLink>(w, "Label165"));
            }
        },
        [this, pudelka] {
            return w->AktualnaStrona() == QLatin1String("EKRANKONCOWY") || okna->teksty.size() > pudelka;
        },
        5 * KOMENDA_MS);
    wBiegu.reset();
    if (QTest::currentTestFailed() || przerwanaRunda) {
        return;
    }
    // The identity check or the copy's read lost every attempt to faults: nothing sent, the page stays.
    if (!ZapisOd(poczatekKroku, QStringLiteral("4A 03")) && okna->teksty.size() > pudelka &&
        okna->teksty.last() == BRAK_LACZA) {
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
        QVERIFY(!ZapisOd(poczatekKroku, QStringLiteral("4A 0A")));
        ++wyniki[QStringLiteral("network write: identity or copy lost to faults, nothing sent")];
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label18"));
        return;
    }
    QVERIFY(ZapisOd(poczatekKroku, QStringLiteral("4A 03")));
    SprawdzJedno(QStringLiteral("4A 03"));
    SprawdzJedno(QStringLiteral("4A 0A"));
    if (w->AktualnaStrona() == QLatin1String("EKRANKONCOWY")) {
        QVERIFY(hub->netRecord() == oczekiwany);
        QVERIFY(ZapisOd(poczatekKroku, QStringLiteral("4A 0A")));
        potwierdzony = oczekiwany;
        wyslane.clear();
        ++wyniki[QStringLiteral("network write confirmed")];
    } else {
        // The hub may have taken the record and lost only its answer; it is never told to restart.
        QCOMPARE(okna->teksty.last(), QStringLiteral("UWAGA! Brak komunkacji z centralką"));
        QVERIFY(!ZapisOd(poczatekKroku, QStringLiteral("4A 0A")));
        ++wyniki[hub->netRecord() == oczekiwany ? QStringLiteral("network write landed, answer lost")
                                                : QStringLiteral("network write not confirmed")];
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label18"));
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    }
}

QTEST_MAIN(SoakKreatora)
#include "test_soak.moc"
