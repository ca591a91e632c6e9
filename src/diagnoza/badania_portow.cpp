/*
 * Runs the per-port checks. Each port is resolved to its real device and stat'ed, then gets three
 * results: access for this login, ModemManager, and whether a lock file or an open descriptor
 * holds it. All paths come from the roots in TKorzenie (etc, udev, proc, lock folders), not fixed
 * system paths. Each result carries an English and a Polish cause, and for a problem a fix
 * command, mostly alike in both languages.
 */
#include "badania.h"
#include "system_plikow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Moves the two texts into the result; the fix stays empty for a passing or unknown check.
TWynikBadania Wynik(const QString& badanie, TStanBadania stan, const QString& przedmiot, TTekst przyczyna,
                    TTekst naprawa = {}) {
    return {badanie, stan, przedmiot, std::move(przyczyna), std::move(naprawa)};
}

QString NazwaUzytkownika() {
    // Uses the effective uid, the same one the access test compares, and falls back to USER when
    // the password database has no entry.
    if (const passwd* p = ::getpwuid(::geteuid())) {
        return QString::fromLocal8Bit(p->pw_name);
    }
    return qEnvironmentVariable("USER");
}

QList<gid_t> GrupyTegoLogowania() {
    // The first call with 0 returns only the count; the second fills the list, and its return
    // value sets the final size.
    QList<gid_t> grupy(::getgroups(0, nullptr));
    grupy.resize(::getgroups(static_cast<int>(grupy.size()), grupy.data()));
    // The effective group is added because getgroups need not include it.
    grupy.append(::getegid());
    return grupy;
}

// Read and write for the bits that apply to this user: owner, group, or others.
bool Dostep(mode_t tryb, mode_t odczyt, mode_t zapis) {
    // Both bits must be set: with mode 0640 and the group bits, read (040) is set but write (020)
    // is not, so this gives false.
    return (tryb & odczyt) && (tryb & zapis);
}

// The adapter's USB ids as udev recorded them for the port; empty when udev has no data for it.
std::pair<QString, QString> IdUsb(const TKorzenie& k, const struct stat& st) {
    // udev names a character device's data file c<major>:<minor>, e.g. c188:0 for major 188, minor
    // 0.
    const QString plik =
        QStringLiteral("%1/c%2:%3").arg(k.udev).arg(major(st.st_rdev)).arg(minor(st.st_rdev));
    QString vid, pid;
    // A missing file reads as empty and leaves both ids empty; when a key repeats, the last line
    // wins.
    for (const QByteArray& linia : CzytajMalyPlik(plik).value_or(QByteArray()).split('\n')) {
        if (linia.startsWith("E:ID_VENDOR_ID=")) {
            // mid(15) skips the 15-character prefix E:ID_VENDOR_ID=; the model prefix below is 14
            // characters long.
            vid = QString::fromUtf8(linia.mid(15).trimmed());
        }
        if (linia.startsWith("E:ID_MODEL_ID=")) {
            pid = QString::fromUtf8(linia.mid(14).trimmed());
        }
    }
    return {vid, pid};
}

// The command that installs the package's udev rule for this adapter: ModemManager kept away, the port given
// to `grupa`. Without the ids, where the template is and what to fill in.
QString PolecenieRegulyUdev(const std::pair<QString, QString>& id, const QString& grupa) {
    // One id missing is enough to give manual steps instead of a ready rule.
    if (id.first.isEmpty() || id.second.isEmpty()) {
        return QStringLiteral(
                   "fill in the hub's USB ids (lsusb) and GROUP=\"%1\" in "
                   "/usr/share/veltra-config-tool/99-veltra-hub.rules, copy it to /etc/udev/rules.d/ "
                   "and run: sudo udevadm control --reload && sudo udevadm trigger")
            .arg(grupa);
    }
    // The rule matches this vendor and product only, marks the port ID_MM_DEVICE_IGNORE, and gives
    // it to the group with mode 0660; the reload and trigger apply it without a replug.
    return QStringLiteral("echo 'SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", "
                          "ENV{ID_MM_DEVICE_IGNORE}=\"1\", GROUP=\"%3\", MODE=\"0660\"' | sudo tee "
                          "/etc/udev/rules.d/99-veltra-hub.rules && sudo udevadm control --reload && "
                          "sudo udevadm trigger")
        .arg(id.first, id.second, grupa);
}

