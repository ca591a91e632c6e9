/*
 * Finds USB-serial bridges on the Linux USB bus whose serial port never appeared, and checks for
 * brltty's udev rules, which can claim such adapters. ZbadajAdapteryUSB matches each device under
 * k.sys's bus/usb/devices against the MOSTKI id table and uses MaTty to see whether a tty exists
 * below it. It then asks RegulyBrltty for a rules file, and MaskowanieBrltty builds the fix that
 * masks that file. The output is one Problem per portless adapter, a summary when none is
 * portless, and one brltty result.
 */
#include "badania.h"
#include "system_plikow.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// One known adapter: its lowercase vendor:product id and the name shown in results.
struct TMostek {
    const char* id; // vendor:product as sysfs writes them
    const char* nazwa;
};

// Common USB-serial bridges; the hub's own cable uses one of these.
constexpr TMostek MOSTKI[] = {
    {"0403:6001", "FTDI FT232R"},         {"0403:6010", "FTDI FT2232"},
    {"0403:6011", "FTDI FT4232"},         {"0403:6014", "FTDI FT232H"},
    {"0403:6015", "FTDI FT-X"},           {"10c4:ea60", "Silicon Labs CP210x"},
    {"10c4:ea70", "Silicon Labs CP2105"}, {"1a86:7523", "WCH CH340"},
    {"1a86:5523", "WCH CH341"},           {"1a86:55d4", "WCH CH9102"},
    {"067b:2303", "Prolific PL2303"},     {"067b:23a3", "Prolific PL2303GC"},
};

// Empty string when the file is missing, as with idVendor on a USB interface entry.
QString Przeczytaj(const QString& plik) {
    return QString::fromUtf8(CzytajMalyPlik(plik).value_or(QByteArray()).trimmed());
}

// Whether a tty lies anywhere below the USB device (ttyUSB0 in an interface, or tty/ttyACM0).
bool MaTty(const QString& urzadzenie) {
    // The search descends through every subdirectory and stops at the first directory whose name
    // starts with tty; a device with none returns false.
    QDirIterator it(urzadzenie, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (QFileInfo(it.next()).fileName().startsWith(QLatin1String("tty"))) {
            return true;
        }
    }
    return false;
}

} // namespace

// Directories of k.regulyUdev are searched in order, and the first one holding any file with
// brltty in its name wins; an empty string means none was found.
QString RegulyBrltty(const TKorzenie& k) {
    for (const QString& katalog : k.regulyUdev) {
        // The device rules are the ones that take adapters; its uinput rules take none.
        QStringList pliki = QDir(katalog).entryList({QStringLiteral("*brltty*")}, QDir::Files);
        // stable_partition moves names without uinput to the front, keeping their listed order; a
        // directory holding only uinput files still returns one of those.
        std::stable_partition(pliki.begin(), pliki.end(),
                              [](const QString& p) { return !p.contains(QLatin1String("uinput")); });
        if (!pliki.isEmpty()) {
            return QDir(katalog).filePath(pliki.front());
        }
    }
    return {};
}

TTekst MaskowanieBrltty(const QString& reguly) {
    // Only the file name is kept, so the mask goes in /etc/udev/rules.d whichever directory the
    // rule came from.
    const QString plik = QFileInfo(reguly).fileName();
    // A file of the same name in /etc/udev/rules.d takes the place of the package's: brltty stays for those
    // who read the screen with it, and a braille display is still started by hand.
    const QString polecenie =
        QStringLiteral("sudo ln -s /dev/null /etc/udev/rules.d/%1 && sudo udevadm control --reload")
            .arg(plik);
    return {
        QStringLiteral("keep brltty installed (screen-reader users depend on it) and mask its USB rules: %1; "
                       "then plug the adapter in again")
            .arg(polecenie),
        QStringLiteral("nie usuwaj brltty (potrzebują go użytkownicy czytników ekranu), zamaskuj jego reguły "
                       "USB: %1; potem podłącz przejściówkę ponownie")
            .arg(polecenie)};
}

