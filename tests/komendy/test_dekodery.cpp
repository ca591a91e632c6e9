/*
 * Unit tests for the reply decoders and frame builders, with no hub involved. Each test builds its
 * frame in place from hex and repairs the CRC. Data functions start from a base frame, patch it at
 * byte offsets through Zmien, and list the values the decoder must produce; the matching test
 * function decodes the frame and compares. The fixed TERAZ lets the reading decoder's age handling
 * be checked to the minute. Further tests check that truncated replies are refused, that clock
 * bytes survive a round trip, and how radio memory slots, the network record and the LAN discovery
 * datagram are decoded.
 */
#include "czas.h"
#include "dekodery.h"
#include "koperta.h"
#include "ramki_testowe.h"

#include <QtTest>
#include <cstring>
#include <functional>

namespace {

// A fixed "now" keeps the age arithmetic exact: 2024-05-06 12:00.
constexpr TDateTime TERAZ = 45418.5;

// A 33-byte reading reply: a 5-byte header, whose last byte 0x21 equals that total, then 28 zero
// bytes. Every field is zero, so each row patches only what it tests.
QByteArray PustyOdczyt() {
    return NaprawCrc(Hex("01 46 30 00 21") + QByteArray(28, '\0'));
}

QByteArray Bajt1(int v) {
    return QByteArray(1, static_cast<char>(v));
}

} // namespace

class TestDekodery : public QObject {
    Q_OBJECT

  private slots:
    void odczytWartosci_data();
    void odczytWartosci();
    void odczytPolaPomocnicze();
    void dokonczenieOdczytu_data();
    void dokonczenieOdczytu();
    void krotkaOdpowiedzNieJestDekodowana_data();
    void krotkaOdpowiedzNieJestDekodowana();
    void soft();
    void nazwaModelu_data();
    void nazwaModelu();
    void czas_data();
    void czas();
    void daneCzasu_data();
    void daneCzasu();
    void pamiecRadiowa_data();
    void pamiecRadiowa();
    void rekordSieci();
    void odkrycie_data();
    void odkrycie();
    void echoIKoniecOdkrywania();
};

