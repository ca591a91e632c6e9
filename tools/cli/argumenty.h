#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// What the command line asks for, checked before anything is sent.
struct TZlecenie {
    QString komenda;
    std::optional<QString> port;
    std::optional<uint32_t> lan;
    // The hub's own IPv4 address on the LAN, given instead of a discovery.
    std::optional<std::array<uint8_t, 4>> ipCentrali;
    std::optional<uint8_t> adres;
    std::optional<int> timeoutMs;
    // The hub's serial number that every write on a serial port must reach; checked before each write.
    std::optional<uint32_t> serial;
    bool json = false;
    bool pomoc = false;
    bool wersja = false;
    // Appends every frame to this file.
    std::optional<QString> dziennik;
    // The frame log keeps the record's passwords and PIN for this run instead of masking them.
    bool logSekrety = false;
    // Writes what a check would refuse: a fixed address that cannot work, a copy of another hub's record.
    bool wymus = false;
    // remove, name
    uint16_t czujnik = 0;
    // name: the text to keep as the sensor's name; empty removes it.
    QString nazwaCzujnika;
    // clock
    bool ustawZegar = false;
    // net
    std::optional<bool> dhcp;
    std::optional<std::array<uint8_t, 4>> ip, maska, brama;
    std::optional<uint8_t> pan;
    std::optional<QString> przywroc;
    bool kopie = false;
    // report
    QString plikRaportu;
    QString obiekt, klient, instalator;
    // bundle
    QString plikPakietu;
    // pair
    bool ws = false;
    // pair, survey, accept: each has its own default
    std::optional<int> sekundy;
    // survey
    int coMs = 1500;
    // accept: thresholds and the expected list
    std::optional<int> minSygnal, minBateria, maxWiekMin;
    std::optional<QString> oczekiwane;

    bool zmieniaSiec() const { return dhcp || ip || maska || brama || pan; }
    bool potrzebujeCentrali() const;
    // The bus address to use: --address, else 246 for info on a serial port, 1 there, the serial's low byte
    // on LAN.
    uint8_t AdresCentrali() const;
};

// Reads one option's value: the next argument, or the one glued on as --option=value.
struct TCzytnik {
    const QStringList& a;
    int i = 0;
    QString& blad;
    std::optional<QString> doklejona = std::nullopt;

    std::optional<QString> Wartosc(const QString& opcja);
    // A whole number from `min` to `max` into `cel`; false with `blad` set.
    bool Liczba(const QString& opcja, uint64_t min, uint64_t max, uint64_t& cel);
    bool Adres(const QString& opcja, std::optional<std::array<uint8_t, 4>>& cel, bool maska);
    // A path that must not be empty.
    bool Plik(const QString& opcja, std::optional<QString>& cel);
};

// One option as the help shows it and the parser reads it.
struct TOpcja {
    QString nazwa;    // "--port"
    QString argument; // "DEVICE", empty for a flag
    QString opis;
    std::function<bool(TCzytnik&, const QString& nazwa, TZlecenie&)> czytaj;
};

// The whole command line (without the program name). On a usage error returns false with `blad` set.
bool CzytajArgumenty(const QStringList& argumenty, TZlecenie& zlecenie, QString& blad);

// Strict readers: decimal digits only, within the range.
std::optional<uint64_t> CzytajLiczbe(const QString& tekst, uint64_t min, uint64_t max);
// Dotted quad of four decimal numbers 0 to 255.
std::optional<std::array<uint8_t, 4>> CzytajIPv4(const QString& tekst);
bool JestMaska(const std::array<uint8_t, 4>& maska);
QString TekstIPv4(const uint8_t* bajty);
