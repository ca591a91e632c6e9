#include "powod_portu.h"

#include "port_com.h"
#include "porty.h"

TPowodPortu SprawdzPort(int indeks) {
    const QString sciezka = SciezkaPortu(indeks);
    if (sciezka.isEmpty()) {
        return TPowodPortu::Zniknal;
    }
    // Opened with the settings of an exchange, so that a line the driver cannot set up is told too.
    TPortCOM port;
    switch (port.Otworz(sciezka, TPortCOM::TUstawienia{})) {
    case TPortCOM::TBlad::Brak:
        return TPowodPortu::Brak;
    case TPortCOM::TBlad::NieMa:
        return TPowodPortu::Zniknal;
    case TPortCOM::TBlad::Zajety:
        return TPowodPortu::Zajety;
    case TPortCOM::TBlad::Inny:
        break;
    }
    return TPowodPortu::Inny;
}
