/*
 * Turns every problem found with the new fixed address into one translated warning question for
 * the operator; with no problems it returns true without asking.
 */
#include "pytanie_adresu.h"

#include "pytanie.h"
#include "zmiana_sieci.h"

#include <QCoreApplication>
#include <QStringList>

bool ZgodaNaAdresStaly(const eth_config_t& odczytany, const eth_config_t& nowy) {
    const QList<TProblemAdresu> problemy = ProblemyNowegoAdresu(odczytany, nowy);
    if (problemy.isEmpty()) {
        return true;
    }
    QStringList opisy;
    for (const TProblemAdresu p : problemy) {
        opisy << OpisProblemuAdresu(p);
    }
    // The problem descriptions are joined with single spaces between the warning prefix and the
    // closing question.
    return ZadajPytanie(
               QCoreApplication::translate("TStronaSieci", "UWAGA! ") + opisy.join(QLatin1Char(' ')) +
               QCoreApplication::translate("TStronaSieci", " Czy mimo to zapisać?")) == ODPOWIEDZ_TAK;
}
