#pragma once

#include "raport.h"

#include <QByteArray>
#include <QString>

// The report as a PDF document (needs a QGuiApplication for its fonts).
QByteArray PdfRaportu(const TDaneRaportu& dane);

// Writes the report to `sciezka`: CSV when the name ends in .csv, else PDF; for its owner only, never in
// part. Returns false with `blad` set.
bool ZapiszRaport(const TDaneRaportu& dane, const QString& sciezka, QString& blad);
