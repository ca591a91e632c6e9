#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The languages the wizard speaks: Polish, its own, and those the package ships a translation for.
QStringList JezykiKreatora();

// The language the desktop asks for, as gettext reads it: Polish for the "C" locale (the first set of
// LC_ALL, LC_MESSAGES and LANG, else the system's), whatever LANGUAGE says; otherwise the first language
// of LANGUAGE the wizard speaks, then the locale's own (the system's languages where no variable is set);
// English for a language the wizard does not speak.
QString JezykPulpitu();

// "--jezyk pl|en" among `argumenty` (the program name first), or the desktop's language without it. Empty,
// with `blad` set in the desktop's language, for a missing or unknown language.
QString WybierzJezyk(const QStringList& argumenty, QString& blad);

// Installs the wizard's translation into `jezyk` and Qt's own for its dialogs and buttons; nothing for
// Polish beyond Qt's. False when a translation the package should hold cannot be loaded (the wizard then
// stays Polish); Qt's own missing costs only its buttons' language.
bool ZaladujTlumaczenia(QCoreApplication& aplikacja, const QString& jezyk);
