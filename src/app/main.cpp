/*
 * Builds the application object and returns the exit code that UruchomProgram gives.
 */
#include "aplikacja.h"
#include "uruchomienie.h"

int main(int argc, char* argv[]) {
    TAplikacja aplikacja(argc, argv);
    return UruchomProgram(aplikacja);
}
