#pragma once

#include <QString>
#include <vector>

// The companion's help as data: --help renders it, and a manual page can be generated from it.

struct TOpcjaPomocy {
    QString nazwa;    // "--port"
    QString argument; // "DEVICE", empty for a flag
    QString opis;
};

struct TKomendaPomocy {
    QString nazwa;
    QString argumenty;
    QString opis;
    std::vector<TOpcjaPomocy> opcje;
};

struct TPomoc {
    QString program;
    QString skladnia;
    QString opis;
    std::vector<TOpcjaPomocy> opcje;
    std::vector<TKomendaPomocy> komendy;
    std::vector<std::pair<QString, QString>> kodyWyjscia;
    std::vector<std::pair<QString, QString>> srodowisko;
    QString uwagi;
};

const TPomoc& Pomoc();
QString TekstPomocy();
