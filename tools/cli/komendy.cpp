/*
 * Declares, as data, every option and command the CLI accepts, so one table serves both the help
 * text and the parser. Each TOpcja pairs its name, argument label and help line with a callback.
 * The callback pulls the value through a TCzytnik and stores it in one TZlecenie field, picked by
 * a pointer to member; the small builders Flaga, Liczba, Adres, Plik and Tekst make those
 * callbacks. A command carries its own options, a handler and, for some, a check run on the
 * leftover positional arguments and the finished request. Both tables are built once and looked up
 * by exact name.
 */
#include "komendy.h"

#include "polecenia.h"
#include "polecenia_terenu.h"

#include <optional>

namespace {

// The type an option's number is stored as, inside the optional that says whether it was given.
template <class T> struct TLiczbaPola { using typ = T; };
// Strips std::optional so that a value read as uint64_t can be cast to the stored type. For
// std::optional<uint8_t> adres the cast is to uint8_t, and assigning the result engages the
// optional. For a plain field the primary template keeps the type as it is.
template <class T> struct TLiczbaPola<std::optional<T>> { using typ = T; };

// A flag reads no value from the reader. Giving it twice only sets the field true again, and
// nothing here ever clears it.
TOpcja Flaga(const QString& nazwa, const QString& opis, bool TZlecenie::*pole) {
    return {nazwa, {}, opis, [pole](TCzytnik&, const QString&, TZlecenie& z) {
                z.*pole = true;
                return true;
            }};
}

// The range given must fit the field's type, because the value is cast without another check.
// --address passes 0 to 255 for a uint8_t; --timeout passes 1 to 60000 for an int.
template <class T>
TOpcja Liczba(const QString& nazwa, const QString& argument, const QString& opis, uint64_t min, uint64_t max,
              T TZlecenie::*pole) {
    // min, max and pole are captured by value, because the closure lives on inside the static
    // tables after this call returns.
    return {nazwa, argument, opis, [=](TCzytnik& c, const QString& o, TZlecenie& z) {
                uint64_t v = 0;
                // On a refusal the field is left untouched and the reader's message stands.
                if (!c.Liczba(o, min, max, v)) {
                    return false;
                }
                z.*pole = static_cast<typename TLiczbaPola<T>::typ>(v);
                return true;
            }};
}

// maska is only forwarded to the reader; of the options built with this helper, only --mask sets
// it.
TOpcja Adres(const QString& nazwa, const QString& argument, const QString& opis,
             std::optional<std::array<uint8_t, 4>> TZlecenie::*pole, bool maska = false) {
    return {nazwa, argument, opis,
            [=](TCzytnik& c, const QString& o, TZlecenie& z) { return c.Adres(o, z.*pole, maska); }};
}

// The argument label is always FILE; the reader refuses an empty path.
TOpcja Plik(const QString& nazwa, const QString& opis, std::optional<QString> TZlecenie::*pole) {
    return {nazwa, QStringLiteral("FILE"), opis,
            [=](TCzytnik& c, const QString& o, TZlecenie& z) { return c.Plik(o, z.*pole); }};
}

// Unlike the other builders, a missing value still writes: the field becomes empty and false is
// returned. A value given as empty is kept, so --site "" is accepted.
TOpcja Tekst(const QString& nazwa, const QString& opis, QString TZlecenie::*pole) {
    return {nazwa, QStringLiteral("TEXT"), opis, [=](TCzytnik& c, const QString& o, TZlecenie& z) {
                const auto v = c.Wartosc(o);
                z.*pole = v.value_or(QString());
                // The return value, not the field, tells the parser whether the option was read.
                return v.has_value();
            }};
}

// --port refuses an empty device with a message of its own. When no value comes at all, the field
// is reset to none and false is returned without a message from here.
bool CzytajPort(TCzytnik& c, const QString& o, TZlecenie& z) {
    const auto v = c.Wartosc(o);
    if (v && v->isEmpty()) {
        c.blad = QStringLiteral("--port needs a device");
        return false;
    }
    // A later --port replaces an earlier one.
    z.port = v;
    return v.has_value();
}

// The full 32-bit range is read first, so anything larger is refused by the reader. The two values
// below are then cut, which leaves 1 to 4294967294.
bool CzytajLan(TCzytnik& c, const QString& o, TZlecenie& z) {
    uint64_t nr = 0;
    if (!c.Liczba(o, 0, 0xFFFFFFFFu, nr)) {
        return false;
    }
    // Requests are broadcast: these two would reach a blank hub, or every hub, and change them all.
    if (nr == 0 || nr == 0xFFFFFFFFu) {
        c.blad = QStringLiteral("--lan: %1 names no single hub; a hub without a serial number cannot be "
                                "configured over the LAN")
                     .arg(nr);
        return false;
    }
    // nr is at most 0xFFFFFFFE here, so the narrowing keeps it whole.
    z.lan = static_cast<uint32_t>(nr);
    return true;
}

// Shared by --dhcp and --static, which are told apart by the option name o. Repeating the same
// mode passes, but the other mode is refused. For example, after --static, dhcp holds false; a
// following --dhcp compares false with true and fails.
bool CzytajTryb(TCzytnik& c, const QString& o, TZlecenie& z) {
    // z.dhcp is engaged only after one of the two modes has been given, so the first of them
    // always passes.
    if (z.dhcp && *z.dhcp != (o == "--dhcp")) {
        c.blad = QStringLiteral("--dhcp and --static exclude each other");
        return false;
    }
    z.dhcp = o == "--dhcp";
    return true;
}

// The serial number must be the only positional argument and lie in 1 to 65534, so 0 and 65535 are
// refused. takeFirst removes it from the caller's list.
bool SprawdzUsun(QStringList& pozycyjne, TZlecenie& z, QString& blad) {
    if (pozycyjne.size() != 1) {
        blad = QStringLiteral("remove needs one sensor serial number");
        return false;
    }
    const auto nr = CzytajLiczbe(pozycyjne.takeFirst(), 1, 0xFFFE);
    if (!nr) {
        blad = QStringLiteral("remove: the sensor serial number must be a whole number from 1 to 65534");
        return false;
    }
    // The range check above keeps the value within uint16_t.
    z.czujnik = static_cast<uint16_t>(*nr);
    return true;
}

// Exactly two positional arguments are needed: the sensor number, then the text.
bool SprawdzNazwe(QStringList& pozycyjne, TZlecenie& z, QString& blad) {
    if (pozycyjne.size() != 2) {
        blad = QStringLiteral("usage: veltra-cli name SENSOR \"TEXT\" (an empty TEXT removes the name; "
                              "'--' before a TEXT that starts with '-')");
        return false;
    }
    // Uses the same 1 to 65534 range as remove, with a message that names this command.
    const auto nr = CzytajLiczbe(pozycyjne.takeFirst(), 1, 0xFFFE);
    if (!nr) {
        blad = QStringLiteral("name: the sensor serial number must be a whole number from 1 to 65534");
        return false;
    }
    z.czujnik = static_cast<uint16_t>(*nr);
    // The first takeFirst removed the number, so this one is the text, kept as given. An empty
    // string is valid and means that the name is removed.
    z.nazwaCzujnika = pozycyjne.takeFirst();
    return true;
}

// The file is optional only with --json: 'report --json' passes with an empty plikRaportu, while
// 'report' alone is refused. Only the first positional argument is taken.
bool SprawdzRaport(QStringList& pozycyjne, TZlecenie& z, QString& blad) {
    if (!pozycyjne.isEmpty()) {
        z.plikRaportu = pozycyjne.takeFirst();
    }
    if (z.plikRaportu.isEmpty() && !z.json) {
        blad = QStringLiteral("report needs a FILE (.pdf or .csv), or --json");
        return false;
    }
    return true;
}

// Exactly one path is taken; whether it exists is not looked at here.
bool SprawdzPakiet(QStringList& pozycyjne, TZlecenie& z, QString& blad) {
    if (pozycyjne.size() != 1) {
        blad = QStringLiteral("usage: veltra-cli bundle FILE.zip [--force] [--json]");
        return false;
    }
    z.plikPakietu = pozycyjne.takeFirst();
    return true;
}

// Judges combinations after all options have been read, so their order on the line does not
// matter. The positional arguments are not used.
bool SprawdzSiec(QStringList&, TZlecenie& z, QString& blad) {
    // --backups tolerates no other net option, and that includes --force.
    if (z.kopie && (z.przywroc || z.zmieniaSiec() || z.wymus)) {
        blad = QStringLiteral("--backups only lists the copies; it takes no other net option");
        return false;
    }
    // --restore may still come with --force, which lets a copy be written to another hub than its
    // own.
    if (z.przywroc && z.zmieniaSiec()) {
        blad =
            QStringLiteral("--restore writes the saved record as it is; it takes no --dhcp, --static, --ip, "
                           "--mask, --gateway or --pan");
        return false;
    }
    return true;
}

} // namespace