// The distribution's group for serial ports, as /etc/group names it: dialout, or uucp on Arch.
QString GrupaSzeregowa(const QList<TGrupa>& grupy) {
    const auto jest = [&](const char* nazwa) {
        return std::any_of(grupy.begin(), grupy.end(),
                           [&](const TGrupa& g) { return g.nazwa == QLatin1String(nazwa); });
    };
    // uucp is chosen only when /etc/group has uucp and no dialout; with neither, dialout is still
    // proposed.
    return !jest("dialout") && jest("uucp") ? QStringLiteral("uucp") : QStringLiteral("dialout");
}

TWynikBadania ZbadajDostep(const TKorzenie& k, const QString& port, const struct stat& st) {
    const QString badanie = QStringLiteral("port-access");
    const QList<TGrupa> grupy = CzytajGrupy(k.etc + QStringLiteral("/group"));
    // The numeric gid stands in when /etc/group has no entry; if a gid is listed twice, the last
    // entry's name and members win.
    QString grupa = QString::number(st.st_gid);
    QStringList czlonkowie;
    for (const TGrupa& g : grupy) {
        if (g.gid == st.st_gid) {
            grupa = g.nazwa;
            czlonkowie = g.czlonkowie;
        }
    }
    // Only the permission bits, in octal: a mode of 020660 prints as 660.
    const QString tryb = QString::number(st.st_mode & 0777, 8);
    const bool wlasciciel = st.st_uid == ::geteuid();
    const bool wGrupie = GrupyTegoLogowania().contains(st.st_gid);
    // Any class that grants both read and write counts as access, and root always passes, so no
    // fix is offered then.
    if (::geteuid() == 0 || (wlasciciel && Dostep(st.st_mode, S_IRUSR, S_IWUSR)) ||
        (wGrupie && Dostep(st.st_mode, S_IRGRP, S_IWGRP)) || Dostep(st.st_mode, S_IROTH, S_IWOTH)) {
        return Wynik(
            badanie, TStanBadania::Dobrze, port,
            {QStringLiteral("group %1, mode %2: this login may read and write it").arg(grupa, tryb),
             QStringLiteral("grupa %1, tryb %2: to logowanie może czytać i pisać").arg(grupa, tryb)});
    }
    const QString ja = NazwaUzytkownika();
    if (st.st_gid == 0) {
        // Group root gives root's files too: the port goes to the serial group instead, for good (a udev rule
        // outlives the next plug-in, a chmod does not).
        const QString szeregowa = GrupaSzeregowa(grupy);
        // Membership is read from /etc/group, not from this login, so the join step is left out
        // once the file lists the user.
        const bool czlonek = std::any_of(grupy.begin(), grupy.end(), [&](const TGrupa& g) {
            return g.nazwa == szeregowa && g.czlonkowie.contains(ja);
        });
        const QString regula = PolecenieRegulyUdev(IdUsb(k, st), szeregowa);
        const QString dolacz = czlonek
                                   ? QString()
                                   : QStringLiteral("; sudo usermod -aG %1 %2, then log out and log in again")
                                         .arg(szeregowa, ja);
        const QString dolaczPl =
            czlonek ? QString()
                    : QStringLiteral("; sudo usermod -aG %1 %2, potem wyloguj się i zaloguj ponownie")
                          .arg(szeregowa, ja);
        return Wynik(
            badanie, TStanBadania::Problem, port,
            {QStringLiteral("the port belongs to group %1 (mode %2), which only root should be in; do not "
                            "join it: give the port to group %3")
                 .arg(grupa, tryb, szeregowa),
             QStringLiteral("port należy do grupy %1 (tryb %2), w której powinien być tylko root; nie "
                            "dołączaj do niej: oddaj port grupie %3")
                 .arg(grupa, tryb, szeregowa)},
            {regula + dolacz, regula + dolaczPl});
    }
    if (!Dostep(st.st_mode, S_IRGRP, S_IWGRP)) {
        // Joining the group would not help: the mode itself shuts the group out.
        return Wynik(
            badanie, TStanBadania::Problem, port,
            {QStringLiteral("mode %1 lets group %2 neither read nor write the port").arg(tryb, grupa),
             QStringLiteral("tryb %1 nie pozwala grupie %2 czytać i pisać portu").arg(tryb, grupa)},
            {QStringLiteral("sudo chmod g+rw %1").arg(port), QStringLiteral("sudo chmod g+rw %1").arg(port)});
    }
    // Listed in /etc/group but missing from this login's groups: the group was added after the
    // session started, so a new login is enough.
    if (czlonkowie.contains(ja)) {
        return Wynik(badanie, TStanBadania::Problem, port,
                     {QStringLiteral("%1 is a member of group %2 in /etc/group, but not yet in this login")
                          .arg(ja, grupa),
                      QStringLiteral("%1 należy do grupy %2 w /etc/group, ale jeszcze nie w tym logowaniu")
                          .arg(ja, grupa)},
                     {QStringLiteral("log out and log in again (or run: newgrp %1)").arg(grupa),
                      QStringLiteral("wyloguj się i zaloguj ponownie (albo wpisz: newgrp %1)").arg(grupa)});
    }
    // Otherwise the mode lets the group in and the user is not listed, so joining the group is the
    // fix.
    return Wynik(
        badanie, TStanBadania::Problem, port,
        {QStringLiteral("the port belongs to group %1 (mode %2) and %3 is not a member").arg(grupa, tryb, ja),
         QStringLiteral("port należy do grupy %1 (tryb %2), a %3 do niej nie należy").arg(grupa, tryb, ja)},
        {QStringLiteral("sudo usermod -aG %1 %2, then log out and log in again").arg(grupa, ja),
         QStringLiteral("sudo usermod -aG %1 %2, potem wyloguj się i zaloguj ponownie").arg(grupa, ja)});
}

