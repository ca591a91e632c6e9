#pragma once

#include <QTextStream>

// `veltra-cli doctor [--json]`: the connection doctor's checks as text or JSON on `wyjscie`. 0 when every
// check ran and found nothing, 1 when one found a problem or could not run.
int WykonajDoktora(bool json, QTextStream& wyjscie);

class TDziennikRamek;
// Opens the CLI's kept frame log of its last runs in `dziennik` (the caller sets it on the link); a state
// folder it cannot use costs only that log, with a line on `bledy`.
void WlaczDziennikStaly(TDziennikRamek& dziennik, QTextStream& bledy);
