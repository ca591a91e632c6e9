#include "pytanie_adresu.h"

#include "adres_staly.h"
#include "pytanie.h"

#include <QCoreApplication>
#include <QStringList>

bool ZgodaNaAdresStaly(const eth_config_t& odczytany, const eth_config_t& nowy) {
    if (!NowyAdresStaly(odczytany, nowy)) {
        return true;
    }
    const QList<TProblemAdresu> problemy = SprawdzAdresStaly(nowy);
    if (problemy.isEmpty()) {
        return true;
    }
    QStringList opisy;
    for (const TProblemAdresu p : problemy) {
        opisy << OpisProblemuAdresu(p);
    }
    return ZadajPytanie(
               QCoreApplication::translate("TStronaSieci", "UWAGA! ") + opisy.join(QLatin1Char(' ')) +
               QCoreApplication::translate("TStronaSieci", " Czy mimo to zapisać?")) == ODPOWIEDZ_TAK;
}
