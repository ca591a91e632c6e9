// Every hub command and its retry wrapper against the simulated hub, on a real pseudo-terminal or,
// when HUBSIM_NS_HUB names the hub's network namespace (tests/netns/run-in-netns.sh), over real UDP.

#include "bajty.h"
#include "hubsim.h"
#include "stale.h"

#include "czas.h"
#include "dekodery.h"
#include "dziennik_ramek.h"
#include "komunikacja.h"
#include "porty.h"
#include "ramki_testowe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using Polecenie = std::function<int32_t(TFkomunikacja&, uint8_t, const TParamTrans&)>;

// The hub serial the simulator reports. identyfikacja expects it back from the soft read.
constexpr uint32_t NR_CENTRALI = NR_HUBA;
// Used for every link time-out in init, so a missing reply costs 150 ms rather than a production
// wait.
constexpr int STALA_MS = 150;
constexpr int PAUZA_BLEDU_MS = 30;
// 4711 is 0x1267, which is why the sensor requests in Komendy carry 12 67.
constexpr uint16_t CZUJNIK = 4711;

// Same pattern as the decoder test: 220 distinct bytes, so a byte moved within the record is
// detected.
QByteArray WzorRekordu() {
    QByteArray r(220, '\0');
    for (int i = 0; i < r.size(); ++i) {
        r[i] = static_cast<char>(i * 7 + 3);
    }
    return r;
}

// Copies sizeof(eth_config_t) bytes from the buffer, which must therefore be at least that long.
eth_config_t RekordZ(const QByteArray& bajty) {
    eth_config_t e{};
    std::memcpy(&e, bajty.constData(), sizeof e);
    return e;
}

// Every command the link sends, once. The request it sends with address 01; whether a reply must carry the
// request's function (only the identity and radio memory reads name it); how often it tries before it
// gives up and how long it pauses between tries; and the read time-out it runs under at a link constant of
// 300 ms and of 100 ms with a 200 ms limit (the link's policy follows the constant, a capped one stops at
// the limit, a fixed one keeps it), where a case pins it.
struct TKomenda {
    const char* nazwa;
    Polecenie polecenie;
    QByteArray zadanie;
    bool funkcjaSprawdzana;
    int proby;
    int pauzaMs;
    std::optional<std::pair<int, int>> limitPrzyStalej;
};

// The commands' output arguments are function-level statics, so the lambdas need no capture and
// fit the plain Polecenie type. The statics are shared by every row and every test that uses them,
// and the vector is built on first use.
const std::vector<TKomenda>& Komendy() {
    static uint32_t u1 = 0, u2 = 0;
    static TDateTime czas = 0.0;
    static QByteArray bufor;
    static TDanePAVO dane;
    static int32_t i1 = 0, i2 = 0;
    static eth_config_t rekord{};
    using T = const TParamTrans&;
    using P = std::pair<int, int>;
    static const std::vector<TKomenda> komendy{
        {"soft word",
         [](TFkomunikacja& k, uint8_t a, T t) { return k.OdczytajSoftSentaroPonow(u1, u2, a, t, 14); },
         Hex("01 4A AB 00 07 00 00"), true, 3, 20, P{300, 100}},
        {"clock read",
         [](TFkomunikacja& k, uint8_t a, T t) { return k.OdczytajCzasCentralkiRadiowejPonow(czas, a, t); },
         Hex("01 46 04 00 07 00 00"), false, 3, 100, P{200, 100}},
        {"clock write",
         [](TFkomunikacja& k, uint8_t a, T t) {
             // The 678 ms are dropped on the wire: year 2030 goes out as 0x1E, then 01 02 03 04
             // 05.
             czas = DataCzasZQt(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5, 678)));
             return k.ZapiszCzasCentralkiSentaroPonow(czas, a, t);
         },
         Hex("01 47 04 00 0D 1E 01 02 03 04 05 00 00"), false, 3, 100, std::nullopt},
        {"radio memory",
         [](TFkomunikacja& k, uint8_t a, T t) { return k.OdczytajPamiecRadioSentaroPonow(bufor, a, t); },
         Hex("01 46 31 00 07 00 00"), true, 3, 100, P{300, 100}},
        {"sensor reading",
         [](TFkomunikacja& k, uint8_t a, T t) {
             // The request carries the sensor big-endian: 0x1267 for 4711.
             return k.odczytRadioSentaroPonow(bufor, dane, a, CZUJNIK, t);
         },
         Hex("01 46 30 00 09 12 67 00 00"), false, 3, 100, P{200, 200}},
        {"sensor removal",
         [](TFkomunikacja& k, uint8_t a, T t) {
             return k.UsunCzujnikZCentraliRadioSentaroPonow(CZUJNIK, a, t);
         },
         Hex("01 47 30 00 09 12 67 00 00"), false, 2, 100, P{300, 100}},
        {"restart", [](TFkomunikacja& k, uint8_t a, T t) { return k.UruchomPonownieVELTRAPonow(a, t); },
         Hex("01 4A 0A 00 07 00 00"), false, 3, 100, P{200, 100}},
        {"LAN status",
         [](TFkomunikacja& k, uint8_t a, T t) { return k.OdczytajStatusLANVeltraPonow(i1, i2, a, t); },
         Hex("01 4A 42 00 07 00 00"), false, 3, 100, std::nullopt},
        {"start pairing search",
         [](TFkomunikacja& k, uint8_t a, T t) { return k.UstawWyszukiwanieVEltraPonow(a, t); },
         Hex("01 47 FB 00 07 00 00"), false, 3, 100, std::nullopt},
        // Only the low byte of the mode goes out.
        {"search mode",
         [](TFkomunikacja& k, uint8_t a, T t) { return k.TrybSzukaniaVELTRAPonow(0x101, a, t); },
         Hex("01 47 F6 00 08 01 00 00"), false, 3, 100, std::nullopt},
        {"end of search",
         [](TFkomunikacja& k, uint8_t a, T t) { return k.KoniecWyszukiwanieVEltraPonow(a, t); },
         Hex("01 47 F9 00 07 00 00"), false, 3, 100, std::nullopt},
        {"network record read",
         [](TFkomunikacja& k, uint8_t a, T t) { return k.OdczytajETHVEltraPonow(rekord, a, t); },
         Hex("01 4A 02 00 07 00 00"), false, 3, 100, std::nullopt},
        {"network record write",
         [](TFkomunikacja& k, uint8_t a, T t) {
             // The request is the 5-byte header, the 220 record bytes and 2 CRC bytes, 227 in all,
             // matching 0xE3 in the header.
             rekord = RekordZ(WzorRekordu());
             return k.ZapiszETHVEltraPonow(rekord, a, t);
         },
         Hex("01 4A 03 00 E3") + WzorRekordu() + Hex("00 00"), false, 3, 100, std::nullopt},
    };
    return komendy;
}

} // namespace