TWynikBadania ZbadajModemManager(const TKorzenie& k, const QString& port, const struct stat& st,
                                 bool dziala) {
    const QString badanie = QStringLiteral("modemmanager");
    // With ModemManager not running, the port passes without its udev data being read.
    if (!dziala) {
        return Wynik(
            badanie, TStanBadania::Dobrze, port,
            {QStringLiteral("ModemManager is not running"), QStringLiteral("ModemManager nie działa")});
    }
    const QString plik =
        QStringLiteral("%1/c%2:%3").arg(k.udev).arg(major(st.st_rdev)).arg(minor(st.st_rdev));
    for (const QByteArray& linia : CzytajMalyPlik(plik).value_or(QByteArray()).split('\n')) {
        // Only the exact line E:ID_MM_DEVICE_IGNORE=1 counts; trimming lets it match with trailing
        // spaces or a carriage return.
        if (linia.trimmed() == "E:ID_MM_DEVICE_IGNORE=1") {
            return Wynik(badanie, TStanBadania::Dobrze, port,
                         {QStringLiteral("ModemManager runs, but the port is marked ID_MM_DEVICE_IGNORE"),
                          QStringLiteral("ModemManager działa, ale port ma znacznik ID_MM_DEVICE_IGNORE")});
        }
    }
    // A rule for this adapter alone leaves ModemManager to the modems it is there for; it is the package's
    // rule, so the port's group is set in the same file.
    const auto id = IdUsb(k, st);
    // Without both ids, the only fix offered is stopping the service.
    const QString naprawa =
        id.first.isEmpty() || id.second.isEmpty()
            ? QStringLiteral("sudo systemctl stop ModemManager")
            : PolecenieRegulyUdev(id, GrupaSzeregowa(CzytajGrupy(k.etc + QStringLiteral("/group"))));
    return Wynik(badanie, TStanBadania::Problem, port,
                 {QStringLiteral("ModemManager is running and may open the port to look for a modem, "
                                 "which disturbs the hub's answers"),
                  QStringLiteral("ModemManager działa i może otwierać port w poszukiwaniu modemu, "
                                 "co zakłóca odpowiedzi rejestratora")},
                 {naprawa, naprawa});
}

