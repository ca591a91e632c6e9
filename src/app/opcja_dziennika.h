#pragma once

#include <QString>
#include <QStringList>

class TDziennikRamek;
class TFkomunikacja;

// The wizard's frame logs, set on `kom`: the one it keeps of its last runs on its own (secrets masked; a
// folder it cannot use only costs that log, with a line on standard error), and the operator's "--log FILE"
// among `argumenty` (the program name first), which keeps the record's secrets with "--log-secrets".
// False with `blad` set when the option's file is missing or cannot be opened.
bool WlaczDziennikZOpcji(const QStringList& argumenty, TDziennikRamek& dziennik, TFkomunikacja& kom,
                         QString& blad);