// Both types go into QTest data columns and so need Qt metatypes.
Q_DECLARE_METATYPE(Polecenie)
Q_DECLARE_METATYPE(hubsim::Fault)

class TestKomendy : public QObject {
    Q_OBJECT

    std::unique_ptr<hubsim::Hub> hub;
    // At most one endpoint exists at a time, either the pseudo-terminal or UDP, depending on
    // PrzezUDP.
    std::unique_ptr<hubsim::PtyEndpoint> pty;
    std::unique_ptr<hubsim::UdpEndpoint> udp;
    std::unique_ptr<TFkomunikacja> k;
    // Holds ramki.log, the frame log Uwagi reads. It lives for the whole test run.
    QTemporaryDir katalog;
    TDziennikRamek dziennik;
    TParamTrans trans;
    // 1 on the serial path; on UDP, initTestCase sets it to the low byte of the hub number.
    uint8_t adres = 1;
    QString sciezka;
    QString netnsCentrali;

    // UDP is chosen when HUBSIM_NS_HUB names a namespace; otherwise everything runs over the
    // pseudo-terminal.
    bool PrzezUDP() const { return !netnsCentrali.isEmpty(); }

    // What the hub logs for a frame: the frame itself, or on UDP the datagram with its envelope.
    QByteArray JakZalogowane(const QByteArray& ramka) const {
        return PrzezUDP() ? Hex("39 30 00 00") + ramka : ramka;
    }

    // The warning lines the link has written to the frame log so far.
    QList<QByteArray> Uwagi() const {
        // A missing log gives an empty list, which counts as "no warnings".
        QFile plik(katalog.filePath(QStringLiteral("ramki.log")));
        QList<QByteArray> uwagi;
        if (plik.open(QIODevice::ReadOnly)) {
            for (const QByteArray& linia : plik.readAll().split('\n')) {
                if (linia.contains(" WARN ")) {
                    uwagi << linia;
                }
            }
        }
        return uwagi;
    }

