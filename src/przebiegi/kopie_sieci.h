#pragma once

#include "rekordy.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// Copies of the hub's network record taken before each write, so that a bad write can be undone.

// $XDG_DATA_HOME/veltra-config-tool/kopie, under $HOME/.local/share when XDG_DATA_HOME is unset or not an
// absolute path; empty when HOME is not an absolute path either.
QString KatalogKopiiSieci();

// Saves exactly the record's 220 bytes as <serial>-<yyyyMMdd-HHmmss>.bin in `katalog` (made, or tightened, so
// that only its owner may enter; a link or another user's folder is refused), never over an older copy and
// never in part, the folder synced after. Returns the path, empty with `blad` set on failure.
QString ZapiszKopieSieci(const eth_config_t& rekord, uint32_t numer, const QDateTime& czas, QString& blad,
                         const QString& katalog = KatalogKopiiSieci());

struct TKopiaSieci {
    QString sciezka;
    uint32_t numer = 0;
    QDateTime czas;
    // 0, or n for the n-th further copy within the same second.
    int kolejna = 0;
};

// The copies in `katalog`, oldest first; links and files not named like a copy are left out.
QList<TKopiaSieci> ListaKopiiSieci(const QString& katalog = KatalogKopiiSieci());

// The hub's serial number and the time a copy's file name carries; none for another name.
std::optional<TKopiaSieci> OpisKopiiSieci(const QString& sciezka);

// Reads a copy: false with `blad` set unless it is a regular file (no link) of exactly 220 bytes.
bool CzytajKopieSieci(const QString& sciezka, eth_config_t& rekord, QString& blad);
