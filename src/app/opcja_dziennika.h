#pragma once

#include <QString>
#include <QStringList>

class TDziennikRamek;
class TFkomunikacja;

// The wizard's "--log FILE" among `argumenty` (the program name first): opens the frame log and sets it on
// `kom`. True without the option; false with `blad` set when its file is missing or cannot be opened.
bool WlaczDziennikZOpcji(const QStringList& argumenty, TDziennikRamek& dziennik, TFkomunikacja& kom,
                         QString& blad);