// Offsets in these rows: 7 holds a BE16 third value in tenths, 9 a BE16 main value, 11 a humidity
// or extra byte, 12 a BE16 age in minutes, 16 the signal, 19 the kind and 23 a BE32 counter. A
// zero kind decodes as temperature and humidity with typ_jednostki2 2.
void TestDekodery::odczytWartosci_data() {
    QTest::addColumn<QByteArray>("odp");
    QTest::addColumn<double>("temperatura");
    QTest::addColumn<double>("wilg");
    QTest::addColumn<double>("pom3");
    QTest::addColumn<int>("typJednostki2");
    QTest::addColumn<double>("minutWstecz");
    QTest::addColumn<int>("sygnal");
    QTest::addColumn<bool>("drzwi");

    const QByteArray o = PustyOdczyt();
    const auto sygnal = std::make_pair(16, Bajt1(0xC5)); // bit 7 is not part of the level
    // 0x00EA is 234 tenths, giving 23.4 °C. 0x37 is 55 % humidity. Signal byte 0xC5 masked to
    // 0x45.
    QTest::newRow("temp-hum 23.4 / 55") << Zmien(o, {{9, BE16(0x00EA)}, {11, Bajt1(0x37)}, sygnal}) << 23.4
                                        << 55.0 << 0.0 << 2 << 0.0 << 0x45 << false;
    // The decoder keeps humidity 0 as 0. Only DokonczOdczyt turns it into "absent", as
    // dokonczenieOdczytu checks.
    QTest::newRow("temp-hum, humidity 0 stays 0 in the command")
        << Zmien(o, {{9, BE16(0x00EA)}}) << 23.4 << 0.0 << 0.0 << 2 << 0.0 << 0 << false;
    // Both BE16 fields are signed: -125 tenths gives -12.5 for pom3, and -57 gives -5.7 °C.
    // Humidity 100 is still in range.
    QTest::newRow("temp-hum negative, third value")
        << Zmien(o, {{7, BE16(-125)}, {9, BE16(-57)}, {11, Bajt1(100)}}) << -5.7 << 100.0 << -12.5 << 2 << 0.0
        << 0 << false;
    // 101 is the first humidity byte treated as out of range, so wilg becomes BRAK_WILGOTNOSCI.
    QTest::newRow("temp-hum, humidity above 100 is absent")
        << Zmien(o, {{11, Bajt1(101)}}) << 0.0 << BRAK_WILGOTNOSCI << 0.0 << 2 << 0.0 << 0 << false;
    // 0xF448 read as int16 is -3000, the error value. Up to an age of 1091 minutes the result is
    // BLAD_CZUJNIKA, and the age moves czas_odczytu back 1091 minutes.
    QTest::newRow("temp-hum error value, age 1091")
        << Zmien(o, {{9, BE16(0xF448)}, {12, BE16(1091)}, sygnal}) << BLAD_CZUJNIKA << 0.0 << 0.0 << 2
        << 1091.0 << 0 << false;
    // From 1092 minutes the error becomes CZUJNIK_ZGUBIONY. The expected age of 0 means
    // czas_odczytu stays at TERAZ for a lost sensor. The signal column is 0 because this frame's
    // signal byte is 0.
    QTest::newRow("temp-hum error value, age 1092 is lost")
        << Zmien(o, {{9, BE16(-3000)}, {12, BE16(1092)}}) << CZUJNIK_ZGUBIONY << 0.0 << 0.0 << 2 << 0.0 << 0
        << false;
    // Age alone never marks a sensor lost: a valid 21.5 at 1092 minutes keeps its value and its
    // age.
    QTest::newRow("temp-hum valid value, age 1092 is not lost")
        << Zmien(o, {{9, BE16(215)}, {12, BE16(1092)}}) << 21.5 << 0.0 << 0.0 << 2 << 1092.0 << 0 << false;
    // The third value is checked for -3000 on its own; the main value 10 still decodes to 1.0.
    QTest::newRow("temp-hum third value -3000") << Zmien(o, {{7, BE16(-3000)}, {9, BE16(10)}}) << 1.0 << 0.0
                                                << BLAD_CZUJNIKA << 2 << 0.0 << 0 << false;
    // The signal survives an age of 300 minutes and is zeroed from 301, as the next row shows.
    QTest::newRow("age 300 keeps the signal")
        << Zmien(o, {{12, BE16(300)}, sygnal}) << 0.0 << 0.0 << 0.0 << 2 << 300.0 << 0x45 << false;
    QTest::newRow("age 301 zeroes the signal")
        << Zmien(o, {{12, BE16(301)}, sygnal}) << 0.0 << 0.0 << 0.0 << 2 << 301.0 << 0 << false;
    // Kind 6 scales the main value by 10^-places, with the place count in byte 11: 1234 with 2
    // places gives 12.34.
    QTest::newRow("scaled 1234, 2 places") << Zmien(o, {{19, Bajt1(6)}, {9, BE16(1234)}, {11, Bajt1(2)}})
                                           << 12.34 << 0.0 << 0.0 << 2 << 0.0 << 0 << false;
    QTest::newRow("scaled 1234, 0 places")
        << Zmien(o, {{19, Bajt1(6)}, {9, BE16(1234)}}) << 1234.0 << 0.0 << 0.0 << 2 << 0.0 << 0 << false;
    QTest::newRow("scaled error value is not scaled")
        << Zmien(o, {{19, Bajt1(6)}, {9, BE16(-3000)}, {11, Bajt1(1)}}) << BLAD_CZUJNIKA << 0.0 << 0.0 << 2
        << 0.0 << 0 << false;
    // No cap on the place count: 255 places gives -32768 × 10^-255. The typ_jednostki2 column is 2
    // for kind 6 as for temperature and humidity.
    QTest::newRow("scaled, 255 places") << Zmien(o, {{19, Bajt1(6)}, {9, BE16(-32768)}, {11, Bajt1(255)}})
                                        << -32768e-255 << 0.0 << 0.0 << 2 << 0.0 << 0 << false;
    // Kind 9 takes its state from byte 11: 1 gives temperatura 1.0, wilg 1.0 and Drzwi set. The
    // BE16 500 at offset 9 is ignored. typ_jednostki2 is 0.
    QTest::newRow("two-state on") << Zmien(o, {{19, Bajt1(9)}, {11, Bajt1(1)}, {9, BE16(500)}}) << 1.0 << 1.0
                                  << 0.0 << 0 << 0.0 << 0 << true;
    QTest::newRow("two-state off") << Zmien(o, {{19, Bajt1(9)}}) << 0.0 << 0.0 << 0.0 << 0 << 0.0 << 0
                                   << false;
    // State 127 is the two-state error case. At 1092 minutes it becomes CZUJNIK_ZGUBIONY with time
    // TERAZ. At 1091, in the next row, it stays 127 with its age. Both rows give wilg
    // BRAK_WILGOTNOSCI.
    QTest::newRow("two-state 127, age 1092 is lost")
        << Zmien(o, {{19, Bajt1(9)}, {11, Bajt1(127)}, {12, BE16(1092)}}) << CZUJNIK_ZGUBIONY
        << BRAK_WILGOTNOSCI << 0.0 << 0 << 0.0 << 0 << false;
    QTest::newRow("two-state 127, age 1091") << Zmien(o, {{19, Bajt1(9)}, {11, Bajt1(127)}, {12, BE16(1091)}})
                                             << 127.0 << BRAK_WILGOTNOSCI << 0.0 << 0 << 1091.0 << 0 << false;
    // Kind 4 reads the signed BE32 at 23 as the value (-70000) and byte 11 as wilg (20). The BE16
    // at 9 plays no part.
    QTest::newRow("counter") << Zmien(o, {{19, Bajt1(4)}, {23, BE32(-70000)}, {9, BE16(99)}, {11, Bajt1(20)}})
                             << -70000.0 << 20.0 << 0.0 << 0 << 0.0 << 0 << false;
    // A counter of exactly 10000 is the counter's error value.
    QTest::newRow("counter 10000 is an error") << Zmien(o, {{19, Bajt1(4)}, {23, BE32(10000)}})
                                               << BLAD_CZUJNIKA << 0.0 << 0.0 << 0 << 0.0 << 0 << false;
    // An age of 65535 minutes turns the counter error into CZUJNIK_ZGUBIONY, again leaving the
    // time at TERAZ.
    QTest::newRow("counter error, age 65535 is lost")
        << Zmien(o, {{19, Bajt1(4)}, {23, BE32(10000)}, {12, BE16(0xFFFF)}}) << CZUJNIK_ZGUBIONY << 0.0 << 0.0
        << 0 << 0.0 << 0 << false;
}

