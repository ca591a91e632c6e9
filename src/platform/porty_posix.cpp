#include "porty.h"

#include <QSerialPortInfo>
#include <QStringList>

#include <mutex>

namespace {

// Device paths get an index the first time they are listed, stable for the run.
// Not a QMutex: ThreadSanitizer cannot see a contended one, and parallel port probes contend here.
std::mutex mutexIndeksow;
QStringList sciezkiWgIndeksu;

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

QStringList PodajNazwyPortow() {
    QStringList nazwy;
    if (qEnvironmentVariableIntValue("VELTRA_NO_SYSTEM_PORTS") != 1) {
        for (const auto& info : QSerialPortInfo::availablePorts()) {
            nazwy.append(info.systemLocation());
        }
    }
    const QString dodatkowe = qEnvironmentVariable("VELTRA_PORTS");
    for (const auto& sciezka : dodatkowe.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!nazwy.contains(sciezka)) {
            nazwy.append(sciezka);
        }
    }
    for (const auto& sciezka : nazwy) {
        Zarejestruj(sciezka);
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
