#pragma once

#include "czas.h"
#include "komunikacja.h"
#include "kopie_sieci.h"
#include "rekordy.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Where a write to the hub ended. A write counts as done only once the hub was read back: its replies are
// byte-identical to the requests, so a copy of the request (a host echoing datagrams) passes as a reply.
enum class TEtapZapisu {
    Potwierdzony,    // written and read back as sent
    InnyRejestrator, // the identity request gave another serial number
    BrakOdpowiedzi,  // the identity request got no valid answer: the hub is gone or the line is spoiled
    Zmieniony,       // the hub's record is no longer the one the operator started from: nothing was sent
    Zapis,           // the write itself failed
    OdczytZwrotny,   // the read-back failed
    Niezgodny,       // the hub reads back something other than what was sent
    Kopia,           // the record on the hub could not be read or kept as a copy: nothing was sent
};

struct TWynikZapisu {
    TEtapZapisu etap = TEtapZapisu::Potwierdzony;
    // Result code of the command that ended the flow; for Niezgodny, the write's own code.
    int32_t kod = KOD_OK;
    // InnyRejestrator: the serial number that answered.
    std::optional<uint32_t> numerRejestratora;
    // The write had gone out when the flow ended: InnyRejestrator or BrakOdpowiedzi from the identity check
    // after it, so the chosen hub may hold what was sent.
    bool wyslany = false;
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

// The identity request (address 246) on `t`: Potwierdzony when it returns `nr`, InnyRejestrator for another
// serial number, BrakOdpowiedzi when no valid answer came.
TWynikZapisu SprawdzRejestrator(TFkomunikacja& k, const TParamTrans& t, uint32_t nr);
// The serial number the hub on `t` gives to the identity request (address 246); the request's result code.
int32_t OdczytajNumerRejestratora(TFkomunikacja& k, const TParamTrans& t, uint32_t& nr);

// Writes the network record `rekord` in one step: the identity check (on a serial port without `wybrany`
// the serial number read then is the chosen one), a read of the record the hub holds, which must be
// `odczytany`, the record the operator started from (else Zmieniony); the identity check right before the
// write; the copy of the record held, kept in `katalogKopii` under the serial number those checks confirmed
// (on the LAN the one the envelope carries); the write, its read-back compared in all 220 bytes, and the
// identity check again. No copy, no write; a refusal before the write leaves no copy.
TWynikZapisu ZapiszRekordSieci(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                               const eth_config_t& odczytany, const eth_config_t& rekord,
                               TWybranyRejestrator wybrany,
                               const QString& katalogKopii = KatalogKopiiSieci());
// As above, where the hub may hold any of `znane`: the record read, and those sent since whose write went out
// unconfirmed (a write whose answer was lost may have landed).
TWynikZapisu ZapiszRekordSieci(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                               const QList<eth_config_t>& znane, const eth_config_t& rekord,
                               TWybranyRejestrator wybrany,
                               const QString& katalogKopii = KatalogKopiiSieci());

// The PC's clock as a clock write takes it.
using TZegarPC = std::function<TDateTime()>;

// Sets the hub's clock to the PC's: the identity check, then each attempt of the write sends `zegar()` taken
// right before it; the read-back must be within 2 s of the time sent plus the time since; then the identity
// check again.
TWynikZapisu UstawZegarRejestratora(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                    TWybranyRejestrator wybrany, const TZegarPC& zegar = Teraz);
inline constexpr double ODCHYLKA_ZEGARA_S = 2.0;

// Removes the sensor and reads the radio memory again: Niezgodny while the sensor is still listed. The
// removal's own reply is not the verdict (its code is kept in `kod`). The identity is checked before and
// after.
TWynikZapisu UsunCzujnikRejestratora(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                     int32_t nrCzujnika, TWybranyRejestrator wybrany);

// Puts the hub into pairing search: mode 1 for WS sensors, else mode 0 and the search start. `kod` is the
// first failed command's; the search commands cannot be read back. The identity is checked before and after.
TWynikZapisu RozpocznijParowanie(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, bool ws,
                                 TWybranyRejestrator wybrany);

// Ends the pairing search (end of search, mode 0) and, when `restart`, restarts the hub. `kod` is the first
// failed command's; every command is sent even after one failed. The identity is checked before and after.
TWynikZapisu ZakonczParowanie(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, bool restart,
                              TWybranyRejestrator wybrany);

// Restarts the hub.
TWynikZapisu UruchomPonownieRejestrator(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                        TWybranyRejestrator wybrany);
