#pragma once

#include <QStringList>
#include <QTextStream>

// `veltra-cli bundle FILE.zip [--json]`: `argumenty` are those after "bundle". 0 when written, 1 when the
// file cannot be (its folder missing included: never made), 2 for wrong options.
int WykonajPakiet(const QStringList& argumenty, QTextStream& wyjscie, QTextStream& bledy);
