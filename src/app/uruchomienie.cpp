/*
 * Runs the program in a fixed order: the language from the arguments, its translations, the frame
 * logs set on the link, the invisible main window with signal closing, and the event loop. An
 * argument error prints to standard error and returns 2 before any window or exchange exists.
 */
#include "uruchomienie.h"

#include "aplikacja.h"
#include "jezyk.h"
#include "komunikacja.h"
#include "okno_glowne.h"
#include "opcja_dziennika.h"
#include "zamykanie_na_sygnal.h"

#include <cstdio>

int UruchomProgram(TAplikacja& aplikacja) {
    QString blad;
    const QString jezyk = WybierzJezyk(aplikacja.arguments(), blad);
    if (jezyk.isEmpty()) {
        std::fprintf(stderr, "veltraConfigTool: %s\n", qPrintable(blad));
        return 2;
    }
    if (!ZaladujTlumaczenia(aplikacja, jezyk)) {
        // Only a language other than Polish gets here, and its own texts are the ones missing.
        std::fprintf(stderr, "veltraConfigTool: no translation \"%s\" found, the wizard speaks Polish\n",
                     qPrintable(jezyk));
    }
    TFkomunikacja komunikacja;
    TDziennikRamek dziennik;
    if (!WlaczDziennikZOpcji(aplikacja.arguments(), dziennik, komunikacja, blad)) {
        std::fprintf(stderr, "veltraConfigTool: %s\n", qPrintable(blad));
        return 2;
    }
    TFMain FMain(komunikacja);
    // Made after FMain, so it is destroyed first and never outlives the window it may close.
    const TZamykanieNaSygnal zamykanie(FMain);
    return aplikacja.exec();
}