    // A request as hex with address 01; the address becomes the one under test and the CRC is repaired.
    QByteArray Zadanie(const char* hex) const { return Zmien(Hex(hex), {{0, QByteArray(1, char(adres))}}); }

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zadaniaPolecen_data();
    void zadaniaPolecen();
    void identyfikacja();
    void funkcjaInnaNizOczekiwana();
    void obcaFunkcjaLubRejestr_data();
    void obcaFunkcjaLubRejestr();
    void echoZegara_data();
    void echoZegara();
    void zegar();
    void zegarNieprawidlowaData();
    void zapisZegaraBezDaty();
    void pamiecRadiowa();
    void odczytCzujnika();
    void odczytPonawiany();
    void odczytKrotkiNieJestDekodowany();
    void odczytNieudanyZostawiaZnaczniki();
    void usuniecieIRestart();
    void statusLAN();
    void wyszukiwanie_data();
    void wyszukiwanie();
    void rekordSieciWracaBezZmian();
    void zmianaAdresuIP();
    void liczbaProbIPauzy_data();
    void liczbaProbIPauzy();
    void politykaCzasu_data();
    void politykaCzasu();
};

// Runs once, before any data function, so adres is known when the rows' request bytes are built.
// The port path includes the process id, so concurrent runs do not share a terminal.
void TestKomendy::initTestCase() {
    netnsCentrali = qEnvironmentVariable("HUBSIM_NS_HUB");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    sciezka = QStringLiteral("/tmp/veltra-komendy-%1").arg(::getpid());
    qputenv("VELTRA_PORTS", sciezka.toLocal8Bit());
    PodajNazwyPortow();
    adres = PrzezUDP() ? static_cast<uint8_t>(NR_CENTRALI & 0xFF) : 1;
}

// Each test gets a fresh simulated hub and link with short time-outs. UstawParametry is called
// after the fields are set. The log is removed and reopened, so Uwagi sees only this test's
// warnings.
void TestKomendy::init() {
    hub = std::make_unique<hubsim::Hub>(NR_CENTRALI, SOFT_HUBA, 1);
    k = std::make_unique<TFkomunikacja>();
    k->timeoutStand = STALA_MS;
    k->LimitOdczytuMs = STALA_MS;
    k->ReadInterval = 60;
    k->PauzaBleduMs = PAUZA_BLEDU_MS;
    k->UDPTimeoutMs = STALA_MS;
    // A command that got no answer on the LAN looks for the hub once; the hub answers at once.
    k->CzasOdkrywaniaMs = 300;
    k->UstawParametry();
    QVERIFY(katalog.isValid());
    QFile::remove(katalog.filePath(QStringLiteral("ramki.log")));
    QVERIFY(dziennik.Otworz(katalog.filePath(QStringLiteral("ramki.log"))));
    k->UstawDziennik(&dziennik);
    trans = {};
    if (PrzezUDP()) {
        hubsim::UdpOptions opcje;
        opcje.netns = netnsCentrali.toStdString();
        udp = std::make_unique<hubsim::UdpEndpoint>(*hub, opcje);
        k->DodajAdresCentrali(NR_CENTRALI, qEnvironmentVariable("HUBSIM_HUB_IP"));
        // On UDP the transport addresses the hub by its number; on the serial path it names the
        // pseudo-terminal's port index at 115200 baud.
        trans = TParamTrans::DoSieci(NR_CENTRALI);
    } else {
        pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), sciezka.toStdString());
        trans.port = IndeksPortu(sciezka);
        trans.predkosc = PREDKOSC_115200;
        QVERIFY(trans.port >= 0);
    }
}

// The endpoints are reset before the hub they were built on, so neither outlives it.
void TestKomendy::cleanup() {
    udp.reset();
    pty.reset();
    hub.reset();
}

void TestKomendy::zadaniaPolecen_data() {
    QTest::addColumn<Polecenie>("polecenie");
    QTest::addColumn<QByteArray>("zadanie");
    for (const TKomenda& c : Komendy()) {
        // Each request's first byte is replaced with the address under test, and the CRC is
        // repaired.
        QTest::newRow(c.nazwa) << c.polecenie << Zmien(c.zadanie, {{0, QByteArray(1, char(adres))}});
    }
    // The identity request is asked only of the hub type that has it; any other type reads the soft word.
    QTest::newRow("soft word, other type")
        << Polecenie([](TFkomunikacja& k, uint8_t a, const TParamTrans& t) {
               uint32_t u1 = 0, u2 = 0;
               return k.OdczytajSoftSentaroPonow(u1, u2, a, t, 13);
           })
        << Zadanie("01 4A 00 00 07 00 00");
}

// Each command must succeed on its first attempt, send exactly one request with the expected
// bytes, and log no warning.
void TestKomendy::zadaniaPolecen() {
    QFETCH(Polecenie, polecenie);
    QFETCH(QByteArray, zadanie);
    hub->addSensor({.serial = CZUJNIK});
    QCOMPARE(polecenie(*k, adres, trans), int32_t(KOD_OK));
    const auto log = hub->requests();
    QCOMPARE(log.size(), size_t(1));
    QCOMPARE(Bajty(log[0].bytes).toHex(' '), JakZalogowane(zadanie).toHex(' '));
    QCOMPARE(Uwagi(), QList<QByteArray>());
}

