/*
 * Lists serial ports on systems other than Windows from the serial library and from the
 * colon-separated VELTRA_PORTS paths, marking which ones the scan probes, and gives each listed
 * path an index that stays fixed for the run. PodajOpisyPortow records every path it returns in
 * one shared table guarded by a mutex; IndeksPortu, SciezkaPortu and NazwaPortu only look that
 * table up, so a path has an index only after some listing has included it.
 */
#include "porty.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>
#include <mutex>

namespace {

// Device paths get an index the first time they are listed, stable for the run.
// Not a QMutex: ThreadSanitizer cannot see a contended one, and parallel port probes contend here.
std::mutex mutexIndeksow;
QStringList sciezkiWgIndeksu;

// Gives back the index a path already has, otherwise appends it; entries are never removed, so the
// same path always gets the same number.
int Zarejestruj(const QString& sciezka) {
    std::lock_guard blokada(mutexIndeksow);
    const auto i = sciezkiWgIndeksu.indexOf(sciezka);
    if (i >= 0) {
        return static_cast<int>(i);
    }
    sciezkiWgIndeksu.append(sciezka);
    return static_cast<int>(sciezkiWgIndeksu.size() - 1);
}

} // namespace

bool UrzadzenieUSB(const QString& urzadzenie) {
    QString katalog = QFileInfo(urzadzenie).canonicalFilePath();
    // Climbs from the resolved device path one parent directory at a time until one holds idVendor
    // or the root is reached; a link that cannot be resolved gives an empty path and so false.
    while (!katalog.isEmpty() && katalog != QLatin1String("/")) {
        if (QFileInfo::exists(katalog + QLatin1String("/idVendor"))) {
            return true;
        }
        katalog = QFileInfo(katalog).path();
    }
    return false;
}

QList<TOpisPortu> PodajOpisyPortow() {
    QList<TOpisPortu> opisy;
    if (qEnvironmentVariableIntValue("VELTRA_NO_SYSTEM_PORTS") != 1) {
        for (const auto& info : QSerialPortInfo::availablePorts()) {
            // Without a running udev the serial library knows no vendor id; sysfs still does.
            const bool usb = info.hasVendorIdentifier() ||
                             UrzadzenieUSB(QStringLiteral("/sys/class/tty/%1/device").arg(info.portName()));
            opisy.append({info.systemLocation(), usb});
        }
    }
    const QString dodatkowe = qEnvironmentVariable("VELTRA_PORTS");
    for (const auto& sciezka : dodatkowe.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const auto it =
            std::find_if(opisy.begin(), opisy.end(), [&](const TOpisPortu& o) { return o.nazwa == sciezka; });
        // A path the system already listed is only marked as probed, never listed twice.
        if (it == opisy.end()) {
            opisy.append({sciezka, true});
        } else {
            it->sondowany = true;
        }
    }
    for (const auto& opis : opisy) {
        Zarejestruj(opis.nazwa);
    }
    return opisy;
}

QStringList PodajNazwyPortow() {
    QStringList nazwy;
    for (const auto& opis : PodajOpisyPortow()) {
        nazwy.append(opis.nazwa);
    }
    return nazwy;
}

int IndeksPortu(const QString& nazwa) {
    std::lock_guard blokada(mutexIndeksow);
    return static_cast<int>(sciezkiWgIndeksu.indexOf(nazwa));
}

QString SciezkaPortu(int indeks) {
    std::lock_guard blokada(mutexIndeksow);
    return (indeks >= 0 && indeks < sciezkiWgIndeksu.size()) ? sciezkiWgIndeksu.at(indeks) : QString();
}

QString NazwaPortu(int indeks) {
    return SciezkaPortu(indeks);
}
