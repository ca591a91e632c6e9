/*
 * Turns a failed port open into a reason, and the reason into advice for the operator. Outside
 * Windows builds, SprawdzPort opens the port by its path and PowodBleduOtwarcia sorts the
 * library's error. It uses the device file's existence and this user's rights to split a
 * permission error into a vanished, busy or forbidden port. RadaUprawnien chooses the group to
 * name from the device's own group, falling back to the serial group found in /etc/group. The two
 * OpisPowoduPortu functions put that group into translated Polish or into English text.
 */
#include "powod_portu.h"

#include "porty.h"

#include <QCoreApplication>
#include <QFile>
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
        // Refused although this user may read and write the file, the port is taken to be held by
        // something else; without those rights the rights are what is missing.
        return (plik.isReadable() && plik.isWritable()) ? TPowodPortu::Zajety : TPowodPortu::BrakUprawnien;
    }
    default:
        return TPowodPortu::Inny;
    }
}

TPowodPortu SprawdzPort(int indeks) {
    const QString sciezka = SciezkaPortu(indeks);
    // An empty path means the index names no port at the moment.
    if (sciezka.isEmpty()) {
        return TPowodPortu::Zniknal;
    }
    QSerialPort port(sciezka);
    if (!port.open(QIODevice::ReadWrite)) {
        return PowodBleduOtwarcia(port, sciezka);
    }
    // The open alone is the test; the port is closed at once with nothing sent.
    port.close();
    return TPowodPortu::Brak;
}
#endif

namespace {

// The group a distribution gives serial ports: dialout (Debian, Fedora, SUSE) or uucp (Arch), whichever
// /etc/group has.
QString GrupaPortowSzeregowych() {
    QFile plik(QStringLiteral("/etc/group"));
    QStringList grupy;
    if (plik.open(QIODevice::ReadOnly)) {
        // The group name is the text of each line up to its first colon.
        for (const QByteArray& linia : plik.readAll().split('\n')) {
            grupy << QString::fromUtf8(linia.left(linia.indexOf(':')));
        }
    }
    // Uucp is chosen only when it is listed and dialout is not; an unreadable file or a list with
    // neither gives dialout.
    return !grupy.contains(QLatin1String("dialout")) && grupy.contains(QLatin1String("uucp"))
               ? QStringLiteral("uucp")
               : QStringLiteral("dialout");
}

} // namespace

TRadaUprawnien RadaUprawnien(const QString& port) {
    const QString grupa = QFileInfo(port).group();
    TRadaUprawnien r;
    // A port of group root is root's alone: joining that group would hand the user root's files, so the port
    // is given to the serial group instead, by the udev rule the package ships.
    r.grupaRoot = grupa == QLatin1String("root");
    // An empty group name takes the same fallback as root.
    r.grupa = grupa.isEmpty() || r.grupaRoot ? GrupaPortowSzeregowych() : grupa;
    return r;
}

QString OpisPowoduPortu(TPowodPortu powod, const QString& port) {
    switch (powod) {
    case TPowodPortu::BrakUprawnien: {
        const TRadaUprawnien r = RadaUprawnien(port);
        if (r.grupaRoot) {
            return QCoreApplication::translate(
                       "TPowodPortu",
                       "Brak uprawnień do portu %1: należy on do grupy root. Nie dodawaj użytkownika do "
                       "grupy "
                       "root; oddaj port grupie %2 regułą udev z %3 (GROUP=\"%2\", MODE=\"0660\"), dodaj "
                       "użytkownika do grupy %2 i zaloguj się ponownie.")
                .arg(port, r.grupa, QLatin1String(SZABLON_REGULY_UDEV));
        }
        return QCoreApplication::translate(
                   "TPowodPortu",
                   "Brak uprawnień do portu %1. Dodaj użytkownika do grupy %2 i zaloguj się ponownie.")
            .arg(port, r.grupa);
    }
    case TPowodPortu::Zajety:
        return QCoreApplication::translate("TPowodPortu", "Port %1 jest zajęty przez inny program.")
            .arg(port);
    // Any other reason, such as Zniknal or Inny, gives an empty string, which callers take as no
    // advice.
    default:
        return {};
    }
}

QString OpisPowoduPortuPoAngielsku(TPowodPortu powod, const QString& port) {
    switch (powod) {
    case TPowodPortu::BrakUprawnien: {
        const TRadaUprawnien r = RadaUprawnien(port);
        if (r.grupaRoot) {
            return QStringLiteral(
                       "the port belongs to group root; do not join group root: give the port to "
                       "group %1 with the udev rule %2 (GROUP=\"%1\", MODE=\"0660\"), join group %1 "
                       "(sudo usermod -aG %1 $USER) and log in again")
                .arg(r.grupa, QLatin1String(SZABLON_REGULY_UDEV));
        }
        // Both %1 markers take the same group name.
        return QStringLiteral("join group %1 (sudo usermod -aG %1 $USER) and log in again").arg(r.grupa);
    }
    case TPowodPortu::Zajety:
        return QStringLiteral("another program holds it");
    default:
        return {};
    }
}