// Holds the options that every command accepts. The vector is built on the first call and lives
// until the program ends, so references into it stay valid. --serial takes 0 to 4294967295 with no
// exclusion, unlike --lan.
const std::vector<TOpcja>& OpcjeOgolne() {
    // --help and --version only set their fields here, like any other flag.
    static const std::vector<TOpcja> opcje{
        {QStringLiteral("--port"), QStringLiteral("DEVICE"),
         QStringLiteral("talk over this serial port (a device path, or COMn on Windows)"), CzytajPort},
        {QStringLiteral("--lan"), QStringLiteral("SERIAL"),
         QStringLiteral("talk over the local network to the hub with this serial number (1 to 4294967294); a "
                        "discovery first learns its address, and replies from any other address are ignored; "
                        "nothing is sent when two devices answer with this serial number"),
         CzytajLan},
        Adres(QStringLiteral("--hub-ip"), QStringLiteral("A"),
              QStringLiteral("with --lan: the hub's IPv4 address, instead of the discovery"),
              &TZlecenie::ipCentrali),
        Liczba(
            QStringLiteral("--serial"), QStringLiteral("N"),
            QStringLiteral("with --port: before every write, make sure the hub on the port has this serial "
                           "number; another hub, or none, gets nothing (without it, the serial number the "
                           "hub gives first is checked before and after each write)"),
            0, 0xFFFFFFFFu, &TZlecenie::serial),
        Liczba(QStringLiteral("--address"), QStringLiteral("N"),
               QStringLiteral("hub bus address, 0 to 255; default 1 on a serial port (246 for info), the "
                              "serial number's low byte on the network"),
               0, 255, &TZlecenie::adres),
        Liczba(QStringLiteral("--timeout"), QStringLiteral("MS"),
               QStringLiteral("reply timeout of every attempt and of each discovery wait, 1 to 60000 ms; by "
                              "default 1000 (1500 for a sensor reading, 2000 for discovery)"),
               1, 60000, &TZlecenie::timeoutMs),
        Flaga(
            QStringLiteral("--json"),
            QStringLiteral("print one JSON document instead of text; a failure prints {\"error\": {\"code\", "
                           "\"message\"}} on standard output as well"),
            &TZlecenie::json),
        Plik(QStringLiteral("--log"),
             QStringLiteral(
                 "append every frame sent and received to FILE: time, TX or RX, serial device or IP "
                 "address, bytes in hex (UDP: the whole datagram); made readable by its owner only; "
                 "its folder must exist"),
             &TZlecenie::dziennik),
        Flaga(QStringLiteral("--log-secrets"),
              QStringLiteral(
                  "keep the network record's passwords and PIN in the frame logs of this run (--log's "
                  "and the program's own) instead of masking them"),
              &TZlecenie::logSekrety),
        Flaga(QStringLiteral("--version"), QStringLiteral("print the program's version and exit"),
              &TZlecenie::wersja),
        Flaga(QStringLiteral("--help"), QStringLiteral("print this help and exit"), &TZlecenie::pomoc),
    };
    return opcje;
}

