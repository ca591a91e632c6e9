#include "porty.h"

#include <QRegularExpression>

#include <algorithm>

#include <windows.h>

namespace {

struct TWpisRejestru {
    QString urzadzenie; // the value's name, "\Device\USBSER000"
    QString nazwa;      // its data, "COM3"
};

// The registry key that lists the machine's COM ports, read-only; a machine without it has no ports, which is
// no error. Its value names hold backslashes, which QSettings takes for key separators, hence the registry
// API.
QList<TWpisRejestru> WpisyRejestru() {
    QList<TWpisRejestru> wpisy;
    HKEY klucz = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &klucz) !=
        ERROR_SUCCESS) {
        return wpisy;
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
            wpisy.append({QString::fromWCharArray(nazwa, static_cast<int>(dlugoscNazwy)),
                          QString::fromWCharArray(dane, static_cast<int>(dlugoscDanych / sizeof(wchar_t)))
                              .remove(QChar(0))
                              .trimmed()});
        }
    }
    RegCloseKey(klucz);
    return wpisy;
}

// Whether the driver that made the port is one of a USB serial adapter or a USB CDC device: the value's
// name is the driver's device object. On-board UARTs ("\Device\Serial0") and modems are left alone.
bool UrzadzenieUSBWindows(const QString& urzadzenie) {
    static const QRegularExpression usb(
        QStringLiteral(R"(^\\Device\\(USBSER|VCP|Silabser|ProlificSerial|CH34|CH910|wchusbser|cdcacm))"),
        QRegularExpression::CaseInsensitiveOption);
    return usb.match(urzadzenie).hasMatch() || urzadzenie.contains(QLatin1String("USB"), Qt::CaseInsensitive);
}

// "COM12", "com12" or "\\.\COM12" as the port's number; 0 for anything else.
int NumerCOM(const QString& nazwa) {
    static const QRegularExpression wzor(QStringLiteral(R"(^(?:\\\\\.\\)?COM([1-9][0-9]{0,2})$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto dopasowanie = wzor.match(nazwa.trimmed());
    return dopasowanie.hasMatch() ? dopasowanie.captured(1).toInt() : 0;
}

} // namespace

QList<TOpisPortu> PodajOpisyPortow() {
    QList<TOpisPortu> opisy;
    if (qEnvironmentVariableIntValue("VELTRA_NO_SYSTEM_PORTS") != 1) {
        for (const TWpisRejestru& w : WpisyRejestru()) {
            if (NumerCOM(w.nazwa) > 0) {
                opisy.append(
                    {QStringLiteral("COM%1").arg(NumerCOM(w.nazwa)), UrzadzenieUSBWindows(w.urzadzenie)});
            }
        }
    }
    // COM names hold neither separator, so both the list separator and the colon the CLI joins with work.
    static const QRegularExpression separator(QStringLiteral("[;:]"));
    for (const QString& dodatkowa :
         qEnvironmentVariable("VELTRA_PORTS").split(separator, Qt::SkipEmptyParts)) {
        const int numer = NumerCOM(dodatkowa);
        if (numer == 0) {
            continue;
        }
        const QString nazwa = QStringLiteral("COM%1").arg(numer);
        const auto it =
            std::find_if(opisy.begin(), opisy.end(), [&](const TOpisPortu& o) { return o.nazwa == nazwa; });
        if (it == opisy.end()) {
            opisy.append({nazwa, true});
        } else {
            it->sondowany = true;
        }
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

bool UrzadzenieUSB(const QString&) {
    return false;
}

int IndeksPortu(const QString& nazwa) {
    return NumerCOM(nazwa) - 1;
}

// Names above COM9 open only through the device namespace; the rest open the same way.
QString SciezkaPortu(int indeks) {
    return indeks >= 0 ? QStringLiteral("\\\\.\\COM%1").arg(indeks + 1) : QString();
}

QString NazwaPortu(int indeks) {
    return indeks >= 0 ? QStringLiteral("COM%1").arg(indeks + 1) : QString();
}
