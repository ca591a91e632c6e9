#include "argumenty.h"
#include "doktor.h"
#include "katalog_wynikow.h"
#include "komendy.h"
#include "komunikacja.h"
#include "polecenia.h"
#include "pomoc.h"
#include "sygnaly.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The report's PDF needs fonts, which only a GUI application has; it needs no screen.
std::unique_ptr<QCoreApplication> Aplikacja(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "report") == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    // A reader that goes away must not end the program in the middle of a search it has to end in the hub.
    IgnorujZerwanyPotok();
    const auto aplikacja = Aplikacja(argc, argv);
    QCoreApplication& app = *aplikacja;
    QTextStream wyjscie(stdout);
    QTextStream bledy(stderr);
    TZlecenie z;
    QString blad;
    const QStringList argumenty = app.arguments().mid(1);
    // With --json a script reads standard output, so a failure is told there too.
    const auto porazka = [&](const QString& kod, const QString& komunikat, int wynik,
                             const char* dopisek = "") {
        bledy << "veltra-cli: " << komunikat << dopisek << Qt::endl;
        if (z.json || argumenty.contains(QStringLiteral("--json"))) {
            wyjscie << JsonBledu(kod, komunikat) << Qt::endl;
        }
        return wynik;
    };
    if (!CzytajArgumenty(argumenty, z, blad)) {
        return porazka(KodWyniku(TWynik::Uzycie), blad, WYJSCIE_UZYCIE, "\nTry 'veltra-cli --help'.");
    }
    if (z.pomoc) {
        wyjscie << TekstPomocy();
        return WYJSCIE_OK;
    }
    if (z.wersja) {
        wyjscie << TekstWersji() << Qt::endl;
        return WYJSCIE_OK;
    }
    TFkomunikacja k;
    TDziennikRamek dziennik;
    if (z.dziennik) {
        const QString brak = BrakujacyKatalog(*z.dziennik);
        if (!brak.isEmpty()) {
            return porazka(
                KodWyniku(TWynik::BrakKatalogu),
                QStringLiteral("--log %1: the folder %2 does not exist; nothing was sent and no folder "
                               "was made")
                    .arg(*z.dziennik, brak),
                WYJSCIE_CENTRALA);
        }
        QString blad;
        if (!dziennik.Otworz(*z.dziennik, &blad)) {
            return porazka(KodWyniku(TWynik::Dziennik), QStringLiteral("--log %1: %2").arg(*z.dziennik, blad),
                           WYJSCIE_UZYCIE);
        }
    }
    // Commands that send frames keep them in the log of the last runs; the doctor and the bundle send none
    // and must not push a run that did out of it.
    const TKomenda* komenda = ZnajdzKomende(z.komenda);
    if (komenda && (komenda->centrala || z.komenda == QLatin1String("discover"))) {
        WlaczDziennikStaly(dziennik, bledy);
    }
    dziennik.ZachowajTajne(z.logSekrety);
    k.UstawDziennik(&dziennik);
    // The wizard's own values unless --timeout replaces them all.
    k.timeoutStand = z.timeoutMs.value_or(1000);
    k.UDPTimeoutMs = z.timeoutMs.value_or(1000);
    k.LimitOdczytuMs = z.timeoutMs.value_or(1500);
    k.CzasOdkrywaniaMs = z.timeoutMs.value_or(2000);
    k.UstawParametry();
    const int wynik = Wykonaj(z, k, wyjscie, bledy);
    wyjscie.flush();
    if (wyjscie.status() != QTextStream::Ok && wynik == WYJSCIE_OK) {
        bledy << "veltra-cli: the output could not be written (closed or full); what the hub did is done"
              << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    return wynik;
}
