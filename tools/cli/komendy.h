#pragma once

#include "argumenty.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TKontekstPolecenia;

// One command of the companion, declared once: the parser, the help, the manual and the dispatch are made
// from these rows.
struct TKomenda {
    QString nazwa;
    // The positional arguments as the help names them ("SERIAL"); empty for none.
    QString argumenty;
    QString opis;
    // The options only this command takes.
    std::vector<TOpcja> opcje;
    int (*wykonaj)(TKontekstPolecenia&) = nullptr;
    // False for a command that talks to no hub and so needs neither --port nor --lan.
    bool centrala = true;
    // Takes this command's positional arguments from `pozycyjne` and checks how its options combine; false
    // with `blad` set. None for a command without either.
    bool (*sprawdz)(QStringList& pozycyjne, TZlecenie& z, QString& blad) = nullptr;
};

const std::vector<TKomenda>& Komendy();
// The row of `nazwa`, or null.
const TKomenda* ZnajdzKomende(const QString& nazwa);
// The options every command takes.
const std::vector<TOpcja>& OpcjeOgolne();