void TestDekodery::odczytWartosci() {
    QFETCH(QByteArray, odp);
    TDanePAVO d;
    // d starts default-constructed, so every compared field comes from the frame.
    QVERIFY(DekodujOdczyt(odp, TERAZ, d));
    QFETCH(double, temperatura);
    QFETCH(double, wilg);
    QFETCH(double, pom3);
    QCOMPARE(d.temperatura, temperatura);
    QCOMPARE(d.wilg, wilg);
    QCOMPARE(d.pom3, pom3);
    QTEST(int(d.typ_jednostki2), "typJednostki2");
    QFETCH(double, minutWstecz);
    // The age is recovered from czas_odczytu in minutes and compared within 1e-6, since TDateTime
    // counts days as a double.
    QVERIFY(qAbs((TERAZ - d.czas_odczytu) * MINUT_NA_DOBE - minutWstecz) < 1e-6);
    QTEST(int(d.sygnal), "sygnal");
    QTEST(d.Drzwi, "drzwi");
    // Drzwi2 is false in every row, including two-state "on", which sets only Drzwi.
    QCOMPARE(d.Drzwi2, false);
}

// Checks the fields outside the main values. It also checks which fields of TDanePAVO the decoder
// clears and which it leaves alone.
void TestDekodery::odczytPolaPomocnicze() {
    // One frame sets every auxiliary offset at once. Offset 19 = 0x21 is both the status and a
    // kind that is neither 4, 6 nor 9.
    const QByteArray odp = Zmien(PustyOdczyt(), {{5, Bajt1(77)},
                                                 {6, Bajt1(0xA5)},
                                                 {7, BE16(0xFFFE)},
                                                 {17, Bajt1(0xE4)},
                                                 {18, Bajt1(0xFD)},
                                                 {19, Bajt1(0x21)},
                                                 {28, Hex("12 34 56")}});
    TDanePAVO d;
    // Fields the frame does not carry are preset to show that they survive decoding, while Drzwi2
    // is preset true to show that it is cleared.
    std::strcpy(d.nazwa, "kept");
    d.dzielnik = 7;
    d.Drzwi2 = true;
    QVERIFY(DekodujOdczyt(odp, TERAZ, d));
    QCOMPARE(d.AlarmVOLMA, 77);
    QCOMPARE(d.flagaBledu, 0xA5);
    // The same two bytes serve twice: unsigned 0xFFFE for nadrzedny, and signed -2 tenths for pom3
    // (-0.2).
    QCOMPARE(d.nadrzedny, 0xFFFE);
    QCOMPARE(d.pom3, -0.2);
    // Byte 17 0xE4 gives a bateria of 0x64 from its low seven bits and sets jestWrej. Byte 18 0xFD
    // leaves wilgotnosc1 clear and sets wilgotnosc2.
    QCOMPARE(int(d.bateria), 0x64);
    QVERIFY(d.jestWrej);
    QVERIFY(!d.wilgotnosc1);
    QVERIFY(d.wilgotnosc2);
    QCOMPARE(int(d.status), 0x21);
    // Three bytes at 28 form a big-endian 24-bit value: 12 34 56 → 0x123456.
    QCOMPARE(d.strona_rej, 0x123456);
    QCOMPARE(d.Drzwi2, false);
    QCOMPARE(QByteArray(d.nazwa), QByteArray("kept"));
    QCOMPARE(d.dzielnik, 7);

    // Like humidity, an AlarmVOLMA byte above 100 becomes BRAK_WILGOTNOSCI_INT.
    QVERIFY(DekodujOdczyt(Zmien(odp, {{5, Bajt1(101)}}), TERAZ, d));
    QCOMPARE(d.AlarmVOLMA, BRAK_WILGOTNOSCI_INT);
}

