#pragma once

#include "komunikacja.h"
#include "zapisy.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>

// A serial number above 2^31 wraps into the Integer fields as it always did; the link reads it back unsigned.
inline int32_t NumerSeryjnyZTekstu(const QString& tekst) {
    return static_cast<int32_t>(tekst.toUInt());
}

// The hub the operator chose on the connection pages: how to reach it and what it said it is. Every page
// talks to this hub and to no other.
struct TWybranyHub {
    TParamTrans t{};
    // The bus address over USB (1); over LAN the serial number, of which the hub takes the low byte.
    int32_t adresRS = 0;
    // The serial number's 32 bits as the record holds them; shown unsigned.
    int32_t nr_seryjny = 0;
    QString soft;
    QString typ;

    uint8_t Adres() const { return static_cast<uint8_t>(adresRS & 0xFF); }
    uint32_t NumerSeryjny() const { return static_cast<uint32_t>(nr_seryjny); }
    // The serial number a write must check first (over a serial port), else none.
    TWybranyRejestrator DoSprawdzenia() const { return RejestratorDoSprawdzenia(t, NumerSeryjny()); }
    // "Rejestrator: <serial> Typ: <type> Soft: <firmware>", the header line of the function pages.
    QString Naglowek() const {
        return QCoreApplication::translate("TWybranyHub", "Rejestrator: ") + QString::number(NumerSeryjny()) +
               QCoreApplication::translate("TWybranyHub", " Typ: ") + typ +
               QCoreApplication::translate("TWybranyHub", " Soft: ") + soft;
    }
};
