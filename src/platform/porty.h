#pragma once

#include <QString>
#include <QStringList>

// The machine's serial ports as the wizard lists them: on Windows the COM names of the registry
// ("COM3"), elsewhere device paths, followed by the paths in VELTRA_PORTS (colon-separated).
// VELTRA_NO_SYSTEM_PORTS=1 leaves the system's own ports out (tests). Empty when none are found.
QStringList PodajNazwyPortow();

// One listed port and whether the USB scan probes it.
struct TOpisPortu {
    QString nazwa;
    bool sondowany = false;
};

// Every port PodajNazwyPortow lists, in its order, each with whether the scan probes it: only ports
// attached through USB (they report a USB vendor id) and those in VELTRA_PORTS are probed, so that
// on-board UARTs, modems and UPS lines are never opened nor written by a scan.
QList<TOpisPortu> PodajOpisyPortow();

// The listed ports that the USB scan probes, in list order.
QStringList PodajPortyDoSondowania();

// Whether the device below `urzadzenie` (a tty's sysfs "device" link) sits on a USB device,
// which is the directory that holds idVendor. Linux only.
bool UrzadzenieUSB(const QString& urzadzenie);

// Port index of a listed name (0 = COM1); -1 for a name that has no index.
int IndeksPortu(const QString& nazwa);

// What the serial library opens for a port index; empty for an index never listed.
QString SciezkaPortu(int indeks);

// Name shown to the operator for a port index (the COM name or the device path).
QString NazwaPortu(int indeks);
