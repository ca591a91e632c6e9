#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// A serial port through Windows' own communications API (CreateFile, SetCommState, SetCommTimeouts,
// PurgeComm, ReadFile, WriteFile), opened for one exchange and closed after it. Windows only.
class TPortCOM {
  public:
    // Why opening failed: the port is not there, another program holds it, or something else.
    enum class TBlad { Brak, NieMa, Zajety, Inny };

    struct TUstawienia {
        int32_t baud = 9600;
        int32_t bityDanych = 8;
        int32_t bityStopu = 2;
        int32_t buforWe = 4096;
        int32_t buforWy = 4096;
        // The driver raises RTS while it transmits (RS-485 direction); otherwise RTS stays low.
        bool rtsPrzelaczany = false;
    };

    TPortCOM() = default;
    ~TPortCOM();
    TPortCOM(const TPortCOM&) = delete;
    TPortCOM& operator=(const TPortCOM&) = delete;

    // Opens `sciezka` ("\\.\COM12") alone, no parity, no flow control, DTR low; Brak when it opened.
    TBlad Otworz(const QString& sciezka, const TUstawienia& ustawienia);
    bool Otwarty() const { return uchwyt_ != nullptr; }
    void Zamknij();

    // True when the driver took RTS_CONTROL_TOGGLE; false where it refused it and RTS stays low.
    bool RtsPrzezSterownik() const { return rtsPrzezSterownik_; }
    // Sets RTS by hand; false where the line has none (a pseudo-terminal under Wine answers error 50).
    bool UstawRTS(bool wysoki);
    // Throws away what the driver holds in both directions.
    void Oczysc();
    // Hands the whole of `dane` to the driver in one call, waiting at most `limitMs`; the bytes it took.
    qint64 Zapisz(const QByteArray& dane, int limitMs);
    // Returns once the driver has sent what it was given; false on an error.
    bool CzekajNaNadanie();
    // Reads up to `dlugosc` bytes: ends on the total deadline, or on a gap longer than `przerwaMs` once the
    // first byte has arrived. A read error gives nothing: bytes before it are no reply either.
    QByteArray Czytaj(int dlugosc, int calkowityMs, int przerwaMs);

    // The system's error code of a failed CreateFile as a reason.
    static TBlad BladOtwarcia(unsigned long kod);

  private:
    bool UstawCzasy(unsigned long odczytMs, unsigned long zapisMs);

    void* uchwyt_ = nullptr;
    bool rtsPrzezSterownik_ = false;
};
