#pragma once

#include <QByteArray>
#include <QString>

// Major version of the operating system as the wizard's start step asks for it; never 5 off Windows.
int WersjaGlownaSystemu();

// Whether the whole-frame write path is the native one (the NT family; every non-Windows system).
bool JestRodzinaNT();

// Waits until what was written to the open file `uchwyt` (QFileDevice::handle()) is on the disk: a file
// renamed into place afterwards is then never found empty after a power cut. Returns false when the system
// refuses.
bool ZapiszNaDysk(int uchwyt);

// Writes all of `dane` to the open file `uchwyt` and waits until it is on the disk. False with the system's
// words for the cause in `przyczyna` ("No space left on device"), never a bare "unknown error".
bool ZapiszCalyNaDysk(int uchwyt, const QByteArray& dane, QString& przyczyna);
