#include "uruchomienie.h"

#include "aplikacja.h"
#include "komunikacja.h"
#include "okno_glowne.h"
#include "opcja_dziennika.h"
#include "zamykanie_na_sygnal.h"

#include <cstdio>

int UruchomProgram(TAplikacja& aplikacja) {
    TFkomunikacja komunikacja;
    TDziennikRamek dziennik;
    QString blad;
    if (!WlaczDziennikZOpcji(aplikacja.arguments(), dziennik, komunikacja, blad)) {
        std::fprintf(stderr, "veltraConfigTool: %s\n", qPrintable(blad));
        return 2;
    }
    TFMain FMain(komunikacja);
    const TZamykanieNaSygnal zamykanie(FMain);
    return aplikacja.exec();
}