// wynik is the command's result code. 0 is success; 8 and -200000 are failures on the serial and
// UDP paths.
void TestDekodery::dokonczenieOdczytu_data() {
    QTest::addColumn<int>("wynik");
    QTest::addColumn<double>("wilgPrzed");
    QTest::addColumn<double>("temperatura");
    QTest::addColumn<double>("wilg");
    QTest::addColumn<bool>("czasTeraz");

    // On success only a humidity of exactly 0 changes, to BRAK_WILGOTNOSCI. Other values,
    // including the BLAD_CZUJNIKA mark, stay, and czas_odczytu keeps its value.
    QTest::newRow("success, humidity 0 becomes absent") << 0 << 0.0 << 23.4 << BRAK_WILGOTNOSCI << false;
    QTest::newRow("success, humidity kept") << 0 << 55.0 << 23.4 << 55.0 << false;
    QTest::newRow("success, error mark kept") << 0 << BLAD_CZUJNIKA << 23.4 << BLAD_CZUJNIKA << false;
    // On any failure both temperatura and wilg become BRAK_ODCZYTU and czas_odczytu becomes now,
    // whatever humidity was there.
    QTest::newRow("failure marks no reading") << 8 << 0.0 << BRAK_ODCZYTU << BRAK_ODCZYTU << true;
    QTest::newRow("UDP failure marks no reading") << -200000 << 55.0 << BRAK_ODCZYTU << BRAK_ODCZYTU << true;
}

void TestDekodery::dokonczenieOdczytu() {
    QFETCH(int, wynik);
    TDanePAVO d;
    d.temperatura = 23.4;
    QFETCH(double, wilgPrzed);
    d.wilg = wilgPrzed;
    d.pom3 = 1.5;
    d.czas_odczytu = 100.0;
    DokonczOdczyt(d, wynik, TERAZ);
    QTEST(d.temperatura, "temperatura");
    QTEST(d.wilg, "wilg");
    // pom3 is never touched by DokonczOdczyt, on success or failure.
    QCOMPARE(d.pom3, 1.5);
    QFETCH(bool, czasTeraz);
    QCOMPARE(d.czas_odczytu, czasTeraz ? TERAZ : 100.0);
}

