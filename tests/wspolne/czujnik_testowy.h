#pragma once

#include "hubsim.h"

#include <cstdint>

// A temperature and humidity sensor that answers.
inline hubsim::Sensor Czujnik(uint16_t nr, int16_t dziesiate = 215, uint8_t wilgotnosc = 48) {
    hubsim::Sensor s;
    s.serial = nr;
    s.value = dziesiate;
    s.humidity = wilgotnosc;
    s.ageMinutes = 3;
    s.signal = 92;
    s.battery = 85;
    return s;
}
