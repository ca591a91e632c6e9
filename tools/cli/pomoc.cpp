#include "pomoc.h"

#include <QTextStream>

const TPomoc& Pomoc() {
    static const TPomoc pomoc{
        QStringLiteral("veltra-cli"),
        QStringLiteral("veltra-cli [--port DEVICE [--serial N] | --lan SERIAL [--hub-ip A]] [--address N] "
                       "[--timeout MS] [--json] [--log FILE] COMMAND [ARGS]"),
        QStringLiteral(
            "Commissions a measuring hub and its radio sensors from the command line, over a serial port "
            "(USB cable) or the local network, with the same link as the wizard."),
        {
            {QStringLiteral("--port"), QStringLiteral("DEVICE"),
             QStringLiteral("talk over this serial port (a device path, or COMn on Windows)")},
            {QStringLiteral("--lan"), QStringLiteral("SERIAL"),
             QStringLiteral(
                 "talk over the local network to the hub with this serial number (1 to 4294967294); a "
                 "discovery first learns its address, and replies from any other address are ignored; "
                 "nothing is sent when two devices answer with this serial number")},
            {QStringLiteral("--hub-ip"), QStringLiteral("A"),
             QStringLiteral("with --lan: the hub's IPv4 address, instead of the discovery")},
            {QStringLiteral("--serial"), QStringLiteral("N"),
             QStringLiteral("with --port: before every write, make sure the hub on the port has this serial "
                            "number; another hub, or none, gets nothing (without it, the serial number the "
                            "hub gives first is checked before and after each write)")},
            {QStringLiteral("--address"), QStringLiteral("N"),
             QStringLiteral(
                 "hub bus address, 0 to 255; default 1 on a serial port (246 for info), the serial "
                 "number's low byte on the network")},
            {QStringLiteral("--timeout"), QStringLiteral("MS"),
             QStringLiteral("reply timeout of every attempt and of each discovery wait, 1 to 60000 ms; by "
                            "default 1000 (1500 for a sensor reading, 2000 for discovery)")},
            {QStringLiteral("--json"), {}, QStringLiteral("print one JSON document instead of text")},
            {QStringLiteral("--log"), QStringLiteral("FILE"),
             QStringLiteral(
                 "append every frame sent and received to FILE: time, TX or RX, serial device or IP "
                 "address, bytes in hex (UDP: the whole datagram); made readable by its owner only")},
            {QStringLiteral("--help"), {}, QStringLiteral("print this help and exit")},
        },
        {
            {QStringLiteral("ports"),
             {},
             QStringLiteral(
                 "list the serial ports the system offers, with their index and whether the USB scan "
                 "probes them (\"probed\": attached through USB or named in VELTRA_PORTS; the others, such "
                 "as "
                 "on-board ports, are \"not-probed\" and never opened); a reason column follows where a "
                 "probed port is known to be unusable"),
             {}},
            {QStringLiteral("discover"),
             {},
             QStringLiteral("find the hubs on the local network: serial number, firmware, model, IP address"),
             {}},
            {QStringLiteral("info"),
             {},
             QStringLiteral("read the hub's identity: serial number, model, firmware and soft word"),
             {}},
            {QStringLiteral("sensors"),
             {},
             QStringLiteral(
                 "list the registered sensors with kind, four values, time of reading, signal and "
                 "battery; a value without a measurement shows no-reading, sensor-error, absent or "
                 "sensor-lost"),
             {}},
            {QStringLiteral("remove"),
             QStringLiteral("SERIAL"),
             QStringLiteral(
                 "remove the sensor with this serial number (1 to 65534) from the hub; a sensor the hub's "
                 "radio memory does not list is refused and nothing is sent; done when the memory, read "
                 "again, no longer lists it"),
             {}},
            {QStringLiteral("restart"), {}, QStringLiteral("restart the hub"), {}},
            {QStringLiteral("status"), {}, QStringLiteral("read the hub's network status bytes"), {}},
            {QStringLiteral("clock"),
             {},
             QStringLiteral("read the hub's clock, or set it from this computer's local time"),
             {{QStringLiteral("--set"),
               {},
               QStringLiteral("set the hub's clock from this computer's clock; done when the clock read back "
                              "is within 2 s of it")}}},
            {QStringLiteral("net"),
             {},
             QStringLiteral(
                 "read the hub's network settings; with options, change only what is given, write "
                 "the record back and read it back (restart the hub to apply); before every write the "
                 "record the hub holds is kept as SERIAL-yyyyMMdd-HHmmss.bin in "
                 "$XDG_DATA_HOME/veltra-config-tool/kopie (default ~/.local/share/...), and without "
                 "that copy nothing is written; a record the hub no longer holds as it was read is "
                 "not written (status 1); a fixed address whose mask is not contiguous or has fewer "
                 "than 8 ones, whose IP address or gateway is the subnet's network or broadcast "
                 "address, whose gateway is outside the subnet or equal to the IP address is refused "
                 "with status 2"),
             {{QStringLiteral("--dhcp"), {}, QStringLiteral("take the address from DHCP")},
              {QStringLiteral("--static"), {}, QStringLiteral("use the fixed address, mask and gateway")},
              {QStringLiteral("--ip"), QStringLiteral("A"), QStringLiteral("fixed IPv4 address, a.b.c.d")},
              {QStringLiteral("--mask"), QStringLiteral("M"),
               QStringLiteral("subnet mask, a.b.c.d with contiguous leading ones")},
              {QStringLiteral("--gateway"), QStringLiteral("G"), QStringLiteral("default gateway, a.b.c.d")},
              {QStringLiteral("--pan"), QStringLiteral("N"),
               QStringLiteral("radio network identifier, 0 to 255")},
              {QStringLiteral("--restore"), QStringLiteral("FILE"),
               QStringLiteral("write a kept copy back to the hub whose serial number its name carries, after "
                              "printing each field it changes (passwords and PIN as hidden); with --serial, "
                              "the file's serial number and the hub's must both be that one")},
              {QStringLiteral("--backups"),
               {},
               QStringLiteral("list the kept copies: serial number, time, file; talks to no hub")},
              {QStringLiteral("--force"),
               {},
               QStringLiteral(
                   "write a fixed address the check refuses, or a copy to another hub than its own")}}},
            {QStringLiteral("report"),
             QStringLiteral("FILE"),
             QStringLiteral(
                 "write a commissioning report: identity, how the hub was reached, its clock beside "
                 "this computer's, the network settings and every sensor with kind, values, time of "
                 "reading, signal and battery; a PDF, or CSV when FILE ends in .csv; with --json "
                 "the same data is printed as one JSON document instead"),
             {}},
            {QStringLiteral("pair"),
             {},
             QStringLiteral("put the hub into radio search mode, list new sensors as they join, then end the "
                            "search and restart the hub; Ctrl+C, SIGTERM or SIGHUP ends the search early"),
             {{QStringLiteral("--ws"), {}, QStringLiteral("search for WS sensors (search mode 1)")},
              {QStringLiteral("--seconds"), QStringLiteral("S"),
               QStringLiteral("how long to search, 1 to 3600; default 60")}}},
        },
        {
            {QStringLiteral("0"), QStringLiteral("success")},
            {QStringLiteral("1"),
             QStringLiteral(
                 "the hub did not answer or refused; stderr names the result code and its meaning")},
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
        QStringLiteral("Times are this computer's local time, written YYYY-MM-DDTHH:MM:SS."),
    };
    return pomoc;
}

namespace {

QString Nazwa(const TOpcjaPomocy& o) {
    return o.argument.isEmpty() ? o.nazwa : o.nazwa + QLatin1Char(' ') + o.argument;
}

} // namespace

QString TekstPomocy() {
    const TPomoc& p = Pomoc();
    QString tekst;
    QTextStream s(&tekst);
    s << "usage: " << p.skladnia << "\n\n" << p.opis << "\n\noptions:\n";
    for (const auto& o : p.opcje) {
        s << "  " << Nazwa(o).leftJustified(18) << ' ' << o.opis << '\n';
    }
    s << "\ncommands:\n";
    for (const auto& k : p.komendy) {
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
