#pragma once

#include <QString>
#include <utility>
#include <vector>

// The companion's help as data: --help renders it together with the command table (komendy.h), and the
// manual page describes the same.
struct TPomoc {
    QString program;
    QString skladnia;
    QString opis;
    std::vector<std::pair<QString, QString>> kodyWyjscia;
    std::vector<std::pair<QString, QString>> srodowisko;
    QString uwagi;
};

const TPomoc& Pomoc();
QString TekstPomocy();
// "veltra-cli VERSION", the line --version prints.
QString TekstWersji();
