#include "jezyk.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// The language part of a locale name: "en" of "en_GB.UTF-8", "pl" of "pl_PL@euro"; empty for "C" and
// "POSIX", which name no language.
QString Jezyk(const QString& nazwa) {
    QString j = nazwa.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    j = j.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    if (j == QLatin1String("c") || j == QLatin1String("posix")) {
        return {};
    }
    return j;
}
} // namespace

QStringList JezykiKreatora() {
    return {QStringLiteral("pl"), QStringLiteral("en")};
}

QString JezykPulpitu() {
    const QStringList znane = JezykiKreatora();
    const QString pierwszenstwo = qEnvironmentVariable("LANGUAGE");
    for (const QString& n : pierwszenstwo.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (znane.contains(Jezyk(n))) {
            return Jezyk(n);
        }
    }
    for (const char* zmienna : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString n = qEnvironmentVariable(zmienna);
        if (!n.isEmpty()) {
            // The first one set decides, as for every program of the desktop; one the wizard does not
            // speak leaves it Polish.
            const QString j = Jezyk(n);
            return znane.contains(j) ? j : QStringLiteral("pl");
        }
    }
    for (const QString& n : QLocale::system().uiLanguages()) {
        if (znane.contains(Jezyk(n))) {
            return Jezyk(n);
        }
    }
    return QStringLiteral("pl");
}

QString WybierzJezyk(const QStringList& argumenty, QString& blad) {
    const qsizetype i = argumenty.indexOf(QStringLiteral("--jezyk"));
    if (i < 1) {
        return JezykPulpitu();
    }
    if (i + 1 >= argumenty.size() || !JezykiKreatora().contains(argumenty[i + 1])) {
        blad = QStringLiteral("--jezyk: podaj jeden z języków: %1")
                   .arg(JezykiKreatora().join(QStringLiteral(", ")));
        return {};
    }
    return argumenty[i + 1];
}

bool ZaladujTlumaczenia(QCoreApplication& aplikacja, const QString& jezyk) {
    auto* qt = new QTranslator(&aplikacja);
    if (qt->load(QStringLiteral("qtbase_") + jezyk, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    if (jezyk == QLatin1String("pl")) {
        return true;
    }
    auto* wlasne = new QTranslator(&aplikacja);
    if (!wlasne->load(QStringLiteral(":/tlumaczenia/veltra_") + jezyk + QStringLiteral(".qm"))) {
        delete wlasne;
        return false;
    }
    QCoreApplication::installTranslator(wlasne);
    return true;
}