void TestKomendy::identyfikacja() {
    // 0x02340A0B holds kind 0x34 and variant 2, which nazwaModelu maps to KLD-02-HD-GSM.
    hub->setSoftWord(0x02340A0B);
    uint32_t data = 0, nr = 0;
    QCOMPARE(k->OdczytajSoftSentaroPonow(data, nr, PrzezUDP() ? adres : hubsim::kIdentityAddress, trans, 14),
             int32_t(KOD_OK));
    QCOMPARE(nr, NR_CENTRALI);
    QCOMPARE(data, 0x02340A0Bu);
    QCOMPARE(NazwaModelu(RodzajCentrali(data), WariantCentrali(data)), QStringLiteral("KLD-02-HD-GSM"));
}

void TestKomendy::funkcjaInnaNizOczekiwana() {
    if (PrzezUDP()) {
        QSKIP("the UDP path refuses a reply whose function byte differs before any command sees it");
    }
    hub->setPersistentFault(hubsim::Fault::WrongFunction);
    uint32_t data = 0, nr = 0;
    // The plain command still decodes the reply with the wrong function, so nr and data are filled
    // even though it returns 7.
    QCOMPARE(k->OdczytajSoftSentaro(data, nr, adres, trans, 14), int32_t(KOD_ZLA_FUNKCJA));
    QCOMPARE(nr, NR_CENTRALI);
    QCOMPARE(data, 0x03340102u);
    QByteArray blok;
    QCOMPARE(k->OdczytajPamiecRadioSentaro(blok, adres, trans), int32_t(KOD_ZLA_FUNKCJA));
    QCOMPARE(blok.size(), DLUGOSC_ODP_PAMIEC);
    // The wrapper takes 7 as a failure like any other.
    hub->clearRequests();
    QCOMPARE(k->OdczytajSoftSentaroPonow(data, nr, adres, trans, 14), int32_t(KOD_ZLA_FUNKCJA));
    // The wrapper gives up after its 3 attempts, one request each on the serial path.
    QCOMPARE(hub->requestCount(), size_t(3));
}

void TestKomendy::obcaFunkcjaLubRejestr_data() {
    QTest::addColumn<Polecenie>("polecenie");
    QTest::addColumn<hubsim::Fault>("blad");
    QTest::addColumn<int>("kod");
    QTest::addColumn<int>("zadan");
    for (const TKomenda& c : Komendy()) {
        // A wrong register byte is accepted with one request. A wrong function byte fails only
        // commands that check it, after all their attempts; the rest accept it after one.
        QTest::addRow("%s, register", c.nazwa)
            << c.polecenie << hubsim::Fault::WrongRegister << int(KOD_OK) << 1;
        if (c.funkcjaSprawdzana) {
            // Asked again like any failed read.
            QTest::addRow("%s, function", c.nazwa)
                << c.polecenie << hubsim::Fault::WrongFunction << int(KOD_ZLA_FUNKCJA) << c.proby;
        } else {
            QTest::addRow("%s, function", c.nazwa)
                << c.polecenie << hubsim::Fault::WrongFunction << int(KOD_OK) << 1;
        }
    }
}

// A well-formed reply of the right length whose function or register byte is not the request's: the hub
// is the reference, so it is taken wherever the protocol does not check that byte, with a warning line.
void TestKomendy::obcaFunkcjaLubRejestr() {
    if (PrzezUDP()) {
        QSKIP("the LAN exchange takes only a datagram that repeats the request's first three bytes");
    }
    QFETCH(Polecenie, polecenie);
    QFETCH(hubsim::Fault, blad);
    QFETCH(int, kod);
    QFETCH(int, zadan);
    hub->addSensor({.serial = CZUJNIK});
    hub->setPersistentFault(blad);
    QCOMPARE(polecenie(*k, adres, trans), int32_t(kod));
    QCOMPARE(hub->requestCount(), size_t(zadan));
    const QList<QByteArray> uwagi = Uwagi();
    // An accepted foreign byte must leave exactly one warning; a refused one leaves none.
    if (kod == KOD_OK) {
        QCOMPARE(uwagi.size(), 1);
        QVERIFY2(uwagi[0].contains("another function or register, accepted"), uwagi[0].constData());
    } else {
        QCOMPARE(uwagi.size(), 0);
    }
}

void TestKomendy::echoZegara_data() {
    QTest::addColumn<hubsim::Fault>("blad");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("echo");
    // The hub answers 2032-01-01 00:00:00 to a write of 2031-12-31 23:59:59. The command takes
    // that echo as the new time and returns OK.
    QTest::newRow("one second on") << hubsim::Fault::LaterClockEcho << int(KOD_OK)
                                   << QStringLiteral("2031-12-31T23:59:59.000 2032-01-01T00:00:00.000");
    QTest::newRow("another year") << hubsim::Fault::WrongData << int(KOD_OK)
                                  << QStringLiteral("2031-12-31T23:59:59.000 2032-12-31T23:59:59.000");
    QTest::newRow("no date") << hubsim::Fault::NoDateClockEcho << int(KOD_ZLA_DATA) << QString();
}

