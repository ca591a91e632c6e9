/*
 * Tests the command-line parser CzytajArgumenty, which fills a TZlecenie or reports an error text.
 * It also checks that the help text and the hand-written man page agree with the command table
 * Komendy() and with OpcjeOgolne(). Data-driven pairs cover rejected lines, each matched against a
 * phrase of its error. They also cover accepted lines, checked for the command, the hub address
 * from AdresCentrali and the optional serial. Other pairs cover "--" ending the options, values
 * glued with '=', and the subnet-mask check built on CzytajIPv4 and JestMaska.
 */
#include "argumenty.h"
#include "komendy.h"
#include "pomoc.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class TestArgumenty : public QObject {
    Q_OBJECT

  private slots:
    void odrzucone_data();
    void odrzucone();
    void przyjete_data();
    void przyjete();
    void maska_data();
    void maska();
    void pomocOpisujeToCoParserPrzyjmuje();
    void stronaManOpisujeKazdaKomende();
    void wartosciPoRownaSie_data();
    void wartosciPoRownaSie();
    void koniecOpcji_data();
    void koniecOpcji();
    void pomocW80Kolumnach();
};

// "--" ends the options: what follows is taken as it stands, so a name or a file may start with '-'.
void TestArgumenty::koniecOpcji_data() {
    // nazwa and plik are empty when the line sets no sensor name or report file.
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QString>("plik");
    QTest::addColumn<bool>("json");
    // The prefix gives every row a serial link, so the hub commands parse.
    const QStringList p{"--port", "/dev/x"};
    QTest::newRow("name starting with -") << p + QStringList{"name", "7", "--", "-A"} << "-A"
                                          << "" << false;
    // Here "--" comes before the serial "7", so "--json" after it is the name and json stays
    // false.
    QTest::newRow("name that looks like an option")
        << p + QStringList{"name", "--", "7", "--json"} << "--json"
        << "" << false;
    // An option before "--" still counts, so json is true and "-" is the name.
    QTest::newRow("options before --") << p + QStringList{"--json", "name", "7", "--", "-"} << "-"
                                       << "" << true;
    // "-x" is taken as the value of --site; only "-r.pdf" after "--" becomes the report file.
    QTest::newRow("report file starting with -")
        << p + QStringList{"report", "--site", "-x", "--", "-r.pdf"} << ""
        << "-r.pdf" << false;
    // Only the first "--" ends the options; the second one is the name.
    QTest::newRow("a second -- is an argument") << p + QStringList{"name", "7", "--", "--"} << "--"
                                                << "" << false;
}

void TestArgumenty::koniecOpcji() {
    QFETCH(QStringList, argumenty);
    TZlecenie z;
    QString blad;
    QVERIFY2(CzytajArgumenty(argumenty, z, blad), qPrintable(blad));
    // QTEST compares with the column of that name in the current row.
    QTEST(z.nazwaCzujnika, "nazwa");
    QTEST(z.plikRaportu, "plik");
    QTEST(z.json, "json");
}

