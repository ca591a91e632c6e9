#include "aplikacja.h"
#include "komunikacja.h"
#include "okno_glowne.h"
#include "opcja_dziennika.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    TAplikacja aplikacja(argc, argv);
    TFkomunikacja komunikacja;
    TDziennikRamek dziennik;
    QString blad;
    if (!WlaczDziennikZOpcji(aplikacja.arguments(), dziennik, komunikacja, blad)) {
        std::fprintf(stderr, "veltraConfigTool: %s\n", qPrintable(blad));
        return 2;
    }
    TFMain FMain(komunikacja);
    return aplikacja.exec();
}
