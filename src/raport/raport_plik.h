#pragma once

#include "raport.h"

#include <QByteArray>
#include <QString>

// The report as a PDF document (needs a QGuiApplication for its fonts).
QByteArray PdfRaportu(const TDaneRaportu& dane);

// Writes the report to `sciezka`: CSV when the name ends in .csv, else PDF; for its owner only, never in
// part; an existing file only with `zastap` (the wizard's file dialog has asked). Returns false with `blad`
// set. A written report is also kept as the last report's data for the support bundle.
bool ZapiszRaport(const TDaneRaportu& dane, const QString& sciezka, QString& blad, bool zastap = true);

// Keeps the report's data as the last report, for the support bundle. A state folder that cannot take it
// costs only that entry of a later bundle: the report itself is where the operator asked.
void ZachowajOstatniRaport(const TDaneRaportu& dane);
