#pragma once

#include "pomiar_miejsca.h"
#include "wizyta.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <optional>

// Why a sensor fails an acceptance run. The stable names are what scripts read (CLI JSON).
enum class TPowodOdrzucenia { BrakSwiezegoOdczytu, SlabySygnal, SlabaBateria, StaryOdczyt, SpozaListy };
QString NazwaPowodu(TPowodOdrzucenia powod);

// Why an acceptance run ended without a verdict: the hub it judged went silent or another took its place.
enum class TPrzerwanieOdbioru { Brak, BrakKomunikacji, InnyRejestrator };
// The stable names ("aborted-no-link", "aborted-other-hub"); empty for Brak.
QString NazwaPrzerwania(TPrzerwanieOdbioru przerwanie);

// What an identity check of a run found.
struct TStanOdbioru {
    TPrzerwanieOdbioru przerwanie = TPrzerwanieOdbioru::Brak;
    // BrakKomunikacji: the identity request's result code.
    int32_t kod = KOD_OK;
    // InnyRejestrator: the serial number that answered.
    uint32_t innyNumer = 0;
};

// The identity request on `t`: Brak when the hub `nrRejestratora` answers it, else why the run must end.
TStanOdbioru SprawdzRejestratorOdbioru(TFkomunikacja& k, const TParamTrans& t, uint32_t nrRejestratora);

// One list pass of a run (reads only).
struct TPrzebiegOdbioru {
    // A sample of every sensor the pass could look at, each taken as its row is read so that the age is not
    // made older by the sensors read after it; a sensor it could not read has a sample without a reading.
    QList<TProbkaCzujnika> probki;
    // The radio memory read's result.
    int32_t kodPamieci = KOD_OK;
    // Not Brak: the hub was lost or swapped during the pass, which then stopped; the run has no verdict.
    TStanOdbioru stan;
};

// A pass of a run on the hub `nrRejestratora`. Whenever a read fails (the radio memory or a sensor) the
// identity is checked at once, as a silent sensor and a silent hub look alike; a hub that does not answer
// it or gives another serial number ends the pass. A pass whose memory read failed, the hub still there,
// gives a sample without a reading for each of `znane` (the sensors earlier passes listed): it counts
// against them rather than being left out. `przerwij` as for OdczytajListeCzujnikow. The frames of the
// pass reach the kept frame log as one line.
TPrzebiegOdbioru PrzebiegOdbioru(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                 uint32_t nrRejestratora, int maxWiekS, const QList<int32_t>& znane,
                                 const std::atomic<bool>* przerwij = nullptr);

// Appends to `znane` the sensors of a pass's samples it does not hold yet, in the order first seen.
void DopiszZnaneCzujniki(QList<int32_t>& znane, const QList<TProbkaCzujnika>& probki);

// At most one list pass this often: a sensor's reading changes only when the sensor reports, so passes back
// to back tell no more and keep the hub's processor busy (the pairing search ticks as often).
inline constexpr int ODSTEP_PRZEBIEGOW_ODBIORU_MS = 2000;

// The verdicts of a run over every sample of its list passes (sensors in the order first seen), with the
// sensors of `oczekiwane` the passes never listed as missing and those listed but not on it as unexpected.
// A sample's freshness is judged here against `progi.maxWiekMin`, not as it was taken. The newest sample
// decides: a sensor the last pass could not read has no fresh reading, whatever it gave before.
TWynikOdbioru OcenOdbior(const QList<TProbkaCzujnika>& probki, const TProgiOdbioru& progi,
                         const std::optional<QList<int32_t>>& oczekiwane = std::nullopt);

// An expected list: one serial (1 to 65534) a line, or a CSV whose first column (`;` or `,` separated) is the
// serial; blank lines and a header line are passed over, a serial given twice counts once. False with
// `zlaLinia` at the first line that holds no serial.
bool CzytajListeOczekiwanych(const QByteArray& tresc, QList<int32_t>& lista, int& zlaLinia);
// Why an expected list file was not taken.
enum class TBladListy { Brak, Otwarcie, NieZwyklyPlik, ZaDuzy, ZlaLinia };

// What reading an expected list file gave.
struct TWczytanieListy {
    TBladListy blad = TBladListy::Brak;
    // Otwarcie: the system's reason, in English.
    QString przyczyna;
    // ZlaLinia: the first line that holds no serial.
    int zlaLinia = 0;
    bool udane() const { return blad == TBladListy::Brak; }
};

// A list of a few hundred serials is some kilobytes; anything this big is not one.
inline constexpr qint64 LIMIT_LISTY_OCZEKIWANYCH = 1024 * 1024;

// The same from a file, which must be a regular file (not a link, a FIFO, a device or a folder, none of which
// ends or answers at once) of at most LIMIT_LISTY_OCZEKIWANYCH bytes.
TWczytanieListy WczytajListeOczekiwanych(const QString& sciezka, QList<int32_t>& lista);

// The longest reading age a run may allow: the hub counts age in minutes up to about 18 hours.
inline constexpr int MAX_WIEK_ODBIORU_MIN = 1440;

// The thresholds the operator set last, kept in the user's settings; the defaults until then.
TProgiOdbioru WczytajProgiOdbioru();
void ZapiszProgiOdbioru(const TProgiOdbioru& progi);