// The help fits a terminal of 80 columns and names every exit status the program gives.
void TestArgumenty::pomocW80Kolumnach() {
    const QString pomoc = TekstPomocy();
    for (const QString& linia : pomoc.split(QLatin1Char('\n'))) {
        QVERIFY2(linia.size() <= 80, qPrintable(linia));
    }
    // Takes the text from after "exit status:\n" up to the first blank line, so the codes are
    // looked for in that section only.
    const QString wyjscie =
        pomoc.section(QStringLiteral("exit status:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    // The two leading spaces and one trailing space keep "  1 " from matching inside something
    // like "  10".
    for (const char* kod : {"  0 ", "  1 ", "  2 ", "  3 "}) {
        QVERIFY2(wyjscie.contains(QLatin1String(kod)), qPrintable(wyjscie));
    }
    // A description goes on under itself, never under the option names.
    QVERIFY2(pomoc.contains(QStringLiteral("\n  --lan SERIAL       talk over the local network")),
             qPrintable(pomoc));
}

// The man page is written by hand: every command and option the table declares must be in it, and the two
// commands wired beside the table as well.
void TestArgumenty::stronaManOpisujeKazdaKomende() {
    QFile plik(QStringLiteral(STRONA_MAN));
    QVERIFY(plik.open(QIODevice::ReadOnly));
    const QString strona = QString::fromUtf8(plik.readAll());
    // True when a line starts with .B, .BI or .BR, then the command, then a space or the line end;
    // MultilineOption lets ^ and $ match at each line. For example ".BR pair --seconds" matches
    // pair.
    const auto opisana = [&strona](const QString& komenda) {
        return QRegularExpression(QStringLiteral("^\\.B[IR]? %1( |$)").arg(komenda),
                                  QRegularExpression::MultilineOption)
            .match(strona)
            .hasMatch();
    };
    // Roff escapes a plain '-' as "\-", so "--port" is looked for as "\-\-port".
    const auto opcja = [](QString nazwa) { return nazwa.replace(QLatin1Char('-'), QLatin1String("\\-")); };
    for (const TKomenda& k : Komendy()) {
        QVERIFY2(opisana(k.nazwa), qPrintable(k.nazwa));
        for (const TOpcja& o : k.opcje) {
            QVERIFY2(strona.contains(opcja(o.nazwa)), qPrintable(k.nazwa + ' ' + o.nazwa));
        }
    }
    for (const TOpcja& o : OpcjeOgolne()) {
        QVERIFY2(strona.contains(opcja(o.nazwa)), qPrintable(o.nazwa));
    }
    for (const QString& komenda : {QStringLiteral("doctor"), QStringLiteral("bundle")}) {
        QVERIFY2(opisana(komenda), qPrintable(komenda));
    }
    // The page must also have these five section headers.
    for (const char* rozdzial :
         {".SH SYNOPSIS", ".SH COMMANDS", ".SH EXIT STATUS", ".SH FILES", ".SH EXAMPLES"}) {
        QVERIFY2(strona.contains(QLatin1String(rozdzial)), rozdzial);
    }
}

void TestArgumenty::wartosciPoRownaSie_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("dziennik");
    QTest::addColumn<bool>("sekrety");
    QTest::addColumn<int>("sekundy");
    // The sekundy column is 60 wherever no --seconds is given, since 60 is the value_or default
    // read below.
    QTest::newRow("--port=") << QStringList{"--port=/dev/x", "info"} << "/dev/x"
                             << "" << false << 60;
    // Only the first '=' splits, so the device keeps "a=b".
    QTest::newRow("only the first = splits") << QStringList{"--port=/dev/a=b", "info"} << "/dev/a=b"
                                             << "" << false << 60;
    QTest::newRow("command option glued")
        << QStringList{"--port", "/dev/x", "pair", "--seconds=5"} << "/dev/x"
        << "" << false << 5;
    QTest::newRow("log with secrets kept")
        << QStringList{"--log=/tmp/r.log", "--log-secrets", "--port", "/dev/x", "info"} << "/dev/x"
        << "/tmp/r.log" << true << 60;
    // The program's own frame log of its last runs is masked too, so the flag stands without --log.
    QTest::newRow("secrets without --log")
        << QStringList{"--log-secrets", "--port", "/dev/x", "info"} << "/dev/x"
        << "" << true << 60;
    // The log path is given as a separate argument; sekrety stays false when --log-secrets is
    // absent.
    QTest::newRow("log masked by default")
        << QStringList{"--port", "/dev/x", "--log", "/tmp/r.log", "info"} << "/dev/x"
        << "/tmp/r.log" << false << 60;
}

void TestArgumenty::wartosciPoRownaSie() {
    QFETCH(QStringList, argumenty);
    TZlecenie z;
    QString blad;
    QVERIFY2(CzytajArgumenty(argumenty, z, blad), qPrintable(blad));
    // value_or(QString()) maps an unset port or log to the empty string of the column.
    QTEST(z.port.value_or(QString()), "port");
    QTEST(z.dziennik.value_or(QString()), "dziennik");
    QTEST(z.logSekrety, "sekrety");
    QTEST(z.sekundy.value_or(60), "sekundy");
}

// The help is the only description of the command line; it must not drift from the parser.
void TestArgumenty::pomocOpisujeToCoParserPrzyjmuje() {
    // For each command, builds a line that should be accepted: a link, --json, the command name,
    // and "7" for every word of its argument synopsis.
    for (const auto& k : Komendy()) {
        QStringList argumenty{"--port", "/dev/x", "--json", k.nazwa};
        // One value for each argument the help names ("SENSOR TEXT" takes two).
        for (qsizetype i = 0; i < k.argumenty.split(QLatin1Char(' '), Qt::SkipEmptyParts).size(); ++i) {
            argumenty << "7";
        }
        TZlecenie z;
        QString blad;
        QVERIFY2(CzytajArgumenty(argumenty, z, blad), qPrintable(k.nazwa + ": " + blad));
        // Each option of the command is added in turn, followed by a value when it declares one.
        for (const auto& o : k.opcje) {
            TZlecenie zo;
            const QStringList zOpcja =
                argumenty +
                (o.argument.isEmpty() ? QStringList{o.nazwa} : QStringList{o.nazwa, "255.255.255.0"});
            const bool przyjeta = CzytajArgumenty(zOpcja, zo, blad);
            // Passes when the line is accepted or rejected for any reason except an unknown
            // option, since ranges and exclusions can still reject it.
            QVERIFY2(przyjeta || !blad.contains("unknown option"), qPrintable(o.nazwa + ": " + blad));
        }
    }
    // General options go after "ports", which needs no link, with the value "1".
    for (const auto& o : OpcjeOgolne()) {
        TZlecenie z;
        QString blad;
        // Whether the line was accepted is ignored; only an "unknown option" error fails.
        CzytajArgumenty(QStringList{"ports", o.nazwa} +
                            (o.argument.isEmpty() ? QStringList{} : QStringList{"1"}),
                        z, blad);
        QVERIFY2(!blad.contains("unknown option"), qPrintable(o.nazwa));
    }
}

void TestArgumenty::odrzucone_data() {
    // Each row must fail, with the given phrase somewhere in the error text.
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("komunikat");
    const QStringList p{"--port", "/dev/x"};
    QTest::newRow("no command") << QStringList{"--json"} << "no command";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << "unknown command";
    QTest::newRow("unknown option") << p + QStringList{"info", "--fast"} << "unknown option";
    QTest::newRow("hub command without a link")
        << QStringList{"info"} << "needs --port DEVICE or --lan SERIAL";
    QTest::newRow("both links") << QStringList{"--port", "/dev/x", "--lan", "5", "info"} << "not both";
    QTest::newRow("address 256") << p + QStringList{"--address", "256", "info"} << "from 0 to 255";
    QTest::newRow("address negative") << p + QStringList{"--address", "-1", "info"} << "from 0 to 255";
    // Only plain decimal is accepted: "0x10" and " 1" with its leading space both fail the range
    // check.
    QTest::newRow("address hex") << p + QStringList{"--address", "0x10", "info"} << "from 0 to 255";
    QTest::newRow("address with space") << p + QStringList{"--address", " 1", "info"} << "from 0 to 255";
    QTest::newRow("address missing") << p + QStringList{"info", "--address"} << "needs a value";
    // 4294967296 is 2^32, one past the largest 32-bit serial.
    QTest::newRow("serial too large") << QStringList{"--lan", "4294967296", "info"} << "from 0 to 4294967295";
    QTest::newRow("serial with sign") << QStringList{"--lan", "+5", "info"} << "from 0 to 4294967295";
    // 0 and 4294967295 are inside the range but still rejected, since neither names a single hub.
    QTest::newRow("serial 0: a blank hub") << QStringList{"--lan", "0", "status"} << "names no single hub";
    QTest::newRow("serial 4294967295: every hub")
        << QStringList{"--lan", "4294967295", "net", "--static"} << "names no single hub";
    QTest::newRow("hub address without --lan")
        << p + QStringList{"--hub-ip", "10.0.0.2", "info"} << "goes with --lan";
    QTest::newRow("hub address not IPv4")
        << QStringList{"--lan", "5", "--hub-ip", "hub.local", "info"} << "not an IPv4 address";
    QTest::newRow("empty device") << QStringList{"--port", "", "info"} << "needs a device";
    QTest::newRow("timeout 0") << p + QStringList{"--timeout", "0", "info"} << "from 1 to 60000";
    QTest::newRow("remove without serial") << p + QStringList{"remove"} << "one sensor serial";
    QTest::newRow("remove 0") << p + QStringList{"remove", "0"} << "from 1 to 65534";
    // Without "--" a leading '-' is read as an option; compare the rows of koniecOpcji.
    QTest::newRow("name starting with - without --")
        << p + QStringList{"name", "7", "-A"} << "unknown option '-A'";
    QTest::newRow("remove 65535") << p + QStringList{"remove", "65535"} << "from 1 to 65534";
    QTest::newRow("remove text") << p + QStringList{"remove", "12a"} << "from 1 to 65534";
    QTest::newRow("remove two") << p + QStringList{"remove", "1", "2"} << "one sensor serial";
    QTest::newRow("extra argument") << p + QStringList{"status", "now"} << "unexpected argument";
    QTest::newRow("ip with five parts")
        << p + QStringList{"net", "--ip", "1.2.3.4.5"} << "not an IPv4 address";
    QTest::newRow("ip part 256") << p + QStringList{"net", "--ip", "10.0.0.256"} << "not an IPv4 address";
    QTest::newRow("ip empty part") << p + QStringList{"net", "--ip", "10..0.1"} << "not an IPv4 address";
    // A part of four digits fails even though its value, 1, would fit.
    QTest::newRow("ip long part") << p + QStringList{"net", "--ip", "10.0.0.0001"} << "not an IPv4 address";
    QTest::newRow("gateway text") << p + QStringList{"net", "--gateway", "router"} << "not an IPv4 address";
    QTest::newRow("mask with a hole")
        << p + QStringList{"net", "--mask", "255.0.255.0"} << "not a subnet mask";
    QTest::newRow("pan 256") << p + QStringList{"net", "--pan", "256"} << "from 0 to 255";
    QTest::newRow("dhcp and static") << p + QStringList{"net", "--dhcp", "--static"} << "exclude each other";
    // Options that belong to one command are rejected elsewhere, with that command named.
    QTest::newRow("net option elsewhere")
        << p + QStringList{"status", "--pan", "3"} << "belongs to the net command";
    QTest::newRow("set elsewhere") << p + QStringList{"net", "--set"} << "belongs to the clock command";
    QTest::newRow("seconds 0") << p + QStringList{"pair", "--seconds", "0"} << "from 1 to 3600";
    QTest::newRow("ws elsewhere") << p + QStringList{"sensors", "--ws"} << "belongs to the pair command";
    QTest::newRow("--serial on the network")
        << QStringList{"--lan", "5", "--serial", "5", "restart"} << "--serial goes with --port";
    QTest::newRow("--serial too large")
        << p + QStringList{"--serial", "4294967296", "restart"} << "from 0 to 4294967295";
    QTest::newRow("--serial missing") << p + QStringList{"restart", "--serial"} << "needs a value";
    // A flag with "=1" attached is rejected instead of ignoring the value.
    QTest::newRow("flag with a value") << p + QStringList{"--json=1", "info"} << "--json takes no value";
    QTest::newRow("unknown option with a value")
        << p + QStringList{"--fast=1", "info"} << "unknown option '--fast'";
    // A glued value gets the same range check as a separate one: 300 is above 255.
    QTest::newRow("glued value checked")
        << QStringList{"--port=/dev/x", "--address=300", "info"} << "from 0 to 255";
}

void TestArgumenty::odrzucone() {
    QFETCH(QStringList, argumenty);
    QFETCH(QString, komunikat);
    TZlecenie z;
    QString blad;
    // Only the failure and the message are checked; z is not inspected.
    QVERIFY(!CzytajArgumenty(argumenty, z, blad));
    QVERIFY2(blad.contains(komunikat), qPrintable(blad));
}

void TestArgumenty::przyjete_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("komenda");
    QTest::addColumn<int>("adres");
    QTest::newRow("ports needs no link") << QStringList{"ports"} << "ports" << 1;
    QTest::newRow("discover, options after") << QStringList{"discover", "--json"} << "discover" << 1;
    // Over a serial port, info uses address 246 and the other commands use 1.
    QTest::newRow("info on a serial port uses 246")
        << QStringList{"--port", "/dev/x", "info"} << "info" << 246;
    QTest::newRow("other commands use 1") << QStringList{"--port", "/dev/x", "status"} << "status" << 1;
    // The low byte of 1234 (0x04D2) is 0xD2, which is 210.
    QTest::newRow("LAN uses the serial's low byte") << QStringList{"--lan", "1234", "info"} << "info" << 210;
    QTest::newRow("explicit address wins")
        << QStringList{"--lan", "1234", "--address", "0", "sensors"} << "sensors" << 0;
    // 4294967294 is 0xFFFFFFFE, so its low byte is 254.
    QTest::newRow("largest serial") << QStringList{"--lan", "4294967294", "status"} << "status" << 254;
    QTest::newRow("hub address given")
        << QStringList{"--lan", "1234", "--hub-ip", "10.0.0.2", "info"} << "info" << 210;
    // --help and --version parse without a command, leaving komenda empty.
    QTest::newRow("help alone") << QStringList{"--help"} << "" << 1;
    QTest::newRow("version alone") << QStringList{"--version"} << "" << 1;
    QTest::newRow("serial to check on a serial port")
        << QStringList{"--port", "/dev/x", "--serial", "4000000000", "net", "--pan", "3"} << "net" << 1;
}

