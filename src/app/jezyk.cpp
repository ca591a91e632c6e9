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

// The wizard's own translation of `zrodlo` into `jezyk`, read before any translator is installed; the
// Polish source where there is none.
QString Przetlumacz(const QString& jezyk, const char* kontekst, const char* zrodlo) {
    QTranslator t;
    if (jezyk != QLatin1String("pl") &&
        t.load(QStringLiteral(":/tlumaczenia/veltra_") + jezyk + QStringLiteral(".qm"))) {
        const QString tekst = t.translate(kontekst, zrodlo);
        if (!tekst.isEmpty()) {
            return tekst;
        }
    }
    return QString::fromUtf8(zrodlo);
}
} // namespace

QStringList JezykiKreatora() {
    return {QStringLiteral("pl"), QStringLiteral("en")};
}

QString JezykPulpitu() {
    const QStringList znane = JezykiKreatora();
    QString lokal;
    for (const char* zmienna : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        lokal = qEnvironmentVariable(zmienna);
        if (!lokal.isEmpty()) {
            break;
        }
    }
    // Without the variables the system's own setting decides: "C" on a bare Unix session, the desktop's
    // languages where a system keeps them elsewhere.
    const bool zeZmiennych = !lokal.isEmpty();
    if (!zeZmiennych) {
        lokal = QLocale::system().name();
    }
    // "C" names no language: the wizard speaks its texts' own, and LANGUAGE counts for nothing then, as
    // gettext has it.
    if (Jezyk(lokal).isEmpty()) {
        return QStringLiteral("pl");
    }
    for (const QString& n : qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (znane.contains(Jezyk(n))) {
            return Jezyk(n);
        }
    }
    if (!zeZmiennych) {
        for (const QString& n : QLocale::system().uiLanguages()) {
            if (znane.contains(Jezyk(n))) {
                return Jezyk(n);
            }
        }
    }
    // A desktop in a language the wizard does not speak reads English sooner than Polish.
    const QString j = Jezyk(lokal);
    return znane.contains(j) ? j : QStringLiteral("en");
}

QString WybierzJezyk(const QStringList& argumenty, QString& blad) {
    const qsizetype i = argumenty.indexOf(QStringLiteral("--jezyk"));
    if (i < 1) {
        return JezykPulpitu();
    }
    if (i + 1 >= argumenty.size() || !JezykiKreatora().contains(argumenty[i + 1])) {
        // No language is chosen yet: the one the desktop asks for says what is wrong.
        blad = Przetlumacz(JezykPulpitu(), "TAplikacja",
                           QT_TRANSLATE_NOOP("TAplikacja", "--jezyk: podaj jeden z języków: %1"))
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
