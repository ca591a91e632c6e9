#pragma once

#include <QStringList>
#include <QTextStream>
#include <optional>

// `veltra-cli doctor [--json]`: `argumenty` are those after "doctor". 0 when every check is ok, 1 when one
// found a problem or could not run, 2 for a wrong option.
int WykonajDoktora(const QStringList& argumenty, QTextStream& wyjscie, QTextStream& bledy);

// The commands that look at the PC rather than at a hub ("doctor", "bundle"), run before a hub's options are
// read. `argumenty` without the program name; none when the command is another.
std::optional<int> WykonajDiagnoze(const QStringList& argumenty, QTextStream& wyjscie, QTextStream& bledy);

class TDziennikRamek;
// Opens the CLI's kept frame log of its last runs in `dziennik` (the caller sets it on the link); a state
// folder it cannot use costs only that log, with a line on `bledy`.
void WlaczDziennikStaly(TDziennikRamek& dziennik, QTextStream& bledy);
