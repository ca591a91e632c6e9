#pragma once

// Major version of the operating system as the wizard's start step asks for it; never 5 off Windows.
int WersjaGlownaSystemu();

// Whether the whole-frame write path is the native one (the NT family; every non-Windows system).
bool JestRodzinaNT();
