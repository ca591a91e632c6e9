#pragma once

#include "rekordy.h"

// Before the network page writes: with the fixed address chosen and its address, mask or gateway set anew,
// names every reason that address cannot work and asks whether to write it anyway. False when the operator
// answers "Nie"; true when there is nothing to ask or "Tak". `odczytany` is the record as the page was filled
// from, `nowy` the one the page would write.
bool ZgodaNaAdresStaly(const eth_config_t& odczytany, const eth_config_t& nowy);
