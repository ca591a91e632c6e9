#include "rs485.h"

#include <windows.h>

// The port library reaches no driver-side RTS toggling on Windows: the link switches RTS by hand.
TKierunekRS485::TKierunekRS485(TUchwytPortu uchwyt) : uchwyt_(uchwyt) {}

TKierunekRS485::~TKierunekRS485() = default;

bool CzekajNaNadanie(TUchwytPortu uchwyt) {
    return FlushFileBuffers(uchwyt) != 0;
}