// Each entry gives the name, the positional argument text, the description, the command's own
// options, its handler, a flag, and for some a check run on the leftover positional arguments. The
// flag is false for ports, discover, doctor and bundle, true for remove, name, net, report and
// survey, and left at its default for the rest. --force exists in net, report and bundle and sets
// wymus in each, so what it permits depends on the command. --every goes through CzytajOdstep
// rather than Liczba.
const std::vector<TKomenda>& Komendy() {
    // Like the general options, this table is built once, and the pointers that ZnajdzKomende
    // returns point into it. --seconds in pair, survey and accept fills the one field sekundy,
    // which stays empty when the option is not given.
    static const std::vector<TKomenda> komendy{
        {QStringLiteral("ports"),
         {},
         QStringLiteral(
             "list the serial ports the system offers, with their index and whether the USB scan "
             "probes them (\"probed\": attached through USB or named in VELTRA_PORTS; the others, "
             "such as on-board ports, are \"not-probed\" and never opened); a reason column follows "
             "where a probed port is known to be unusable"),
         {},
         Porty,
         false},
        {QStringLiteral("discover"),
         {},
         QStringLiteral("find the hubs on the local network: serial number, firmware, model, IP address"),
         {},
         Odkryj,
         false},
        {QStringLiteral("info"),
         {},
         QStringLiteral("read the hub's identity: serial number, model, firmware and soft word"),
         {},
         Info},
        {QStringLiteral("sensors"),
         {},
         QStringLiteral(
             "list the registered sensors with kind, kind name, four values (with a unit where "
             "the kind gives one), time of reading, signal, battery and notes (no-reading for a "
             "sensor that did not answer, no-signal for signal 0; - for none); a value without a "
             "measurement shows no-reading, sensor-error, absent or sensor-lost, and a sensor that "
             "gave no reading has no time; the name given with the name command comes last (- for "
             "none); --json adds kind_name, units (null for a value the kind gives no meaning to), "
             "notes (a list) and \"name\" (null for none)"),
         {},
         Czujniki},
        {QStringLiteral("remove"),
         QStringLiteral("SERIAL"),
         QStringLiteral("remove the sensor with this serial number (1 to 65534) from the hub; a sensor the "
                        "hub's radio memory does not list is refused and nothing is sent; done when the "
                        "memory, read again, no longer lists it"),
         {},
         Usun,
         true,
         SprawdzUsun},
        {QStringLiteral("name"),
         QStringLiteral("SENSOR TEXT"),
         QStringLiteral("keep TEXT as the name of the sensor with this serial number (1 to 65534), on this "
                        "computer in $XDG_DATA_HOME/veltra-config-tool/nazwy/HUB.json (default "
                        "~/.local/share/...) under the hub's serial number, which is read from the hub; the "
                        "sensor must be registered in the hub; white space is folded into single spaces and "
                        "control and text-direction override characters are removed, at most 100 "
                        "characters; an empty TEXT removes the name, also of a sensor no longer "
                        "registered; '--' ends the options, so 'name 7 -- -A' names it -A; nothing is "
                        "written to the hub"),
         {},
         Nazwij,
         true,
         SprawdzNazwe},
        {QStringLiteral("restart"), {}, QStringLiteral("restart the hub"), {}, Restart},
        {QStringLiteral("status"), {}, QStringLiteral("read the hub's network status bytes"), {}, Status},
        {QStringLiteral("clock"),
         {},
         QStringLiteral("read the hub's clock, or set it from this computer's local time"),
         {Flaga(
             QStringLiteral("--set"),
             QStringLiteral("set the hub's clock from this computer's clock; done when the clock read back "
                            "is within 2 s of it"),
             &TZlecenie::ustawZegar)},
         Zegar},
        {QStringLiteral("net"),
         {},
         QStringLiteral(
             "read the hub's network settings; with options, change only what is given, write the record "
             "back "
             "and read it back; the hub takes the new settings when it restarts (the restart command); "
             "before "
             "every write the record the hub holds is kept as SERIAL-yyyyMMdd-HHmmss.bin in "
             "$XDG_DATA_HOME/veltra-config-tool/kopie (default ~/.local/share/...), and without that copy "
             "nothing is written; a record the hub no longer holds as it was read is not written (status 1); "
             "a fixed address whose mask is not contiguous or has fewer than 8 ones, whose IP address or "
             "gateway is the subnet's network or broadcast address, whose gateway is outside the subnet or "
             "equal to the IP address is refused with status 2; a new PAN ID is first looked for among the "
             "other hubs a discovery finds on the local network (over a serial port too, when this computer "
             "has a network address), whose records are only read: one that already uses it is named and "
             "nothing is written (status 2)"),
         {{QStringLiteral("--dhcp"), {}, QStringLiteral("take the address from DHCP"), CzytajTryb},
          {QStringLiteral("--static"),
           {},
           QStringLiteral("use the fixed address, mask and gateway"),
           CzytajTryb},
          Adres(QStringLiteral("--ip"), QStringLiteral("A"), QStringLiteral("fixed IPv4 address, a.b.c.d"),
                &TZlecenie::ip),
          Adres(QStringLiteral("--mask"), QStringLiteral("M"),
                QStringLiteral("subnet mask, a.b.c.d with contiguous leading ones"), &TZlecenie::maska, true),
          Adres(QStringLiteral("--gateway"), QStringLiteral("G"), QStringLiteral("default gateway, a.b.c.d"),
                &TZlecenie::brama),
          Liczba(QStringLiteral("--pan"), QStringLiteral("N"),
                 QStringLiteral("radio network identifier, 0 to 255"), 0, 255, &TZlecenie::pan),
          Plik(QStringLiteral("--restore"),
               QStringLiteral("write a kept copy back to the hub whose serial number its name carries, after "
                              "printing each field it changes (passwords and PIN as hidden); with --serial, "
                              "the file's serial number and the hub's must both be that one"),
               &TZlecenie::przywroc),
          Flaga(QStringLiteral("--backups"),
                QStringLiteral("list the kept copies: serial number, time, file; talks to no hub"),
                &TZlecenie::kopie),
          Flaga(
              QStringLiteral("--force"),
              QStringLiteral(
                  "write a fixed address the check refuses, a PAN ID another hub uses (without looking), or "
                  "a copy to another hub than its own"),
              &TZlecenie::wymus)},
         Siec,
         true,
         SprawdzSiec},
        {QStringLiteral("report"),
         QStringLiteral("FILE"),
         QStringLiteral(
             "write a commissioning report: site, customer and installer, a summary, identity, how the "
             "hub was reached, its clock beside this computer's, the network settings and every sensor "
             "with its name, kind, values with units, time of reading, signal and battery; a PDF, or CSV "
             "(';' between fields, decimal comma, UTF-8 with BOM, in the PDF's language) when FILE ends in "
             ".csv; the folder of FILE must exist, and an existing FILE is replaced only with --force; "
             "with --json the same data is printed as one JSON document instead"),
         {Tekst(QStringLiteral("--site"), QStringLiteral("the site the report is for"), &TZlecenie::obiekt),
          Tekst(QStringLiteral("--customer"), QStringLiteral("the customer"), &TZlecenie::klient),
          Tekst(QStringLiteral("--installer"), QStringLiteral("who commissioned the hub"),
                &TZlecenie::instalator),
          Flaga(QStringLiteral("--force"),
                QStringLiteral("replace FILE when it exists (without it an existing FILE is refused with "
                               "status 2 and left as it is)"),
                &TZlecenie::wymus)},
         Raport,
         true,
         SprawdzRaport},
        {QStringLiteral("pair"),
         {},
         QStringLiteral("put the hub into radio search mode, list new sensors as they join, then end the "
                        "search and restart the hub; a start line and the time left go to standard error, a "
                        "summary ends the list; Ctrl+C, SIGTERM or SIGHUP ends the search early"),
         {Flaga(QStringLiteral("--ws"), QStringLiteral("search for WS sensors (search mode 1)"),
                &TZlecenie::ws),
          Liczba(QStringLiteral("--seconds"), QStringLiteral("S"),
                 QStringLiteral("how long to search, 1 to 3600; default 60"), 1, 3600, &TZlecenie::sekundy)},
         Paruj},
        {QStringLiteral("survey"),
         QStringLiteral("SENSOR"),
         QStringLiteral(
             "watch one sensor's signal while it is being placed: read it alone at a steady pace and "
             "print one line per sample (time, signal, battery, values, reading age, fresh or "
             "stale), then a summary of the signal over the fresh samples; a reading older than 120 s "
             "is stale; Ctrl+C ends the samples early and still prints the summary; only reads are sent"),
         {Liczba(QStringLiteral("--seconds"), QStringLiteral("N"),
                 QStringLiteral("how long to watch, 1 to 3600; default 60"), 1, 3600, &TZlecenie::sekundy),
          {QStringLiteral("--every"), QStringLiteral("S"),
           QStringLiteral("seconds between samples, 0.1 to 60; default 1.5"), CzytajOdstep}},
         Pomiar,
         true,
         SprawdzPomiar},
        {QStringLiteral("accept"),
         {},
         QStringLiteral(
             "an acceptance run: read every sensor in list passes for a while, then give each PASS or "
             "FAIL with its reasons (no-fresh-reading, low-signal, low-battery, old-reading, "
             "not-expected) and name the expected sensors the hub does not hold; status 3 when any "
             "sensor fails or is missing; a hub that stops answering or is replaced ends the run with "
             "status 1 and no verdict; a pass at most every 2 s; only reads are sent"),
         {Liczba(QStringLiteral("--seconds"), QStringLiteral("N"),
                 QStringLiteral("how long to run, 1 to 3600; default 120"), 1, 3600, &TZlecenie::sekundy),
          Liczba(QStringLiteral("--min-signal"), QStringLiteral("S"),
                 QStringLiteral("the lowest signal a fresh reading may have, 0 to 100; default 30"), 0, 100,
                 &TZlecenie::minSygnal),
          Liczba(QStringLiteral("--min-battery"), QStringLiteral("B"),
                 QStringLiteral("the lowest battery the last fresh reading may have, 0 to 100; default 30"),
                 0, 100, &TZlecenie::minBateria),
          Liczba(QStringLiteral("--max-age"), QStringLiteral("MIN"),
                 QStringLiteral(
                     "the oldest the sensor's last reading may be, in minutes, 1 to 1440; default 60"),
                 1, 1440, &TZlecenie::maxWiekMin),
          Plik(QStringLiteral("--expect"),
               QStringLiteral(
                   "the sensors that should be there: one serial number a line, or a CSV whose first "
                   "column is the serial number; blank lines and a header line are passed over; a "
                   "regular file of at most 1 MiB"),
               &TZlecenie::oczekiwane)},
         Odbior},
        {QStringLiteral("doctor"),
         {},
         QStringLiteral(
             "check why this computer may not see a hub, without talking to one: each probed serial port's "
             "group and mode against this login, ModemManager and brltty, a program holding the port, a "
             "USB serial chip without a port, the network interfaces, UDP 9966 and the firewall; each "
             "check says ok, PROBLEM with the command that mends it, or COULD NOT CHECK; status 0 only "
             "when every check ran and found nothing"),
         {},
         Doktor,
         false},
        {QStringLiteral("bundle"),
         QStringLiteral("FILE.zip"),
         QStringLiteral("write a support bundle: the frame logs of the last runs with the network record's "
                        "secrets masked, versions, the doctor's results, the last report's data, the names "
                        "of the kept record copies and a manifest; the folder of FILE must exist, and an "
                        "existing FILE is replaced only with --force"),
         {Flaga(QStringLiteral("--force"),
                QStringLiteral("replace FILE when it exists (without it an existing FILE is refused with "
                               "status 2 and left as it is)"),
                &TZlecenie::wymus)},
         Pakiet,
         false,
         SprawdzPakiet},
    };
    return komendy;
}

// Searches linearly for an exact, case-sensitive name. It returns a pointer into the static table,
// valid for the program's life, or nullptr for an unknown command.
const TKomenda* ZnajdzKomende(const QString& nazwa) {
    for (const TKomenda& k : Komendy()) {
        if (k.nazwa == nazwa) {
            return &k;
        }
    }
    return nullptr;
}
