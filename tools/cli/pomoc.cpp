/*
 * Builds the companion's help once as data (Pomoc) and renders it as the --help text, with each
 * entry word-wrapped by Wpis at 80 columns under a fixed indent per section. The order is usage,
 * description, general options, each command with its own options, exit statuses, environment and
 * closing notes. The option and command tables come from komendy.h, and TekstWersji gives the
 * --version line.
 */
#include "pomoc.h"

#include "komendy.h"

#include <QTextStream>
#include <QtGlobal>

const TPomoc& Pomoc() {
    // A function-local static, built on the first call and shared by every later one. The text for
    // status 3 describes the case that WYJSCIE_ODRZUCONY reports.
    static const TPomoc pomoc{
        QStringLiteral("veltra-cli"),
        QStringLiteral("veltra-cli [--port DEVICE [--serial N] | --lan SERIAL [--hub-ip A]] [--address N] "
                       "[--timeout MS] [--json] [--log FILE] [--log-secrets] COMMAND [ARGS]"),
        QStringLiteral(
            "Commissions a measuring hub and its radio sensors from the command line, over a serial port "
            "(USB cable) or the local network, with the same link as the wizard."),
        {
            {QStringLiteral("0"), QStringLiteral("success")},
            {QStringLiteral("1"),
             QStringLiteral(
                 "the hub did not answer or refused, the port could not be opened, or a file could "
                 "not be written; stderr names the cause (with --json, stdout carries it too)")},
            {QStringLiteral("2"),
             QStringLiteral(
                 "usage error, or a refusal that --force overrides where the command offers it (a "
                 "file that exists, a fixed address or PAN ID the check refuses); nothing was sent "
                 "and no file was written")},
            {QStringLiteral("3"),
             QStringLiteral("accept: a sensor failed or an expected one is missing; the output names them")},
        },
        {
            {QStringLiteral("VELTRA_PORTS"),
             QStringLiteral("further serial device paths to list, separated by colons")},
            {QStringLiteral("VELTRA_NO_SYSTEM_PORTS"), QStringLiteral("1 leaves the system's own ports out")},
            {QStringLiteral("XDG_DATA_HOME"),
             QStringLiteral(
                 "where the copies of the network record (under veltra-config-tool/kopie) and the sensors' "
                 "names (under veltra-config-tool/nazwy) are kept")},
        },
        QStringLiteral(
            "Times are this computer's local time, written YYYY-MM-DDTHH:MM:SS. An option's value may "
            "follow it as the next argument or after '=' (--port=/dev/ttyUSB0). '--' ends the options: "
            "every argument after it is taken as it stands, a name that starts with '-' too."),
    };
    return pomoc;
}

namespace {

constexpr int SZEROKOSC = 80;

// The option name plus its argument placeholder when it takes one, e.g. "--port DEVICE".
QString Nazwa(const TOpcja& o) {
    return o.argument.isEmpty() ? o.nazwa : o.nazwa + QLatin1Char(' ') + o.argument;
}

// `poczatek` and then `opis`, its words wrapped at 80 columns with the lines after the first indented to
// `wciecie`; a start longer than the indent puts the text on the next line. A word longer than a line
// stands alone.
void Wpis(QTextStream& s, const QString& poczatek, int wciecie, const QString& opis) {
    QString linia = poczatek;
    // A start wider than the indent cannot share a line with the text, so it stands alone and the
    // text begins on a fresh indented line. A start that fits is padded to exactly the indent.
    if (linia.size() > wciecie) {
        s << linia << '\n';
        linia = QString(wciecie, QLatin1Char(' '));
    } else {
        linia = linia.leftJustified(wciecie);
    }
    // `pusta` marks a line with no word yet. The first word then gets no leading space, and a word
    // too long for any line is placed instead of breaking before it again.
    bool pusta = true;
    for (const QString& slowo : opis.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Breaks when the space and the word would pass 80 columns: a 76-character line cannot
        // take a 4-character word, since 76 + 1 + 4 = 81.
        if (!pusta && linia.size() + 1 + slowo.size() > SZEROKOSC) {
            s << linia << '\n';
            linia = QString(wciecie, QLatin1Char(' '));
            pusta = true;
        }
        linia += (pusta ? QString() : QStringLiteral(" ")) + slowo;
        pusta = false;
    }
    s << linia << '\n';
}

} // namespace

QString TekstPomocy() {
    const TPomoc& p = Pomoc();
    QString tekst;
    QTextStream s(&tekst);
    // "usage: " is exactly 7 wide, so the syntax starts on the same line and wraps under its first
    // character.
    Wpis(s, QStringLiteral("usage: "), 7, p.skladnia);
    s << '\n';
    Wpis(s, QString(), 0, p.opis);
    s << "\noptions:\n";
    for (const auto& o : OpcjeOgolne()) {
        // A name such as "  --timeout MS" (14 characters) is padded to 21, while a longer header
        // takes a line of its own.
        Wpis(s, QStringLiteral("  ") + Nazwa(o), 21, o.opis);
    }
    s << "\ncommands:\n";
    for (const auto& k : Komendy()) {
        const QString naglowek = k.argumenty.isEmpty() ? k.nazwa : k.nazwa + QLatin1Char(' ') + k.argumenty;
        Wpis(s, QStringLiteral("  ") + naglowek, 21, k.opis);
        for (const auto& o : k.opcje) {
            Wpis(s, QStringLiteral("    ") + Nazwa(o), 21, o.opis);
        }
    }
    s << "\nexit status:\n";
    for (const auto& [kod, opis] : p.kodyWyjscia) {
        Wpis(s, QStringLiteral("  ") + kod, 5, opis);
    }
    s << "\nenvironment:\n";
    for (const auto& [nazwa, opis] : p.srodowisko) {
        // Indent 25 leaves room for the longest name, "  VELTRA_NO_SYSTEM_PORTS" at 24 characters,
        // so every variable's text starts on its own line.
        Wpis(s, QStringLiteral("  ") + nazwa, 25, opis);
    }
    s << '\n';
    Wpis(s, QString(), 0, p.uwagi);
    return tekst;
}

QString TekstWersji() {
    // qVersion() reports the Qt the program runs with, which may differ from the Qt it was built
    // against.
    return QStringLiteral("veltra-cli %1 (Qt %2)")
        .arg(QStringLiteral(VELTRA_WERSJA), QString::fromLatin1(qVersion()));
}
