#include "doktor.h"

#include "diagnoza.h"
#include "dziennik_staly.h"

#include <QJsonDocument>

#include <algorithm>

int WykonajDoktora(bool json, QTextStream& wyjscie) {
    const QList<TWynikBadania> wyniki = Zbadaj();
    const bool dobrze = WszystkoDobrze(wyniki);
    if (json) {
        wyjscie << QJsonDocument(WynikiJson(wyniki)).toJson(QJsonDocument::Indented);
    } else {
        wyjscie << WynikiTekstem(wyniki);
        const bool problem = std::any_of(wyniki.begin(), wyniki.end(), [](const TWynikBadania& w) {
            return w.stan == TStanBadania::Problem;
        });
        wyjscie << (dobrze ? "Nothing found that keeps the hub away.\n"
                    : problem
                        ? "Problems found: see the fixes above.\n"
                        : "No problem found, but some checks could not run: this is not an all clear.\n");
    }
    return dobrze ? 0 : 1;
}

void WlaczDziennikStaly(TDziennikRamek& dziennik, QTextStream& bledy) {
    QString blad;
    if (!OtworzDziennikStaly(dziennik, blad)) {
        bledy << "veltra-cli: the log of the last runs is off: " << blad << Qt::endl;
    }
}
