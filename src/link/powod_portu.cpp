#include "powod_portu.h"

#include "porty.h"

#include <QFileInfo>

#ifndef _WIN32
#include <QSerialPort>

TPowodPortu PowodBleduOtwarcia(const QSerialPort& port, const QString& sciezka) {
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        return TPowodPortu::Zniknal;
    case QSerialPort::PermissionError: {
        // The serial library reports missing rights and a port held elsewhere (lock file, TIOCEXCL) alike.
        const QFileInfo plik(sciezka);
        if (!plik.exists()) {
            return TPowodPortu::Zniknal;
        }
        return (plik.isReadable() && plik.isWritable()) ? TPowodPortu::Zajety : TPowodPortu::BrakUprawnien;
    }
    default:
        return TPowodPortu::Inny;
    }
}

TPowodPortu SprawdzPort(int indeks) {
    const QString sciezka = SciezkaPortu(indeks);
    if (sciezka.isEmpty()) {
        return TPowodPortu::Zniknal;
    }
    QSerialPort port(sciezka);
    if (!port.open(QIODevice::ReadWrite)) {
        return PowodBleduOtwarcia(port, sciezka);
    }
    port.close();
    return TPowodPortu::Brak;
}
#endif

QString NazwaPowoduPortu(TPowodPortu powod) {
    switch (powod) {
    case TPowodPortu::Brak:
        return {};
    case TPowodPortu::BrakUprawnien:
        return QStringLiteral("permission");
    case TPowodPortu::Zajety:
        return QStringLiteral("busy");
    case TPowodPortu::Zniknal:
        return QStringLiteral("gone");
    case TPowodPortu::Inny:
        break;
    }
    return QStringLiteral("open-failed");
}

QString OpisPowoduPortu(TPowodPortu powod, const QString& port) {
    switch (powod) {
    case TPowodPortu::BrakUprawnien: {
        // The group as this system names it: dialout on Debian, uucp on Arch, whatever the device has.
        const QString grupa = QFileInfo(port).group();
        return QStringLiteral(
                   "Brak uprawnień do portu %1. Dodaj użytkownika do grupy %2 i zaloguj się ponownie.")
            .arg(port, grupa.isEmpty() ? QStringLiteral("dialout") : grupa);
    }
    case TPowodPortu::Zajety:
        return QStringLiteral("Port %1 jest zajęty przez inny program.").arg(port);
    default:
        return {};
    }
}