// The clock write's echo: any valid date is the hub's answer (the read-back proves the write), one that is
// no date is 6, and the write is not sent again after it.
void TestKomendy::echoZegara() {
    if (PrzezUDP()) {
        QSKIP("the echo is judged by the command; the path does not matter, the serial one is enough");
    }
    QFETCH(hubsim::Fault, blad);
    QFETCH(int, kod);
    QFETCH(QString, echo);
    hub->setPersistentFault(blad);
    TDateTime czas = DataCzasZQt(QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59)));
    const TDateTime wyslany = czas;
    // The write is sent once, whatever the echo, as the requestCount check below shows.
    QCOMPARE(k->ZapiszCzasCentralkiSentaroPonow(czas, adres, trans), int32_t(kod));
    QCOMPARE(hub->requestCount(), size_t(1));
    const QList<QByteArray> uwagi = Uwagi();
    if (kod == KOD_OK) {
        QCOMPARE(DataCzasDoQt(wyslany).toString(Qt::ISODateWithMs) + ' ' +
                     DataCzasDoQt(czas).toString(Qt::ISODateWithMs),
                 echo);
        QCOMPARE(uwagi.size(), 1);
        QVERIFY2(uwagi[0].contains("clock write echoed 20"), uwagi[0].constData());
        QVERIFY2(uwagi[0].contains("2031-12-31 23:59:59 sent, accepted"), uwagi[0].constData());
    } else {
        // With no valid date in the echo, the variable keeps the sent value.
        QCOMPARE(czas, wyslany);
        QCOMPARE(uwagi.size(), 0);
    }
}

void TestKomendy::zegar() {
    // Written with 500 ms, then read back without them: 09:10:11.
    TDateTime czas = DataCzasZQt(QDateTime(QDate(2031, 7, 8), QTime(9, 10, 11, 500)));
    QCOMPARE(k->ZapiszCzasCentralkiSentaroPonow(czas, adres, trans), int32_t(KOD_OK));
    QCOMPARE(DataCzasDoQt(czas).toString(Qt::ISODate), QStringLiteral("2031-07-08T09:10:11"));
    const auto ustawiony = hub->clock();
    QCOMPARE(ustawiony.year, 2031);
    QCOMPARE(ustawiony.month, 7);

    TDateTime odczytany = 0.0;
    QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(odczytany, adres, trans), int32_t(KOD_OK));
    const qint64 roznica = DataCzasDoQt(czas).secsTo(DataCzasDoQt(odczytany));
    // The read-back may run up to 5 seconds ahead of the written time, since the simulated clock
    // keeps ticking.
    QVERIFY2(roznica >= 0 && roznica <= 5, qPrintable(DataCzasDoQt(odczytany).toString(Qt::ISODate)));
}

void TestKomendy::zegarNieprawidlowaData() {
    // 30 February 2024 is no date: the read reports OK, sets the time to 0.0 and is not repeated.
    hub->setClockOverride(std::array<uint8_t, 6>{24, 2, 30, 12, 0, 0});
    TDateTime czas = 5.0;
    QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, adres, trans), int32_t(KOD_OK));
    QCOMPARE(czas, 0.0);
    QCOMPARE(hub->requestCount(), size_t(1));
}

// A value that is no date goes out as zeros; the hub echoes them and the echo is no date either.
void TestKomendy::zapisZegaraBezDaty() {
    // A NaN time goes out as six zero bytes; the variable stays NaN.
    TDateTime czas = std::numeric_limits<double>::quiet_NaN();
    QCOMPARE(k->ZapiszCzasCentralkiSentaroPonow(czas, adres, trans), int32_t(KOD_ZLA_DATA));
    QVERIFY(std::isnan(czas));
    // The hub answered; a write is not sent again.
    const auto log = hub->requests();
    QCOMPARE(log.size(), size_t(1));
    QCOMPARE(Bajty(log[0].bytes).toHex(' '),
             JakZalogowane(Zadanie("01 47 04 00 0D 00 00 00 00 00 00 00 00")).toHex(' '));
}

