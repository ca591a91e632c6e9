#include "rs485.h"

#include <windows.h>

// Windows' serial drivers raise RTS while they transmit when the port is set up with RTS_CONTROL_TOGGLE
// (port_com_windows.cpp); nothing is switched here.
TKierunekRS485::TKierunekRS485(TUchwytPortu uchwyt) : uchwyt_(uchwyt) {}

TKierunekRS485::~TKierunekRS485() = default;

bool CzekajNaNadanie(TUchwytPortu uchwyt) {
    return FlushFileBuffers(static_cast<HANDLE>(uchwyt)) != 0;
}
