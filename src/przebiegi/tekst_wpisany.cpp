/*
 * Keeps whole surrogate pairs, turns white space into spaces, drops what Usuwany names;
 * simplified() then folds the spaces and trims.
 */
#include "tekst_wpisany.h"

namespace {

bool Usuwany(char32_t z) {
    const bool sterujacy = z < 0x20 || (z >= 0x7F && z <= 0x9F);
    const bool kierunek = (z >= 0x202A && z <= 0x202E) || (z >= 0x2066 && z <= 0x2069);
    return sterujacy || kierunek;
}

} // namespace

QString OczyscTekstWpisany(const QString& tekst) {
    QString wynik;
    wynik.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar z = tekst[i];
        if (z.isHighSurrogate() && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate()) {
            wynik += z;
            wynik += tekst[++i];
            continue;
        }
        // An unpaired half of a surrogate pair is dropped.
        if (z.isSurrogate()) {
            continue;
        }
        // Checked before Usuwany, so a tab or line break becomes a space instead of vanishing.
        if (z.isSpace()) {
            wynik += QLatin1Char(' ');
        } else if (!Usuwany(z.unicode())) {
            wynik += z;
        }
    }
    return wynik.simplified();
}