QList<TWynikBadania> ZbadajAdapteryUSB(const TKorzenie& k, const QStringList& sondowane) {
    QList<TWynikBadania> wyniki;
    const QString szyna = k.sys + QStringLiteral("/bus/usb/devices");
    const QDir katalog(szyna);
    if (!katalog.exists()) {
        wyniki.append({QStringLiteral("usb-serial"),
                       TStanBadania::Nieznany,
                       {},
                       {QStringLiteral("%1 cannot be read").arg(szyna),
                        QStringLiteral("nie można odczytać %1").arg(szyna)},
                       {}});
        return wyniki;
    }
    QStringList bezPortu;
    int mostki = 0;
    for (const QString& wpis : katalog.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // Entries in bus/usb/devices are links; canonicalFilePath resolves them to the real device
        // directory, so MaTty searches the device's own tree.
        const QString urzadzenie = QFileInfo(katalog.filePath(wpis)).canonicalFilePath();
        // Both ids are lowercased to match the table. Entries without idVendor, such as
        // interfaces, yield just a colon and match nothing.
        const QString id = Przeczytaj(urzadzenie + QStringLiteral("/idVendor")).toLower() + QLatin1Char(':') +
                           Przeczytaj(urzadzenie + QStringLiteral("/idProduct")).toLower();
        for (const TMostek& m : MOSTKI) {
            if (id == QLatin1String(m.id)) {
                ++mostki;
                // Every match counts toward mostki; one without a tty below is listed as name, id
                // and USB entry, e.g. "name (id) at USB 1-2".
                if (!MaTty(urzadzenie)) {
                    bezPortu.append(QStringLiteral("%1 (%2) at USB %3").arg(m.nazwa, id, wpis));
                }
            }
        }
    }
    const QString reguly = RegulyBrltty(k);
    const bool brltty = !reguly.isEmpty();
    // Each portless adapter is a Problem. When the scan found no port at all, the reason says so,
    // and the fix masks brltty's rules whenever they were found.
    for (const QString& mostek : bezPortu) {
        wyniki.append(
            {QStringLiteral("usb-serial"),
             TStanBadania::Problem,
             mostek,
             {QStringLiteral("a USB-serial adapter is on the bus but has no serial port%1")
                  .arg(sondowane.isEmpty() ? QStringLiteral(", and the scan has no port at all") : QString()),
              QStringLiteral("przejściówka USB-RS jest podłączona, ale nie ma portu szeregowego%1")
                  .arg(sondowane.isEmpty() ? QStringLiteral(", a skanowanie nie ma żadnego portu")
                                           : QString())},
             brltty ? MaskowanieBrltty(reguly)
                    : TTekst{QStringLiteral("plug the adapter in again; if it stays without a port: "
                                            "sudo dmesg | tail"),
                             QStringLiteral("podłącz przejściówkę ponownie; jeśli nadal nie ma portu: "
                                            "sudo dmesg | tail")}});
    }
    // The summary appears only when no adapter lacks a port; mostki tells "every adapter has its
    // port" apart from "no known adapter present".
    if (bezPortu.isEmpty()) {
        wyniki.append({QStringLiteral("usb-serial"),
                       TStanBadania::Dobrze,
                       {},
                       mostki > 0
                           ? TTekst{QStringLiteral("every USB-serial adapter on the bus has its port"),
                                    QStringLiteral("każda przejściówka USB-RS ma swój port")}
                           : TTekst{QStringLiteral("no known USB-serial adapter is on the bus"),
                                    QStringLiteral("nie podłączono żadnej znanej przejściówki USB-RS")},
                       {}});
    }
    // brltty has three outcomes. Without rules the result is good. Rules together with any
    // portless adapter give a Problem naming every such adapter. Rules with every adapter ported
    // are good.
    if (!brltty) {
        wyniki.append({QStringLiteral("brltty"),
                       TStanBadania::Dobrze,
                       {},
                       {QStringLiteral("brltty's udev rules are not installed"),
                        QStringLiteral("reguły udev programu brltty nie są zainstalowane")},
                       {}});
    } else if (!bezPortu.isEmpty()) {
        wyniki.append({QStringLiteral("brltty"),
                       TStanBadania::Problem,
                       reguly,
                       {QStringLiteral("brltty's udev rules are installed and take USB-serial adapters "
                                       "for braille displays: %1 has no port")
                            .arg(bezPortu.join(QStringLiteral(", "))),
                        QStringLiteral("reguły udev programu brltty są zainstalowane i biorą przejściówki "
                                       "USB-RS za monitory brajlowskie: %1 nie ma portu")
                            .arg(bezPortu.join(QStringLiteral(", ")))},
                       MaskowanieBrltty(reguly)});
    } else {
        wyniki.append({QStringLiteral("brltty"),
                       TStanBadania::Dobrze,
                       reguly,
                       {QStringLiteral("brltty's udev rules are installed, but every USB-serial adapter has "
                                       "its port"),
                        QStringLiteral("reguły udev programu brltty są zainstalowane, ale każda przejściówka "
                                       "USB-RS ma swój port")},
                       {}});
    }
    return wyniki;
}
