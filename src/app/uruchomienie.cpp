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
        std::fprintf(stderr, "veltraConfigTool: brak tłumaczenia \"%s\", kreator mówi po polsku\n",
                     qPrintable(jezyk));
    }
    TFkomunikacja komunikacja;
    TDziennikRamek dziennik;
    if (!WlaczDziennikZOpcji(aplikacja.arguments(), dziennik, komunikacja, blad)) {
        std::fprintf(stderr, "veltraConfigTool: %s\n", qPrintable(blad));
        return 2;
    }
    TFMain FMain(komunikacja);
    const TZamykanieNaSygnal zamykanie(FMain);
    return aplikacja.exec();
}
