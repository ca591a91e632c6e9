#pragma once

#include "rekordy.h"

class QWidget;

// Before the network page writes: with the fixed address chosen and its address, mask or gateway set anew,
// names every reason that address cannot work and asks whether to write it anyway. False when the operator
// answers "Nie"; true when there is nothing to ask or "Tak". `okno` holds the page's controls (found by
// name); `odczytany` is the record as the page was filled from.
bool ZgodaNaAdresStaly(QWidget* okno, const eth_config_t& odczytany);
