#include "port_com.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>

#include <windows.h>

namespace {

HANDLE H(void* uchwyt) {
    return static_cast<HANDLE>(uchwyt);
}

} // namespace

TPortCOM::~TPortCOM() {
    Zamknij();
}

TPortCOM::TBlad TPortCOM::BladOtwarcia(unsigned long kod) {
    switch (kod) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
        return TBlad::NieMa;
    // The serial driver answers "access denied" to a second opener; Wine, which shares nothing either,
    // answers with a sharing violation.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return TBlad::Zajety;
    default:
        return TBlad::Inny;
    }
}

TPortCOM::TBlad TPortCOM::Otworz(const QString& sciezka, const TUstawienia& u) {
    Zamknij();
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(sciezka.utf16()),
                                 GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return BladOtwarcia(GetLastError());
    }
    uchwyt_ = h;
    SetupComm(h, static_cast<DWORD>(std::max(1, u.buforWe)), static_cast<DWORD>(std::max(1, u.buforWy)));

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h, &dcb)) {
        // Not a serial line at all (a file or a pipe named like a port).
        Zamknij();
        return TBlad::Inny;
    }
    dcb.BaudRate = static_cast<DWORD>(u.baud);
    dcb.ByteSize = static_cast<BYTE>(u.bityDanych);
    dcb.Parity = NOPARITY;
    dcb.StopBits = u.bityStopu == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = u.rtsPrzelaczany ? RTS_CONTROL_TOGGLE : RTS_CONTROL_DISABLE;
    rtsPrzezSterownik_ = u.rtsPrzelaczany;
    if (!SetCommState(h, &dcb)) {
        // Some USB drivers refuse the toggle: RTS then stays low, which a USB hub does not need anyway.
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
        rtsPrzezSterownik_ = false;
        if (!SetCommState(h, &dcb)) {
            Zamknij();
            return TBlad::Inny;
        }
    }
    Oczysc();
    return TBlad::Brak;
}

void TPortCOM::Zamknij() {
    if (uchwyt_) {
        CloseHandle(H(uchwyt_));
        uchwyt_ = nullptr;
    }
    rtsPrzezSterownik_ = false;
}

bool TPortCOM::UstawRTS(bool wysoki) {
    return uchwyt_ && EscapeCommFunction(H(uchwyt_), wysoki ? SETRTS : CLRRTS);
}

void TPortCOM::Oczysc() {
    if (uchwyt_) {
        PurgeComm(H(uchwyt_), PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    }
}

bool TPortCOM::UstawCzasy(unsigned long odczytMs, unsigned long zapisMs) {
    // Constant time-outs only: a read returns once it has what it asked for or its time is up, the same
    // under every driver, and the gap between bytes is measured here.
    COMMTIMEOUTS czasy{};
    czasy.ReadIntervalTimeout = 0;
    czasy.ReadTotalTimeoutMultiplier = 0;
    czasy.ReadTotalTimeoutConstant = std::max(1UL, odczytMs);
    czasy.WriteTotalTimeoutMultiplier = 0;
    czasy.WriteTotalTimeoutConstant = std::max(1UL, zapisMs);
    return SetCommTimeouts(H(uchwyt_), &czasy);
}

qint64 TPortCOM::Zapisz(const QByteArray& dane, int limitMs) {
    if (!uchwyt_ || !UstawCzasy(1, static_cast<unsigned long>(std::max(1, limitMs)))) {
        return 0;
    }
    DWORD zapisane = 0;
    if (!WriteFile(H(uchwyt_), dane.constData(), static_cast<DWORD>(dane.size()), &zapisane, nullptr)) {
        return 0;
    }
    return static_cast<qint64>(zapisane);
}

bool TPortCOM::CzekajNaNadanie() {
    return uchwyt_ && FlushFileBuffers(H(uchwyt_));
}

QByteArray TPortCOM::Czytaj(int dlugosc, int calkowityMs, int przerwaMs) {
    QByteArray odpowiedz;
    if (!uchwyt_) {
        return odpowiedz;
    }
    QDeadlineTimer calosc(std::max(0, calkowityMs));
    QElapsedTimer odOstatniego;
    char bufor[1024];
    while (odpowiedz.size() < dlugosc) {
        qint64 czekaj = calosc.remainingTime();
        if (!odpowiedz.isEmpty() && przerwaMs > 0) {
            czekaj = std::min<qint64>(czekaj, przerwaMs - odOstatniego.elapsed());
        }
        if (czekaj <= 0) {
            break;
        }
        // What the driver already holds, or one byte to wait for: a read never waits past the first byte
        // that the gap rule must see.
        DWORD bledy = 0;
        COMSTAT stan{};
        DWORD ile = 1;
        if (ClearCommError(H(uchwyt_), &bledy, &stan) && stan.cbInQue > 0) {
            ile = stan.cbInQue;
        }
        ile = std::min<DWORD>({ile, static_cast<DWORD>(dlugosc - odpowiedz.size()), DWORD(sizeof bufor)});
        if (!UstawCzasy(static_cast<unsigned long>(czekaj), 1000)) {
            return {};
        }
        DWORD przeczytane = 0;
        if (!ReadFile(H(uchwyt_), bufor, ile, &przeczytane, nullptr)) {
            return {};
        }
        if (przeczytane > 0) {
            odpowiedz.append(bufor, static_cast<qsizetype>(przeczytane));
            odOstatniego.restart();
        }
    }
    return odpowiedz;
}