// Each row gives a full reply, its required length, and a decoder wrapper. The wrapper returns
// true if the decoder accepted the reply or changed its output. A refusal that still writes the
// output therefore counts as decoded.
void TestDekodery::krotkaOdpowiedzNieJestDekodowana_data() {
    QTest::addColumn<QByteArray>("pelna");
    QTest::addColumn<int>("wymagana");
    QTest::addColumn<std::function<bool(const QByteArray&)>>("dekoduj");

    using F = std::function<bool(const QByteArray&)>;
    // Starting values of 1 (or 7.0, 9.0, zero IP) are markers that the wrapper checks for change.
    QTest::newRow("soft") << NaprawCrc(Hex("F6 4A AB 00 11 4F 6B 39 30 00 00 02 01 34 03 00 00")) << 17
                          << F([](const QByteArray& b) {
                                 uint32_t d = 1, n = 1;
                                 return DekodujSoft(b, d, n) || d != 1 || n != 1;
                             });
    QTest::newRow("clock") << NaprawCrc(Hex("01 46 04 00 0D 18 05 06 0C 00 00 00 00")) << 13
                           << F([](const QByteArray& b) {
                                  TDateTime c = 7.0;
                                  return DekodujCzas(b, c) || c != 7.0;
                              });
    // 0x01 fills every slot with 0x0101, which is neither empty pattern, so the full block yields
    // sensors.
    QTest::newRow("radio memory") << NaprawCrc(Hex("01 46 31 00 A7") + QByteArray(162, '\x01')) << 167
                                  << F([](const QByteArray& b) { return !CzujnikiZPamieci(b).isEmpty(); });
    QTest::newRow("reading") << Zmien(PustyOdczyt(), {{9, BE16(0x00EA)}}) << 33 << F([](const QByteArray& b) {
        TDanePAVO d;
        d.temperatura = 9.0;
        return DekodujOdczyt(b, TERAZ, d) || d.temperatura != 9.0;
    });
    QTest::newRow("network record") << NaprawCrc(Hex("01 4A 02 00 E3") + QByteArray(222, '\x11')) << 227
                                    << F([](const QByteArray& b) {
                                           eth_config_t e{};
                                           return DekodujETH(b, e) || e.ip[0] != 0;
                                       });
    // The discovery datagram carries no repaired CRC, since DekodujOdkrycie does not check it (see
    // the "CRC is not tested" row).
    QTest::newRow("discovery") << Hex("39 30 00 00 01 4A AB 00 11 4F 6B 39 30 00 00 02 01 34 03") << 19
                               << F([](const QByteArray& b) {
                                      THubLAN h;
                                      return DekodujOdkrycie(b, h) || h.nrSeryjny != 0;
                                  });
}

void TestDekodery::krotkaOdpowiedzNieJestDekodowana() {
    QFETCH(QByteArray, pelna);
    QFETCH(int, wymagana);
    QFETCH(std::function<bool(const QByteArray&)>, dekoduj);
    QCOMPARE(pelna.size(), wymagana);
    QVERIFY2(dekoduj(pelna), "the full reply must decode");
    // Every prefix from 0 bytes up to one byte short must be refused without touching the output.
    // The row name shows the first length that decoded.
    for (int n = 0; n < wymagana; ++n) {
        QVERIFY2(!dekoduj(pelna.left(n)), qPrintable(QStringLiteral("decoded %1 bytes").arg(n)));
    }
}

// The soft word is the four bytes after the little-endian serial, read little-endian: 02 01 34 03
// gives 0x03340102. That holds kind 0x34 in the third byte, variant 3 in the top byte and version
// 0x0102 = 258 in the low half.
void TestDekodery::soft() {
    const QByteArray odp = NaprawCrc(Hex("F6 4A AB 00 11 4F 6B 39 30 00 00 02 01 34 03 00 00"));
    uint32_t data = 0, nr = 0;
    QVERIFY(DekodujSoft(odp, data, nr));
    QCOMPARE(nr, 12345u);
    QCOMPARE(data, 0x03340102u);
    QCOMPARE(int(RodzajCentrali(data)), 0x34);
    QCOMPARE(int(WariantCentrali(data)), 3);
    QCOMPARE(data & 0xFFFF, 258u);
}

void TestDekodery::nazwaModelu_data() {
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<int>("wariant");
    QTest::addColumn<QString>("nazwa");
    // Kind 0x34 names variant 2 GSM and variant 3 HD. Every other variant, 0 and 7 included, maps
    // to ECO, and any other kind maps to VELTRA.
    QTest::newRow("KLD variant 2") << 0x34 << 2 << "KLD-02-HD-GSM";
    QTest::newRow("KLD variant 3") << 0x34 << 3 << "KLD-02-HD";
    QTest::newRow("KLD variant 7") << 0x34 << 7 << "KLD-02-ECO";
    QTest::newRow("KLD variant 0") << 0x34 << 0 << "KLD-02-ECO";
    QTest::newRow("other kind, variant 3") << 0x35 << 3 << "VELTRA";
    QTest::newRow("kind 0") << 0 << 2 << "VELTRA";
}