void TestKomendy::pamiecRadiowa() {
    // Slots 0 and 2 hold the two empty patterns, so only slots 1 and 63 are listed.
    hub->setSlot(0, 0x0000);
    hub->setSlot(1, 0x1267);
    hub->setSlot(2, 0xFFFF);
    hub->setSlot(63, 0x0001);
    QByteArray blok;
    QCOMPARE(k->OdczytajPamiecRadioSentaroPonow(blok, adres, trans), int32_t(KOD_OK));
    QCOMPARE(blok.size(), DLUGOSC_ODP_PAMIEC);
    QCOMPARE(CzujnikiZPamieci(blok), (QList<uint16_t>{0x1267, 0x0001}));
}

void TestKomendy::odczytCzujnika() {
    hub->addSensor(
        {.serial = CZUJNIK, .kind = 0, .value = 0xEA, .humidity = 0x37, .ageMinutes = 10, .signal = 0xC5});
    TDanePAVO d;
    // A nonzero start shows that the retry wrapper clears sygnal_bateria.
    d.sygnal_bateria = 9;
    QByteArray r;
    const TDateTime przed = Teraz();
    QCOMPARE(k->odczytRadioSentaroPonow(r, d, adres, CZUJNIK, trans), int32_t(KOD_OK));
    QCOMPARE(r.size(), DLUGOSC_ODP_ODCZYT);
    QCOMPARE(d.temperatura, 23.4);
    QCOMPARE(d.wilg, 55.0);
    QCOMPARE(int(d.typ_jednostki2), 2);
    QCOMPARE(int(d.sygnal), 0x45);
    QCOMPARE(int(d.sygnal_bateria), 0);
    // The sensor reports 10 minutes of age, so czas_odczytu must be about 10 minutes before the
    // call.
    const double minut = (przed - d.czas_odczytu) * MINUT_NA_DOBE;
    QVERIFY2(minut > 9.9 && minut < 10.1, qPrintable(QString::number(minut)));

    hub->setSensor({.serial = CZUJNIK, .kind = 0, .value = 0xEA, .humidity = 0});
    // The plain read keeps humidity 0; the retry wrapper, which runs DokonczOdczyt, turns it into
    // BRAK_WILGOTNOSCI.
    QCOMPARE(k->odczytRadioSentaro(r, d, adres, CZUJNIK, trans), int32_t(KOD_OK));
    QCOMPARE(d.wilg, 0.0);
    QCOMPARE(k->odczytRadioSentaroPonow(r, d, adres, CZUJNIK, trans), int32_t(KOD_OK));
    QCOMPARE(d.wilg, BRAK_WILGOTNOSCI);
}

void TestKomendy::odczytPonawiany() {
    hub->addSensor({.serial = CZUJNIK, .kind = 6, .value = 1234, .humidity = 2});
    // Two bad-CRC replies come first, so the third attempt at least must succeed.
    hub->injectOnce(hubsim::Fault::BadCrc, 2);
    TDanePAVO d;
    QByteArray r;
    QCOMPARE(k->odczytRadioSentaroPonow(r, d, adres, CZUJNIK, trans), int32_t(KOD_OK));
    // Kind 6 with byte 2 scales 1234 to 12.34. The zero humidity that kind 6 decodes to then
    // becomes BRAK_WILGOTNOSCI.
    QCOMPARE(d.temperatura, 12.34);
    QCOMPARE(d.wilg, BRAK_WILGOTNOSCI);
    QVERIFY(hub->requestCount() >= 3);
}

void TestKomendy::odczytKrotkiNieJestDekodowany() {
    hub->addSensor({.serial = CZUJNIK, .value = 0xEA, .humidity = 0x37, .errorFlag = 3});
    hub->setPersistentFault(hubsim::Fault::ShortReply);
    TDanePAVO d;
    d.temperatura = 1.5;
    d.flagaBledu = 7;
    QByteArray r = "kept";
    // A short reply fails and must not be decoded: temperatura and the reply buffer keep their
    // values, but flagaBledu is still reset to 0.
    QVERIFY(k->odczytRadioSentaro(r, d, adres, CZUJNIK, trans) != KOD_OK);
    QCOMPARE(d.temperatura, 1.5);
    QCOMPARE(d.flagaBledu, 0);
    QCOMPARE(r, QByteArray("kept"));
}

void TestKomendy::odczytNieudanyZostawiaZnaczniki() {
    hub->addSensor({.serial = CZUJNIK, .value = 0xEA, .humidity = 0x37, .answers = false});
    TDanePAVO d;
    d.pom3 = 2.5;
    d.sygnal_bateria = 9;
    d.czas_odczytu = 1.0;
    QByteArray r;
    const int32_t wynik = k->odczytRadioSentaroPonow(r, d, adres, CZUJNIK, trans);
    // The sensor never answers, so every attempt fails, and the code depends on the path.
    QCOMPARE(wynik, int32_t(PrzezUDP() ? KOD_BRAK_UDP : KOD_BRAK_ODPOWIEDZI));
    // DokonczOdczyt marks temperatura and humidity as no reading, leaves pom3 alone and stamps the
    // time as now.
    QCOMPARE(d.temperatura, BRAK_ODCZYTU);
    QCOMPARE(d.wilg, BRAK_ODCZYTU);
    QCOMPARE(d.pom3, 2.5);
    QCOMPARE(int(d.sygnal_bateria), 0);
    QVERIFY(qAbs(d.czas_odczytu - Teraz()) * SEKUND_NA_DOBE < 10);
}

