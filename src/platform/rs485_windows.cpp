#include "rs485.h"

// On Windows the port's DCB asks the driver for RTS toggling; the link sets it through the port library.
TKierunekRS485::TKierunekRS485(int uchwyt) : uchwyt_(uchwyt) {}

TKierunekRS485::~TKierunekRS485() = default;
