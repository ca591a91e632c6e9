#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

// The names the installer gives a hub's sensors ("Chłodnia 2"). The hub has no room for them: they are kept
// on this PC, one file per hub serial number, so that every program run on this PC shows the same names.

// $XDG_DATA_HOME/veltra-config-tool/nazwy, under $HOME/.local/share when XDG_DATA_HOME is unset or not an
// absolute path; empty when HOME is not an absolute path either.
QString KatalogNazwCzujnikow();

// The file of hub `hub` in `katalog`: <hub>.json, the serial number in decimal and nothing else.
QString PlikNazwCzujnikow(uint32_t hub, const QString& katalog = KatalogNazwCzujnikow());

// A name is one line of at most this many characters.
inline constexpr int MAKS_DLUGOSC_NAZWY = 100;

// The names of hub `hub`, sensor serial number to name. A missing file holds no names. A file that is not
// one of ours (a link, another user's, not the names' JSON) gives no names and `blad` set; it is left as it
// is until a name is saved, which keeps it aside first.
QHash<int32_t, QString> CzytajNazwyCzujnikow(uint32_t hub, QString& blad,
                                             const QString& katalog = KatalogNazwCzujnikow());

// The text a name is kept as: OczyscTekstWpisany's (white space folded, control and bidirectional override
// characters removed).
QString NazwaCzujnikaDoZapisu(const QString& tekst);

struct TZapisNazwy {
    bool udany = false;
    QString blad;
    // Where a file that could not be read as names was kept aside before the new one took its place.
    QString odlozony;
    // The hub's names after the save (as read before it when the save failed).
    QHash<int32_t, QString> nazwy;
};

// Gives sensor `czujnik` (1 to 65534) of hub `hub` the name `tekst`; an empty text removes its name. The file
// is read again first, so that a name another program saved meanwhile stays, then written whole under a
// temporary name and renamed over the old one (0600, in a folder only its owner may enter). A file that could
// not be read as names is renamed to <hub>.json.uszkodzony-yyyyMMdd-HHmmss first, never overwritten. Another
// program's save of the same hub is waited for a few seconds (<hub>.json.lock), then the save is refused.
TZapisNazwy ZapiszNazweCzujnika(uint32_t hub, int32_t czujnik, const QString& tekst,
                                const QString& katalog = KatalogNazwCzujnikow());