void TestKomendy::usuniecieIRestart() {
    hub->addSensor({.serial = CZUJNIK});
    hub->addSensor({.serial = 42});
    // Removing one of two sensors must leave only 42 in the radio memory.
    QCOMPARE(k->UsunCzujnikZCentraliRadioSentaroPonow(CZUJNIK, adres, trans), int32_t(KOD_OK));
    QByteArray blok;
    QCOMPARE(k->OdczytajPamiecRadioSentaroPonow(blok, adres, trans), int32_t(KOD_OK));
    QCOMPARE(CzujnikiZPamieci(blok), QList<uint16_t>{42});
    QCOMPARE(k->UruchomPonownieVELTRAPonow(adres, trans), int32_t(KOD_OK));
    QCOMPARE(hub->restarts(), 1);
}

void TestKomendy::statusLAN() {
    hub->setLanStatus(0xC3, 7);
    int32_t status = -1, typ = -1;
    QCOMPARE(k->OdczytajStatusLANVeltraPonow(status, typ, adres, trans), int32_t(KOD_OK));
    QCOMPARE(status, 0xC3);
    QCOMPARE(typ, 7);
}

void TestKomendy::wyszukiwanie_data() {
    QTest::addColumn<bool>("ws");
    QTest::newRow("mode 1") << true;
    QTest::newRow("mode 0, then start") << false;
}

void TestKomendy::wyszukiwanie() {
    QFETCH(bool, ws);
    hub->addSensor({.serial = 42});
    // The sensor joins on the hub's second memory read, hence the loop of up to five reads below.
    hub->queueJoining({.serial = CZUJNIK, .value = 215, .humidity = 40}, 2);
    QCOMPARE(k->TrybSzukaniaVELTRAPonow(ws ? 1 : 0, adres, trans), int32_t(KOD_OK));
    // With mode 0, searching stays off until UstawWyszukiwanieVEltraPonow starts it.
    if (!ws) {
        QVERIFY(!hub->searching());
        QCOMPARE(k->UstawWyszukiwanieVEltraPonow(adres, trans), int32_t(KOD_OK));
    }
    QVERIFY(hub->searching());
    QByteArray blok;
    QList<uint16_t> numery;
    for (int i = 0; i < 5 && !numery.contains(CZUJNIK); ++i) {
        QCOMPARE(k->OdczytajPamiecRadioSentaroPonow(blok, adres, trans), int32_t(KOD_OK));
        numery = CzujnikiZPamieci(blok);
    }
    // The new sensor is listed after 42 and can be read at once: 215 tenths is 21.5.
    QCOMPARE(numery, (QList<uint16_t>{42, CZUJNIK}));
    TDanePAVO d;
    QCOMPARE(k->odczytRadioSentaroPonow(blok, d, adres, CZUJNIK, trans), int32_t(KOD_OK));
    QCOMPARE(d.temperatura, 21.5);
    QCOMPARE(k->KoniecWyszukiwanieVEltraPonow(adres, trans), int32_t(KOD_OK));
    QCOMPARE(k->TrybSzukaniaVELTRAPonow(0, adres, trans), int32_t(KOD_OK));
    QVERIFY(!hub->searching());
    QCOMPARE(hub->lastSearchMode(), 0);
}

void TestKomendy::rekordSieciWracaBezZmian() {
    const QByteArray wzor = WzorRekordu();
    std::array<uint8_t, 220> naCentrali{};
    std::memcpy(naCentrali.data(), wzor.constData(), 220);
    hub->setNetRecord(naCentrali);
    eth_config_t e{};
    QCOMPARE(k->OdczytajETHVEltraPonow(e, adres, trans), int32_t(KOD_OK));
    // Writing back an unchanged record must reproduce all 220 bytes the hub holds.
    QCOMPARE(k->ZapiszETHVEltraPonow(e, adres, trans), int32_t(KOD_OK));
    const auto zapisy = hub->netWrites();
    QCOMPARE(zapisy.size(), size_t(1));
    QCOMPARE(zapisy[0], naCentrali);
}

