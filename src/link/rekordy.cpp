/*
 * Maps the baud-rate index kept in records to bits per second; index 12 gives 115200.
 */
#include "rekordy.h"

#include <array>

int32_t BaudZIndeksu(int32_t indeks) {
    static constexpr std::array<int32_t, 15> PREDKOSCI{
        110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return (indeks >= 0 && indeks < static_cast<int32_t>(PREDKOSCI.size())) ? PREDKOSCI[indeks] : 0;
}
