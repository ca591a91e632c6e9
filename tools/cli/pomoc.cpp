#include "pomoc.h"

#include "komendy.h"

#include <QTextStream>
#include <QtGlobal>

const TPomoc& Pomoc() {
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
            {QStringLiteral("2"), QStringLiteral("usage error; nothing was sent")},
        },
        {
            {QStringLiteral("VELTRA_PORTS"),
             QStringLiteral("further serial device paths to list, separated by colons")},
            {QStringLiteral("VELTRA_NO_SYSTEM_PORTS"), QStringLiteral("1 leaves the system's own ports out")},
            {QStringLiteral("XDG_DATA_HOME"),
             QStringLiteral(
                 "where the copies of the network record are kept (under veltra-config-tool/kopie)")},
        },
        QStringLiteral(
            "Times are this computer's local time, written YYYY-MM-DDTHH:MM:SS. An option's value may "
            "follow it as the next argument or after '=' (--port=/dev/ttyUSB0)."),
    };
    return pomoc;
}

namespace {

QString Nazwa(const TOpcja& o) {
    return o.argument.isEmpty() ? o.nazwa : o.nazwa + QLatin1Char(' ') + o.argument;
}

} // namespace

QString TekstPomocy() {
    const TPomoc& p = Pomoc();
    QString tekst;
    QTextStream s(&tekst);
    s << "usage: " << p.skladnia << "\n\n" << p.opis << "\n\noptions:\n";
    for (const auto& o : OpcjeOgolne()) {
        s << "  " << Nazwa(o).leftJustified(18) << ' ' << o.opis << '\n';
    }
    s << "\ncommands:\n";
    for (const auto& k : Komendy()) {
        const QString naglowek = k.argumenty.isEmpty() ? k.nazwa : k.nazwa + QLatin1Char(' ') + k.argumenty;
        s << "  " << naglowek.leftJustified(18) << ' ' << k.opis << '\n';
        for (const auto& o : k.opcje) {
            s << "    " << Nazwa(o).leftJustified(16) << ' ' << o.opis << '\n';
        }
    }
    s << "\nexit status:\n";
    for (const auto& [kod, opis] : p.kodyWyjscia) {
        s << "  " << kod << "  " << opis << '\n';
    }
    s << "\nenvironment:\n";
    for (const auto& [nazwa, opis] : p.srodowisko) {
        s << "  " << nazwa.leftJustified(22) << ' ' << opis << '\n';
    }
    s << '\n' << p.uwagi << '\n';
    return tekst;
}

QString TekstWersji() {
    return QStringLiteral("veltra-cli %1 (Qt %2)")
        .arg(QStringLiteral(VELTRA_WERSJA), QString::fromLatin1(qVersion()));
}
