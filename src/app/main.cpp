#include "aplikacja.h"
#include "komunikacja.h"
#include "umain.h"

int main(int argc, char* argv[]) {
    TAplikacja aplikacja(argc, argv);
    TFkomunikacja komunikacja;
    TFMain FMain(komunikacja);
    return aplikacja.exec();
}
