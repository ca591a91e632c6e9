#include "porty.h"

#include <QSerialPortInfo>
#include <QSettings>

// The registry key that lists the machine's COM ports, read-only.
QStringList PodajNazwyPortow() {
    QSettings klucz(QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM"),
                    QSettings::NativeFormat);
    QStringList nazwy;
    for (const auto& wartosc : klucz.childKeys()) {
        nazwy.append(klucz.value(wartosc).toString());
    }
    return nazwy;
}

QList<TOpisPortu> PodajOpisyPortow() {
    QList<TOpisPortu> opisy;
    for (const auto& nazwa : PodajNazwyPortow()) {
        opisy.append({nazwa, QSerialPortInfo(nazwa).hasVendorIdentifier()});
    }
    return opisy;
}

QStringList PodajPortyDoSondowania() {
    QStringList nazwy;
    for (const auto& opis : PodajOpisyPortow()) {
        if (opis.sondowany) {
            nazwy.append(opis.nazwa);
        }
    }
    return nazwy;
}

bool UrzadzenieUSB(const QString&) {
    return false;
}

int IndeksPortu(const QString& nazwa) {
    bool ok = false;
    const int numer = nazwa.mid(3).toInt(&ok);
    return ok ? numer - 1 : -1;
}

QString SciezkaPortu(int indeks) {
    return indeks >= 0 ? QStringLiteral("\\\\.\\COM%1").arg(indeks + 1) : QString();
}

QString NazwaPortu(int indeks) {
    return QStringLiteral("COM%1").arg(indeks + 1);
}