void TestDekodery::nazwaModelu() {
    QFETCH(int, rodzaj);
    QFETCH(int, wariant);
    QTEST(NazwaModelu(static_cast<uint8_t>(rodzaj), static_cast<uint8_t>(wariant)), "nazwa");
}

void TestDekodery::czas_data() {
    QTest::addColumn<QByteArray>("odp");
    QTest::addColumn<bool>("poprawny");
    QTest::addColumn<QString>("oczekiwany");
    // Bytes 5 to 10 are year offset, month, day, hour, minute and second as plain binary. 0x0C
    // 0x22 0x38 are 12:34:56, not BCD.
    const QByteArray o = NaprawCrc(Hex("01 46 04 00 0D 18 05 06 0C 22 38 00 00"));
    QTest::newRow("plain numbers, not BCD") << o << true << "2024-05-06T12:34:56";
    // The year is 2000 plus the byte, so 99 gives 2099 and 255 gives 2255.
    QTest::newRow("year byte 99") << Zmien(o, {{5, Bajt1(99)}}) << true << "2099-05-06T12:34:56";
    QTest::newRow("year byte 255") << Zmien(o, {{5, Bajt1(255)}}) << true << "2255-05-06T12:34:56";
    QTest::newRow("29 February 2024") << Zmien(o, {{6, Hex("02 1D")}}) << true << "2024-02-29T12:34:56";
    // Year 23 with 29 February is refused because 2023 is not a leap year, while 2024 in the row
    // above is accepted.
    QTest::newRow("29 February 2023") << Zmien(o, {{5, Hex("17 02 1D")}}) << false << "";
    QTest::newRow("month 13") << Zmien(o, {{6, Bajt1(13)}}) << false << "";
    QTest::newRow("month 0") << Zmien(o, {{6, Bajt1(0)}}) << false << "";
    QTest::newRow("day 0") << Zmien(o, {{7, Bajt1(0)}}) << false << "";
    QTest::newRow("hour 24") << Zmien(o, {{8, Bajt1(24)}}) << false << "";
    QTest::newRow("minute 60") << Zmien(o, {{9, Bajt1(60)}}) << false << "";
    QTest::newRow("second 60") << Zmien(o, {{10, Bajt1(60)}}) << false << "";
}

void TestDekodery::czas() {
    QFETCH(QByteArray, odp);
    QFETCH(bool, poprawny);
    TDateTime c = 7.0;
    QCOMPARE(DekodujCzas(odp, c), poprawny);
    if (poprawny) {
        QTEST(DataCzasDoQt(c).toString(Qt::ISODate), "oczekiwany");
    }
}

// DaneCzasu writes the six clock bytes; the year goes out as a single byte, year modulo 100.
void TestDekodery::daneCzasu_data() {
    QTest::addColumn<QDateTime>("czas");
    QTest::addColumn<QByteArray>("dane");
    QTest::addColumn<QString>("poPowrocie");
    QTest::newRow("milliseconds dropped") << QDateTime(QDate(2024, 5, 6), QTime(12, 34, 56, 999))
                                          << Hex("18 05 06 0C 22 38") << "2024-05-06T12:34:56";
    QTest::newRow("2099 unchanged") << QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))
                                    << Hex("63 0C 1F 17 3B 3B") << "2099-12-31T23:59:59";
    // 1999 goes out as 0x63 (99) and is read back as 2099. 2100 goes out as 00 and comes back as
    // 2000.
    QTest::newRow("1999 a century later")
        << QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5)) << Hex("63 01 02 03 04 05") << "2099-01-02T03:04:05";
    QTest::newRow("2100 a century earlier")
        << QDateTime(QDate(2100, 3, 1), QTime(0, 0, 0)) << Hex("00 03 01 00 00 00") << "2000-03-01T00:00:00";
}

