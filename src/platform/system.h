#pragma once

// Major version of the operating system as the wizard's start step asks for it; never 5 off Windows.
int WersjaGlownaSystemu();

// Whether the whole-frame write path is the native one (the NT family; every non-Windows system).
bool JestRodzinaNT();

// Waits until what was written to the open file `uchwyt` (QFileDevice::handle()) is on the disk: a file
// renamed into place afterwards is then never found empty after a power cut. Returns false when the system
// refuses.
bool ZapiszNaDysk(int uchwyt);
