#include "porty.h"

#include <QSerialPortInfo>

#include <windows.h>

// The registry key that lists the machine's COM ports, read-only. Its value names ("\\Device\\Serial0")
// hold backslashes, which QSettings takes for key separators, hence the registry API.
QStringList PodajNazwyPortow() {
    QStringList nazwy;
    HKEY klucz = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &klucz) !=
        ERROR_SUCCESS) {
        return nazwy;
    }
    for (DWORD i = 0;; ++i) {
        wchar_t nazwa[256];
        DWORD dlugoscNazwy = 256;
        wchar_t dane[64];
        DWORD dlugoscDanych = sizeof dane;
        DWORD typ = 0;
        const LONG wynik = RegEnumValueW(klucz, i, nazwa, &dlugoscNazwy, nullptr, &typ,
                                         reinterpret_cast<BYTE*>(dane), &dlugoscDanych);
        if (wynik == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (wynik == ERROR_SUCCESS && typ == REG_SZ) {
            nazwy.append(QString::fromWCharArray(dane, static_cast<int>(dlugoscDanych / sizeof(wchar_t)))
                             .remove(QChar(0)));
        }
    }
    RegCloseKey(klucz);
    return nazwy;
}

QList<TOpisPortu> PodajOpisyPortow() {
    QList<TOpisPortu> opisy;
    for (const auto& nazwa : PodajNazwyPortow()) {
        opisy.append({nazwa, QSerialPortInfo(nazwa).hasVendorIdentifier()});
    }
    return opisy;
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