TWynikBadania ZbadajZajetosc(const TKorzenie& k, const QString& port, const QString& urzadzenie) {
    const QString badanie = QStringLiteral("port-busy");
    const QString nazwa = QFileInfo(urzadzenie).fileName();
    for (const QString& zamki : k.zamki) {
        // Each lock folder is searched for a lock named LCK.. plus the device's file name, e.g.
        // LCK..ttyUSB0.
        const QString plik = QStringLiteral("%1/LCK..%2").arg(zamki, nazwa);
        const auto tresc = CzytajMalyPlik(plik);
        if (!tresc) {
            continue;
        }
        bool liczba = false;
        // Non-numeric lock content gives no name, so that lock is passed over like a stale one.
        const qint64 pid = tresc->trimmed().toLongLong(&liczba);
        const QString kto = liczba ? NazwaProcesu(k.proc, pid) : QString();
        // A lock whose owner is gone is stale: the serial library removes it and opens the port.
        if (!kto.isEmpty()) {
            return Wynik(
                badanie, TStanBadania::Problem, port,
                {QStringLiteral("%1 (pid %2) holds the port's lock file %3").arg(kto).arg(pid).arg(plik),
                 QStringLiteral("%1 (pid %2) trzyma plik blokady portu %3").arg(kto).arg(pid).arg(plik)},
                {QStringLiteral("close %1, or: kill %2").arg(kto).arg(pid),
                 QStringLiteral("zamknij %1 albo wpisz: kill %2").arg(kto).arg(pid)});
        }
    }
    bool odczytano = false;
    // Called only to learn whether the process folder can be read; if it cannot, no holder can be
    // found and the result is unknown.
    Procesy(k.proc, &odczytano);
    if (!odczytano) {
        return Wynik(badanie, TStanBadania::Nieznany, port,
                     {QStringLiteral("%1 cannot be read").arg(k.proc),
                      QStringLiteral("nie można odczytać %1").arg(k.proc)});
    }
    int nieprzeszukane = 0;
    // Only the first holder found is reported; any others go unnamed.
    const QList<TProces> trzymajace = ProcesyZUchwytem(k.proc, urzadzenie, &nieprzeszukane);
    if (!trzymajace.isEmpty()) {
        const TProces& p = trzymajace.front();
        // ModemManager and brltty get their own cause and fix; any other program is told to close
        // or be killed.
        if (p.nazwa == QLatin1String("ModemManager")) {
            return Wynik(
                badanie, TStanBadania::Problem, port,
                {QStringLiteral("ModemManager (pid %1) has the port open: it probes new serial ports for a "
                                "modem")
                     .arg(p.pid),
                 QStringLiteral("ModemManager (pid %1) ma otwarty port: sprawdza nowe porty szeregowe, "
                                "czy nie ma na nich modemu")
                     .arg(p.pid)},
                {QStringLiteral("mark the port ID_MM_DEVICE_IGNORE (see the modemmanager check), or: sudo "
                                "systemctl stop ModemManager"),
                 QStringLiteral("oznacz port ID_MM_DEVICE_IGNORE (zob. kontrola modemmanager) albo "
                                "wpisz: sudo systemctl stop ModemManager")});
        }
        if (p.nazwa == QLatin1String("brltty")) {
            const QString reguly = RegulyBrltty(k);
            // When brltty's USB rules are found, the fix masks them and keeps brltty; otherwise it
            // only stops the service for the session.
            const TTekst naprawa =
                reguly.isEmpty()
                    ? TTekst{QStringLiteral("keep brltty installed (screen-reader users depend on it); "
                                            "sudo systemctl stop brltty while the hub is in use"),
                             QStringLiteral("nie usuwaj brltty (potrzebują go użytkownicy czytników "
                                            "ekranu); na czas pracy z rejestratorem: sudo systemctl "
                                            "stop brltty")}
                    : MaskowanieBrltty(reguly);
            return Wynik(
                badanie, TStanBadania::Problem, port,
                {QStringLiteral("brltty (pid %1), the braille display service, has the port open: it "
                                "takes the adapter for a braille display")
                     .arg(p.pid),
                 QStringLiteral("brltty (pid %1), usługa monitorów brajlowskich, ma otwarty port: bierze "
                                "przejściówkę za monitor brajlowski")
                     .arg(p.pid)},
                naprawa);
        }
        return Wynik(badanie, TStanBadania::Problem, port,
                     {QStringLiteral("%1 (pid %2) has the port open").arg(p.nazwa).arg(p.pid),
                      QStringLiteral("%1 (pid %2) ma otwarty port").arg(p.nazwa).arg(p.pid)},
                     {QStringLiteral("close %1, or: kill %2").arg(p.nazwa).arg(p.pid),
                      QStringLiteral("zamknij %1 albo wpisz: kill %2").arg(p.nazwa).arg(p.pid)});
    }
    // Unreadable processes leave the result unknown rather than ok; as root this case does not
    // arise, so root falls through to ok.
    if (nieprzeszukane > 0 && ::geteuid() != 0) {
        // Another user's program may hold the port; only root can see its descriptors.
        return Wynik(badanie, TStanBadania::Nieznany, port,
                     {QStringLiteral("no program of this user holds the port; the open files of %1 other "
                                     "processes cannot be read")
                          .arg(nieprzeszukane),
                      QStringLiteral("żaden program tego użytkownika nie trzyma portu; otwartych plików %1 "
                                     "innych procesów nie można odczytać")
                          .arg(nieprzeszukane)},
                     {QStringLiteral("sudo veltra-cli doctor"), QStringLiteral("sudo veltra-cli doctor")});
    }
    return Wynik(badanie, TStanBadania::Dobrze, port,
                 {QStringLiteral("no lock file and no program holds the port"),
                  QStringLiteral("brak pliku blokady i żaden program nie trzyma portu")});
}

} // namespace

