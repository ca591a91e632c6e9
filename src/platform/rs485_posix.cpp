/*
 * Puts a Linux serial port into the driver's RS-485 mode with RTS high while sending, keeping the
 * driver's earlier settings in the object; the destructor writes them back only when the switch
 * succeeded.
 */
#include "rs485.h"

#include <cerrno>
#include <cstring>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

static_assert(sizeof(serial_rs485) <= 64);

TKierunekRS485::TKierunekRS485(TUchwytPortu uchwyt) : uchwyt_(uchwyt) {
    serial_rs485 stary{};
    if (uchwyt_ < 0 || ioctl(uchwyt_, TIOCGRS485, &stary) != 0) {
        return;
    }
    std::memcpy(poprzedni_, &stary, sizeof stary);
    serial_rs485 nowy = stary;
    nowy.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    nowy.flags &= ~static_cast<__u32>(SER_RS485_RTS_AFTER_SEND);
    zmieniony_ = ioctl(uchwyt_, TIOCSRS485, &nowy) == 0;
}

TKierunekRS485::~TKierunekRS485() {
    if (zmieniony_) {
        ioctl(uchwyt_, TIOCSRS485, poprzedni_);
    }
}

bool CzekajNaNadanie(TUchwytPortu uchwyt) {
    int wynik = 0;
    do {
        wynik = ::tcdrain(uchwyt);
    } while (wynik != 0 && errno == EINTR);
    return wynik == 0;
}
