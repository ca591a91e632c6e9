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

// One list pass of a run (reads only): a sample of every sensor the hub lists, each taken as its row is read
// so that the age is not made older by the sensors read after it. `kodPamieci`: the radio memory read's
// result; no samples when it failed. `przerwij` as for OdczytajListeCzujnikow.
QList<TProbkaCzujnika> PrzebiegOdbioru(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, int maxWiekS,
                                       int32_t& kodPamieci, const std::atomic<bool>* przerwij = nullptr);

// The verdicts of a run over every sample of its list passes (sensors in the order first seen), with the
// sensors of `oczekiwane` the passes never listed as missing and those listed but not on it as unexpected.
// A sample's freshness is judged here against `progi.maxWiekMin`, not as it was taken.
TWynikOdbioru OcenOdbior(const QList<TProbkaCzujnika>& probki, const TProgiOdbioru& progi,
                         const std::optional<QList<int32_t>>& oczekiwane = std::nullopt);

// An expected list: one serial (1 to 65534) a line, or a CSV whose first column (`;` or `,` separated) is the
// serial; blank lines and a header line are passed over, a serial given twice counts once. False with
// `zlaLinia` at the first line that holds no serial.
bool CzytajListeOczekiwanych(const QByteArray& tresc, QList<int32_t>& lista, int& zlaLinia);
// The same from a file; false with `zlaLinia` -1 when it cannot be read.
bool WczytajListeOczekiwanych(const QString& sciezka, QList<int32_t>& lista, int& zlaLinia);

// The longest reading age a run may allow: the hub counts age in minutes up to about 18 hours.
inline constexpr int MAX_WIEK_ODBIORU_MIN = 1440;

// The thresholds the operator set last, kept in the user's settings; the defaults until then.
TProgiOdbioru WczytajProgiOdbioru();
void ZapiszProgiOdbioru(const TProgiOdbioru& progi);
