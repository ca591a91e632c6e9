#pragma once

#include "komunikacja.h"
#include "kopie_sieci.h"
#include "rekordy.h"

#include <QString>

#include <cstdint>
#include <optional>

// Where a write to the hub ended. A write counts as done only once the hub was read back: its replies are
// byte-identical to the requests, so a copy of the request (a host echoing datagrams) passes as a reply.
enum class TEtapZapisu {
    Potwierdzony,    // written and read back as sent
    InnyRejestrator, // the identity request gave another serial number, or no answer: nothing was sent
    Zapis,           // the write itself failed
    OdczytZwrotny,   // the read-back failed
    Niezgodny,       // the hub reads back something other than what was sent
    Kopia,           // the record on the hub could not be read or kept as a copy: nothing was sent
};

struct TWynikZapisu {
    TEtapZapisu etap = TEtapZapisu::Potwierdzony;
    // Result code of the command that ended the flow; for Niezgodny, the write's own code.
    int32_t kod = KOD_OK;
    // InnyRejestrator: the serial number that answered, none when the identity request failed.
    std::optional<uint32_t> numerRejestratora;
    // UstawZegarRejestratora: the hub's clock as read back.
    TDateTime czasRejestratora = 0.0;
    // ZapiszRekordSieci: the copy of the record the write replaced; for Kopia, why it could not be made.
    QString kopia;

    bool potwierdzony() const { return etap == TEtapZapisu::Potwierdzony; }
};

// The serial number a write must reach before it is sent; none skips the check.
using TWybranyRejestrator = std::optional<uint32_t>;

// On a serial port every hub answers at address 1, so a hub swapped on the cable would take the write; on the
// LAN the envelope carries the serial number and only that hub answers. Returns `nr` for a serial port.
TWybranyRejestrator RejestratorDoSprawdzenia(const TParamTrans& t, uint32_t nr);

// The identity request (address 246) on `t`: Potwierdzony when it returns `nr`, else InnyRejestrator.
TWynikZapisu SprawdzRejestrator(TFkomunikacja& k, const TParamTrans& t, uint32_t nr);

// Reads the record the hub holds and keeps it as a copy in `katalogKopii` (named by the hub's serial number,
// asked for on a serial port without `wybrany`), then writes the whole record, reads it back and compares all
// 220 bytes. No copy, no write.
TWynikZapisu ZapiszRekordSieci(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                               const eth_config_t& rekord, TWybranyRejestrator wybrany,
                               const QString& katalogKopii = KatalogKopiiSieci());

// Sets the hub's clock to `czas`, reads it back and wants it within 2 s of `czas` plus the time since the
// write.
TWynikZapisu UstawZegarRejestratora(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, TDateTime czas,
                                    TWybranyRejestrator wybrany);
inline constexpr double ODCHYLKA_ZEGARA_S = 2.0;

// Removes the sensor and reads the radio memory again: Niezgodny while the sensor is still listed. The
// removal's own reply is not the verdict (its code is kept in `kod`).
TWynikZapisu UsunCzujnikRejestratora(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                     int32_t nrCzujnika, TWybranyRejestrator wybrany);

// Puts the hub into pairing search: mode 1 for WS sensors, else mode 0 and the search start. `kod` is the
// first failed command's; the search commands cannot be read back.
TWynikZapisu RozpocznijParowanie(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, bool ws,
                                 TWybranyRejestrator wybrany);

// Ends the pairing search (end of search, mode 0) and, when `restart`, restarts the hub. `kod` is the first
// failed command's; every command is sent even after one failed.
TWynikZapisu ZakonczParowanie(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, bool restart,
                              TWybranyRejestrator wybrany);

// Restarts the hub.
TWynikZapisu UruchomPonownieRejestrator(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                        TWybranyRejestrator wybrany);
