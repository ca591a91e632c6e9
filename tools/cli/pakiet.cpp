#include "pakiet.h"

#include "pakiet_serwisowy.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

int Blad(bool json, const QString& kod, const QString& komunikat, int wyjscieKod, QTextStream& wyjscie,
         QTextStream& bledy) {
    if (json) {
        wyjscie << QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                              QJsonObject{{QStringLiteral("code"), kod},
                                                          {QStringLiteral("message"), komunikat}}}})
                       .toJson(QJsonDocument::Compact)
                << Qt::endl;
    }
    bledy << "veltra-cli: bundle: " << komunikat << Qt::endl;
    return wyjscieKod;
}

} // namespace

int WykonajPakiet(const QStringList& argumenty, QTextStream& wyjscie, QTextStream& bledy) {
    QStringList pliki = argumenty;
    const bool json = pliki.removeAll(QStringLiteral("--json")) > 0;
    if (pliki.size() != 1 || pliki.front().startsWith(QLatin1Char('-'))) {
        return Blad(json, QStringLiteral("usage"),
                    QStringLiteral("usage: veltra-cli bundle FILE.zip [--json]"), 2, wyjscie, bledy);
    }
    QString blad;
    if (!ZapiszPakietSerwisowy(pliki.front(), ZrodlaPakietu(), blad)) {
        return Blad(json, QStringLiteral("file"), blad, 1, wyjscie, bledy);
    }
    if (json) {
        wyjscie << QJsonDocument(QJsonObject{{QStringLiteral("bundle"), pliki.front()}})
                       .toJson(QJsonDocument::Compact)
                << Qt::endl;
    } else {
        wyjscie << "Support bundle written to " << pliki.front() << Qt::endl;
    }
    return 0;
}
