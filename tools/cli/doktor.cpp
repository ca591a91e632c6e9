/*
 * Runs the commands that examine this computer instead of a hub, and turns the diagnosis results
 * into an exit status. WykonajDiagnoze picks the doctor or bundle handler from the first argument,
 * or returns nothing so that the caller goes on to read a hub's options. The doctor accepts only
 * --json. It runs the checks once, then prints either one indented JSON document, or the text form
 * followed by a closing verdict line.
 */
#include "doktor.h"

#include "diagnoza.h"
#include "dziennik_staly.h"
#include "pakiet.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

int WykonajDoktora(const QStringList& argumenty, QTextStream& wyjscie, QTextStream& bledy) {
    // --json is found before any argument is judged, so a wrong option that comes before --json is
    // still reported as JSON on standard output.
    const bool json = argumenty.contains(QStringLiteral("--json"));
    for (const QString& a : argumenty) {
        if (a != QLatin1String("--json")) {
            const QString komunikat =
                QStringLiteral("doctor: unknown option '%1'; usage: veltra-cli doctor [--json]").arg(a);
            if (json) {
                wyjscie << QJsonDocument(
                               QJsonObject{{QStringLiteral("error"),
                                            QJsonObject{{QStringLiteral("code"), QStringLiteral("usage")},
                                                        {QStringLiteral("message"), komunikat}}}})
                               .toJson(QJsonDocument::Compact)
                        << Qt::endl;
            }
            bledy << "veltra-cli: " << komunikat << Qt::endl;
            return 2;
        }
    }
    const QList<TWynikBadania> wyniki = Zbadaj();
    const bool dobrze = WszystkoDobrze(wyniki);
    if (json) {
        wyjscie << QJsonDocument(WynikiJson(wyniki)).toJson(QJsonDocument::Indented);
    } else {
        wyjscie << WynikiTekstem(wyniki);
        // WszystkoDobrze can be false with no Problem among the results: some check could not run.
        // That case gets its own line instead of an all clear, and it still exits with 1.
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

std::optional<int> WykonajDiagnoze(const QStringList& argumenty, QTextStream& wyjscie, QTextStream& bledy) {
    if (argumenty.isEmpty()) {
        return std::nullopt;
    }
    if (argumenty.front() == QLatin1String("doctor")) {
        return WykonajDoktora(argumenty.mid(1), wyjscie, bledy);
    }
    if (argumenty.front() == QLatin1String("bundle")) {
        return WykonajPakiet(argumenty.mid(1), wyjscie, bledy);
    }
    return std::nullopt;
}

void WlaczDziennikStaly(TDziennikRamek& dziennik, QTextStream& bledy) {
    QString blad;
    if (!OtworzDziennikStaly(dziennik, blad)) {
        bledy << "veltra-cli: the log of the last runs is off: " << blad << Qt::endl;
    }
}
