#include "rs485.h"

qint64 NadajZKierunkiem(TLiniaRS485& linia, const QByteArray& ramka) {
    linia.UstawRTS(true);
    const qint64 zapisane = linia.Zapisz(ramka);
    // Dropping RTS before the shift register is empty cuts off the frame's last byte.
    const bool nadane = zapisane > 0 && linia.CzekajNaNadanie();
    linia.UstawRTS(false);
    return nadane ? zapisane : 0;
}