void TestDekodery::daneCzasu() {
    QFETCH(QDateTime, czas);
    QFETCH(QByteArray, dane);
    const QByteArray wyslane = DaneCzasu(DataCzasZQt(czas));
    QCOMPARE(wyslane.toHex(' '), dane.toHex(' '));
    // The hub echoes what it was sent; the PC reads it back as 2000 + the year byte.
    TDateTime zwrocony = 0.0;
    // The echo frame is 5 header bytes, 6 clock bytes and 2 CRC bytes, 13 in all, matching the
    // 0x0D in the header.
    QVERIFY(DekodujCzas(NaprawCrc(Hex("01 47 04 00 0D") + wyslane + Hex("00 00")), zwrocony));
    QTEST(DataCzasDoQt(zwrocony).toString(Qt::ISODate), "poPowrocie");
}

// The block holds 64 big-endian two-byte slots after the 5-byte header. CzujnikiZPamieci lists
// them in slot order and skips 0xFFFF and 0x0000. The 34 trailing 0x5A bytes never show up as
// sensors.
void TestDekodery::pamiecRadiowa_data() {
    QTest::addColumn<QByteArray>("odp");
    QTest::addColumn<QList<uint16_t>>("numery");
    const QByteArray pusta =
        NaprawCrc(Hex("01 46 31 00 A7") + QByteArray(128, '\xFF') + QByteArray(34, '\x5A'));
    QTest::newRow("all 0xFFFF") << pusta << QList<uint16_t>{};
    // A block of all zero slots is as empty as one of all 0xFFFF slots.
    QTest::newRow("all 0x0000") << Zmien(pusta, {{5, QByteArray(128, '\0')}}) << QList<uint16_t>{};
    QTest::newRow("0x0000 between two used")
        << Zmien(pusta, {{5, Hex("12 67 00 00 00 01")}}) << QList<uint16_t>{0x1267, 1};
    // Only the two whole-slot patterns are empty: 0x00FF and 0xFF00 count as sensors.
    QTest::newRow("half-empty patterns are used")
        << Zmien(pusta, {{5, Hex("00 FF FF 00")}}) << QList<uint16_t>{0x00FF, 0xFF00};
    // Slot 63 starts at 5 + 63 × 2 = 131. The number listed for slot 0 is listed again for it,
    // with no deduplication.
    QTest::newRow("last slot, repeats kept")
        << Zmien(pusta, {{5, Hex("30 39")}, {131, Hex("30 39")}}) << QList<uint16_t>{12345, 12345};
}

void TestDekodery::pamiecRadiowa() {
    QFETCH(QByteArray, odp);
    QTEST(CzujnikiZPamieci(odp), "numery");
}

// 220 record bytes of i × 7 + 3. Because 7 is odd these are all distinct, so any field read from
// the wrong offset shows.
void TestDekodery::rekordSieci() {
    QByteArray dane(220, '\0');
    for (int i = 0; i < dane.size(); ++i) {
        dane[i] = static_cast<char>(i * 7 + 3);
    }
    eth_config_t e{};
    QVERIFY(DekodujETH(NaprawCrc(Hex("01 4A 02 00 E3") + dane + Hex("00 00")), e));
    QCOMPARE(BajtyETH(e), dane);
    // ip_from_dhcp sits at record offset 83 and pan_id_radio at 154. Their expected bytes are (83
    // × 7 + 3) mod 256 = 72 and (154 × 7 + 3) mod 256 = 57.
    QCOMPARE(int(e.ip_from_dhcp), int(uint8_t(83 * 7 + 3)));
    QCOMPARE(int(e.pan_id_radio), int(uint8_t(154 * 7 + 3)));

    // Changing ip must alter exactly the first four bytes of what BajtyETH produces and leave the
    // other 216 as read.
    const uint8_t nowy[4] = {10, 0, 0, 5};
    std::memcpy(e.ip, nowy, 4);
    const QByteArray po = BajtyETH(e);
    QCOMPARE(po.left(4), Hex("0A 00 00 05"));
    QCOMPARE(po.mid(4), dane.mid(4));
}

