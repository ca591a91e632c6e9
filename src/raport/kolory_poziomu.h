#pragma once

#include "raport.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

// The colour of a signal or battery level: red, amber, green.
QColor KolorPoziomu(TPoziom poziom);

// A small bar for a level 0 to 100 inside `r`: a grey frame, filled to the level in its colour.
void RysujPasekPoziomu(QPainter& p, const QRectF& r, int wartosc);
