#pragma once

#include <QString>
#include <QStringList>

class TDziennikRamek;

// The frame log the program keeps of its last runs on its own, for the support bundle: one file per run in
// the state folder, secrets always masked, each run capped, the oldest dropped.

inline constexpr int LICZBA_BIEGOW = 5;
inline constexpr qint64 LIMIT_BIEGU = 1024 * 1024;

// $XDG_STATE_HOME/veltra-config-tool, under $HOME/.local/state when XDG_STATE_HOME is unset or not an
// absolute path; empty when HOME is not an absolute path either.
QString KatalogStanu();

// Opens this run's kept log in `katalog` (made when missing, kept to its owner; a link or another user's
// folder is refused), leaving the newest LICZBA_BIEGOW - 1 earlier runs. False with `blad` set.
bool OtworzDziennikStaly(TDziennikRamek& dziennik, QString& blad, const QString& katalog = KatalogStanu());

// The kept logs in `katalog`, oldest first; links and other names are left out.
QStringList ListaDziennikowStalych(const QString& katalog = KatalogStanu());

// Where the last report's JSON is kept, for the bundle.
QString PlikOstatniegoRaportu(const QString& katalog = KatalogStanu());
// Keeps `json` as the last report (0600, replacing the one before). False with `blad` set.
bool ZapiszOstatniRaport(const QByteArray& json, QString& blad, const QString& katalog = KatalogStanu());
