#pragma once

#include "powod_portu.h"
#include "zapisy.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

// Every way a command, a write step or a command-line run can end other than with the hub's own result code
// (those are the link's, see kody.h). Each has one stable code that scripts read from --json and the man page
// lists, an English text, a Polish one for the wizard's boxes, and the command line's exit status.
enum class TWynik {
    Ok,
    Uzycie,
    BrakKatalogu,
    Dziennik,
    Plik,
    PlikIstnieje,
    PlikNazw,
    BrakHuba,
    PowtorzonyNumer,
    Siec,
    BrakPortu,
    BrakUprawnien,
    PortZajety,
    NieZarejestrowany,
    InnyHub,
    Zmieniony,
    BrakKopii,
    NiePotwierdzony,
    ZlyAdresStaly,
    KolizjaPan,
    PanNiesprawdzony,
    OdbiorBezLacza,
    OdbiorInnyHub,
    // The hub's result code ended it: the code is the link's name for it.
    Centrala,
    // A failure whose cause no step named.
    Nieudany,
};

struct TOpisWyniku {
    TWynik wynik;
    // Empty for Ok and Centrala, which have no code of their own.
    const char* kod;
    const char* angielski;
    // Source text of the Polish, translated in the context "TWynik".
    const char* polski;
    int wyjscie;
};

std::span<const TOpisWyniku> KatalogWynikow();
const TOpisWyniku& OpisWyniku(TWynik wynik);

// The stable code; for Centrala the link's name of `kodCentrali`.
QString KodWyniku(TWynik wynik, int32_t kodCentrali = 0);
QString TekstWynikuAng(TWynik wynik);
// The Polish text through tr() (English where the English translation is loaded).
QString TekstWyniku(TWynik wynik);
int WyjscieWyniku(TWynik wynik);

// What a write flow's ending means. BrakOdpowiedzi, Zapis, OdczytZwrotny and a Kopia that failed on the link
// are the hub's result code (Centrala, the code in `kod`).
TWynik WynikZapisu(const TWynikZapisu& w);

// Why --port cannot be used: BrakUprawnien, PortZajety, else BrakPortu (a port that vanished or never was).
TWynik WynikPowoduPortu(TPowodPortu powod);

// Every code a run can print in --json: the catalogue's and the link's result codes but success.
QStringList WszystkieKodyBledow();
