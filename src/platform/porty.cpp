#include "porty.h"

// The same on every system: what differs is how each one describes its ports.
QStringList PodajPortyDoSondowania() {
    QStringList nazwy;
    for (const auto& opis : PodajOpisyPortow()) {
        if (opis.sondowany) {
            nazwy.append(opis.nazwa);
        }
    }
    return nazwy;
}