void TestArgumenty::przyjete() {
    QFETCH(QStringList, argumenty);
    TZlecenie z;
    QString blad;
    QVERIFY2(CzytajArgumenty(argumenty, z, blad), qPrintable(blad));
    QTEST(z.komenda, "komenda");
    QTEST(int(z.AdresCentrali()), "adres");
    // z.serial must be set exactly when --serial appears, and must match the next argument as
    // decimal text; 4000000000 still fits in 32 bits.
    const qsizetype i = argumenty.indexOf(QStringLiteral("--serial"));
    QCOMPARE(z.serial.has_value(), i >= 0);
    if (i >= 0) {
        QCOMPARE(QString::number(*z.serial), argumenty[i + 1]);
    }
}

void TestArgumenty::maska_data() {
    QTest::addColumn<QString>("maska");
    QTest::addColumn<bool>("poprawna");
    QTest::newRow("/24") << "255.255.255.0" << true;
    QTest::newRow("/0") << "0.0.0.0" << true;
    QTest::newRow("/32") << "255.255.255.255" << true;
    QTest::newRow("/17") << "255.255.128.0" << true;
    QTest::newRow("trailing one") << "255.255.255.1" << false;
    // 127 is 01111111, so the mask starts with a zero bit.
    QTest::newRow("leading zero bit") << "127.255.255.0" << false;
}

void TestArgumenty::maska() {
    QFETCH(QString, maska);
    // Every row is a valid address, so parsing must succeed and JestMaska alone decides the
    // result.
    const auto m = CzytajIPv4(maska);
    QVERIFY(m);
    QTEST(JestMaska(*m), "poprawna");
}

// Supplies a main with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestArgumenty)
#include "test_argumenty.moc"
