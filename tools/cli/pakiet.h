#pragma once

#include <QString>
#include <QTextStream>

// `veltra-cli bundle FILE.zip [--json]`: 0 when written, 1 when the file cannot be (its folder missing
// included: never made), with the failure's stable name in `kodBledu` and its line on `bledy`.
int WykonajPakiet(const QString& plik, bool json, QTextStream& wyjscie, QTextStream& bledy,
                  QString& kodBledu);
