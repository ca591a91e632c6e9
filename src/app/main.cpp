#include "aplikacja.h"
#include "komunikacja.h"
#include "okno_glowne.h"

int main(int argc, char* argv[]) {
    TAplikacja aplikacja(argc, argv);
    TFkomunikacja komunikacja;
    TFMain FMain(komunikacja);
    return aplikacja.exec();
}