void TestKomendy::zmianaAdresuIP() {
    std::array<uint8_t, 220> naCentrali{};
    std::memcpy(naCentrali.data(), WzorRekordu().constData(), 220);
    hub->setNetRecord(naCentrali);
    eth_config_t e{};
    QCOMPARE(k->OdczytajETHVEltraPonow(e, adres, trans), int32_t(KOD_OK));
    const uint8_t ip[4] = {10, 0, 0, 5};
    std::memcpy(e.ip, ip, 4);
    QCOMPARE(k->ZapiszETHVEltraPonow(e, adres, trans), int32_t(KOD_OK));
    const auto zapisany = hub->netWrites().at(0);
    for (int i = 0; i < 220; ++i) {
        // Only bytes 0 to 3 take the new IP; every other byte matches what the hub held.
        QCOMPARE(zapisany[i], i < 4 ? ip[i] : naCentrali[i]);
    }
    // A failed read leaves the record as it was.
    hub->setSilent(true);
    eth_config_t po = e;
    QVERIFY(k->OdczytajETHVEltraPonow(po, adres, trans) != KOD_OK);
    QCOMPARE(BajtyETH(po), BajtyETH(e));
}

void TestKomendy::liczbaProbIPauzy_data() {
    QTest::addColumn<Polecenie>("polecenie");
    QTest::addColumn<int>("proby");
    QTest::addColumn<int>("pauzaMs");
    for (const TKomenda& c : Komendy()) {
        QTest::newRow(c.nazwa) << c.polecenie << c.proby << c.pauzaMs;
    }
}

// A reply with a bad CRC comes back at once, so the time spent is mostly the pauses.
void TestKomendy::liczbaProbIPauzy() {
    if (PrzezUDP()) {
        QSKIP("counted on the serial path, where one attempt is one request");
    }
    QFETCH(Polecenie, polecenie);
    QFETCH(int, proby);
    QFETCH(int, pauzaMs);
    hub->addSensor({.serial = CZUJNIK});
    hub->setPersistentFault(hubsim::Fault::BadCrc);
    QElapsedTimer zegar;
    zegar.start();
    // Every attempt gets a bad CRC, so the command returns KOD_ZLE_CRC after exactly its number of
    // attempts.
    QCOMPARE(polecenie(*k, adres, trans), int32_t(KOD_ZLE_CRC));
    const qint64 ms = zegar.elapsed();
    QCOMPARE(hub->requestCount(), size_t(proby));
    // Lower bound on the run: for example, 3 attempts with 100 ms pauses need at least 300 ms.
    QVERIFY2(ms >= proby * pauzaMs, qPrintable(QString::number(ms)));
    if (pauzaMs < 100) {
        // A short pause is told from the commands' 100 ms by the quickest step between two attempts, as
        // the hub saw them arrive: with a 100 ms pause no step could be shorter, while a busy machine only
        // lengthens some steps, which a bound on the whole run would count three times.
        const auto log = hub->requests();
        qint64 najkrotszy = std::numeric_limits<qint64>::max();
        for (size_t i = 1; i < log.size(); ++i) {
            najkrotszy = std::min<qint64>(
                najkrotszy,
                std::chrono::duration_cast<std::chrono::milliseconds>(log[i].at - log[i - 1].at).count());
        }
        QVERIFY2(najkrotszy < 100, qPrintable(QString::number(najkrotszy)));
    }
}

void TestKomendy::politykaCzasu_data() {
    QTest::addColumn<Polecenie>("polecenie");
    QTest::addColumn<int>("przyStalej300");
    QTest::addColumn<int>("przyStalej100");
    for (const TKomenda& c : Komendy()) {
        if (c.limitPrzyStalej) {
            QTest::newRow(c.nazwa) << c.polecenie << c.limitPrzyStalej->first << c.limitPrzyStalej->second;
        }
    }
}

// Each call runs under its own read time-out policy, and the test reads the constant it left in
// the link's template. Clock read expects 200 at a constant of 300, capped by the 200 ms limit,
// and 100 at 100. Sensor reading stays at 200 for both.
void TestKomendy::politykaCzasu() {
    QFETCH(Polecenie, polecenie);
    hub->addSensor({.serial = CZUJNIK});
    // The 200 ms limit stays in place for both calls; only the constant changes between them.
    k->LimitOdczytuMs = 200;
    k->timeoutStand = 300;
    QCOMPARE(polecenie(*k, adres, trans), int32_t(KOD_OK));
    QTEST(int(k->szablon.ReadTotalTimeoutConstant.load()), "przyStalej300");
    k->timeoutStand = 100;
    QCOMPARE(polecenie(*k, adres, trans), int32_t(KOD_OK));
    QTEST(int(k->szablon.ReadTotalTimeoutConstant.load()), "przyStalej100");
}

QTEST_GUILESS_MAIN(TestKomendy)
#include "test_komendy.moc"
