#pragma once

#include <QString>

#include <cstdint>

// The simulated hub most tests talk to: its serial number and its firmware word.
inline constexpr uint32_t NR_HUBA = 12345;
inline constexpr uint32_t SOFT_HUBA = 0x03340102;

// Function and register bytes of the hub's requests, as the hub's request log shows them ("46 31").
inline const QString ODCZYT_PAMIECI = QStringLiteral("46 31");
inline const QString ODCZYT_CZUJNIKA = QStringLiteral("46 30");
inline const QString USUN_CZUJNIK = QStringLiteral("47 30");
inline const QString TRYB_SZUKANIA = QStringLiteral("47 F6");
inline const QString START_SZUKANIA = QStringLiteral("47 FB");
inline const QString KONIEC_SZUKANIA = QStringLiteral("47 F9");
inline const QString RESTART = QStringLiteral("4A 0A");
inline const QString ODCZYT_ZEGARA = QStringLiteral("46 04");
inline const QString ZAPIS_ZEGARA = QStringLiteral("47 04");
inline const QString ODCZYT_SIECI = QStringLiteral("4A 02");
inline const QString ZAPIS_SIECI = QStringLiteral("4A 03");
inline const QString STATUS_SIECI = QStringLiteral("4A 42");
// The identity request that makes sure the chosen hub is still the one on the port.
inline const QString TOZSAMOSC = QStringLiteral("4A AB");

inline const QString INNY_REJESTRATOR =
    QStringLiteral("UWAGA! Podłączono inny rejestrator niż wybrany. Nic nie zostało zapisane.");
