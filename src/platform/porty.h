#pragma once

#include <QString>
#include <QStringList>

// The machine's serial ports as the wizard lists them: on Windows the COM names of the registry
// ("COM3"), elsewhere device paths, followed by the paths in VELTRA_PORTS (colon-separated).
// VELTRA_NO_SYSTEM_PORTS=1 leaves the system's own ports out (tests). Empty when none are found.
QStringList PodajNazwyPortow();

// Port index of a listed name (0 = COM1); -1 for a name that has no index.
int IndeksPortu(const QString& nazwa);

// What the serial library opens for a port index; empty for an index never listed.
QString SciezkaPortu(int indeks);

// Name shown to the operator for a port index (the COM name or the device path).
QString NazwaPortu(int indeks);
