#include "argumenty.h"
#include "komunikacja.h"
#include "polecenia.h"
#include "pomoc.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream wyjscie(stdout);
    QTextStream bledy(stderr);
    TZlecenie z;
    QString blad;
    if (!CzytajArgumenty(app.arguments().mid(1), z, blad)) {
        bledy << "veltra-cli: " << blad << "\nTry 'veltra-cli --help'." << Qt::endl;
        return WYJSCIE_UZYCIE;
    }
    if (z.pomoc) {
        wyjscie << TekstPomocy();
        return WYJSCIE_OK;
    }
    TFkomunikacja k;
    TDziennikRamek dziennik;
    if (z.dziennik) {
        QString blad;
        if (!dziennik.Otworz(*z.dziennik, &blad)) {
            bledy << "veltra-cli: --log " << *z.dziennik << ": " << blad << Qt::endl;
            return WYJSCIE_UZYCIE;
        }
        k.UstawDziennik(&dziennik);
    }
    // The wizard's own values unless --timeout replaces them all.
    k.timeoutStand = z.timeoutMs.value_or(1000);
    k.UDPTimeoutMs = z.timeoutMs.value_or(1000);
    k.LimitOdczytuMs = z.timeoutMs.value_or(1500);
    k.CzasOdkrywaniaMs = z.timeoutMs.value_or(2000);
    k.UstawParametry();
    const int wynik = Wykonaj(z, k, wyjscie, bledy);
    wyjscie.flush();
    return wynik;
}
