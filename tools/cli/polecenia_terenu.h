#pragma once

#include "argumenty.h"

#include <QStringList>

struct TKontekstPolecenia;

// Exit status of an acceptance run in which a sensor failed or an expected one is missing.
inline constexpr int WYJSCIE_ODRZUCONY = 3;

// survey and accept: reads only, for as long as asked.
int Pomiar(TKontekstPolecenia& c);
int Odbior(TKontekstPolecenia& c);

// survey's SENSOR.
bool SprawdzPomiar(QStringList& pozycyjne, TZlecenie& z, QString& blad);
// --every S: seconds with up to three decimals, 0.1 to 60.
bool CzytajOdstep(TCzytnik& c, const QString& opcja, TZlecenie& z);