QList<TWynikBadania> ZbadajKazdyPort(const TKorzenie& k, const QStringList& porty) {
    QList<TWynikBadania> wyniki;
    bool procesy = false;
    bool modemManager = false;
    // Processes are read once for all ports; the flag records whether the process folder could be
    // read at all.
    for (const TProces& p : Procesy(k.proc, &procesy)) {
        // True when any process is named exactly ModemManager.
        modemManager = modemManager || p.nazwa == QLatin1String("ModemManager");
    }
    for (const QString& port : porty) {
        // canonicalFilePath follows symlinks such as the by-id names, and it is empty when the
        // file does not exist.
        const QString urzadzenie = QFileInfo(port).canonicalFilePath();
        struct stat st {};
        // A port that cannot be resolved or stat'ed gets one access problem and skips the other
        // two checks.
        if (urzadzenie.isEmpty() || ::stat(QFile::encodeName(urzadzenie).constData(), &st) != 0) {
            wyniki.append(Wynik(QStringLiteral("port-access"), TStanBadania::Problem, port,
                                {QStringLiteral("the port does not exist (unplugged?)"),
                                 QStringLiteral("port nie istnieje (odłączony?)")},
                                {QStringLiteral("plug the hub's USB cable in again"),
                                 QStringLiteral("podłącz ponownie kabel USB rejestratora")}));
            continue;
        }
        wyniki.append(ZbadajDostep(k, port, st));
        // An unreadable process folder makes the ModemManager result unknown instead of judging it
        // from an empty list.
        wyniki.append(procesy ? ZbadajModemManager(k, port, st, modemManager)
                              : Wynik(QStringLiteral("modemmanager"), TStanBadania::Nieznany, port,
                                      {QStringLiteral("%1 cannot be read").arg(k.proc),
                                       QStringLiteral("nie można odczytać %1").arg(k.proc)}));
        // Gets the resolved device, so the lock name and the descriptor match use the real node,
        // not a symlink.
        wyniki.append(ZbadajZajetosc(k, port, urzadzenie));
    }
    return wyniki;
}