// d is 21 bytes: the 4-byte identity and then a 17-byte reply. That places "Ok" at offset 9, right
// after the 5-byte header.
void TestDekodery::odkrycie_data() {
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("przyjety");
    QTest::addColumn<uint>("nr");
    QTest::addColumn<uint>("wersja");
    QTest::addColumn<QString>("model");
    // Identity, header 01 4A AB 00 11, "Ok", serial 12345 LE, version 0x0102 LE, kind 0x34, variant 3, CRC.
    const QByteArray d = NaprawCrc(Hex("39 30 00 00 01 4A AB 00 11 4F 6B 39 30 00 00 02 01 34 03 00 00"));
    QTest::newRow("KLD-02-HD") << d << true << 12345u << 258u << "KLD-02-HD";
    // The last two bytes are replaced with arbitrary ones and the datagram is still accepted.
    QTest::newRow("CRC is not tested") << d.left(19) + Hex("DE AD") << true << 12345u << 258u << "KLD-02-HD";
    QTest::newRow("other kind") << Zmien(d, {{17, Hex("01 03")}}) << true << 12345u << 258u << "VELTRA";
    // 0xFF bytes over serial and version must decode as 0xFFFFFFFF and 0xFFFF, with no field
    // shifted.
    QTest::newRow("bytes above 127 keep offsets")
        << Zmien(d, {{11, Hex("FF FF FF FF FF FF")}}) << true << 0xFFFFFFFFu << 0xFFFFu << "KLD-02-HD";
    // "Ok" must begin at offset 9. At offset 8 the datagram is refused, and a refused datagram
    // leaves serial and version at 0.
    QTest::newRow("Ok at offset 8") << Zmien(d, {{8, Hex("4F 6B 00")}}) << false << 0u << 0u << "";
    // The first "Ok" found decides, so an earlier copy at offset 2 causes rejection even though
    // offset 9 still holds one.
    QTest::newRow("Ok first found before offset 9")
        << Zmien(d, {{2, Hex("4F 6B")}}) << false << 0u << 0u << "";
    // An extra "Ok" after the proper one is harmless.
    QTest::newRow("Ok later too") << d + "Ok" << true << 12345u << 258u << "KLD-02-HD";
    // Any "INVALID" inside the scanned part rejects the datagram.
    QTest::newRow("INVALID") << d + "INVALID" << false << 0u << 0u << "";
    // With 79 spaces, "INVALID" starts at 21 + 79 = 100, outside the part that is scanned, so the
    // datagram is accepted.
    QTest::newRow("INVALID past the buffer")
        << d + QByteArray(79, ' ') + "INVALID" << true << 12345u << 258u << "KLD-02-HD";
    // With 76 spaces, "INVALID" starts at offset 97 and runs past the scanned part. Because it is
    // not wholly inside, it does not count.
    QTest::newRow("INVALID across the buffer end")
        << d + QByteArray(76, ' ') + "INVALID" << true << 12345u << 258u << "KLD-02-HD";
}

void TestDekodery::odkrycie() {
    QFETCH(QByteArray, datagram);
    THubLAN hub;
    QTEST(DekodujOdkrycie(datagram, hub), "przyjety");
    QTEST(uint(hub.nrSeryjny), "nr");
    QTEST(uint(hub.wersja), "wersja");
    QFETCH(QString, model);
    // Rejected rows carry an empty model, so NazwaModelu is checked only for accepted datagrams.
    if (!model.isEmpty()) {
        QCOMPARE(NazwaModelu(hub.rodzaj, hub.wariant), model);
    }
}

void TestDekodery::echoIKoniecOdkrywania() {
    const QByteArray zapytanie = DatagramOdkrywania();
    // The query uses FF FF FF FF in the identity field; its header names a length of 7 bytes.
    QCOMPARE(zapytanie, Hex("FF FF FF FF 01 4A AB 00 07 3F FA"));
    QVERIFY(JestWlasnymEchem(zapytanie, zapytanie));
    // A datagram that starts with the query counts as an echo even with trailing bytes.
    QVERIFY(JestWlasnymEchem(zapytanie + QByteArray(89, '\0'), zapytanie));
    // Another identity in the first four bytes makes it not an echo, as does a datagram shorter
    // than the query.
    QVERIFY(!JestWlasnymEchem(Zmien(zapytanie, {{0, Hex("39 30 00 00")}}), zapytanie));
    QVERIFY(!JestWlasnymEchem(zapytanie.left(10), zapytanie));
    // An empty datagram ends discovery, as does a zero identity followed by a full "Ok" header.
    // Four bytes alone do not, if the identity is nonzero.
    QVERIFY(KoniecOdkrywania(QByteArray()));
    QVERIFY(KoniecOdkrywania(Hex("00 00 00 00 01 4A AB 00 11 4F 6B")));
    QVERIFY(!KoniecOdkrywania(Hex("00 00 00 01")));
}

QTEST_GUILESS_MAIN(TestDekodery)
#include "test_dekodery.moc"
