#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;
class TEtykietaLink;
class TKafel;
class TObrazSvg;

// Colours, fonts and the page grid shared by every page of the wizard.
namespace Wyglad {

// Every text stands out from what it is drawn on by at least 4.5:1 (WCAG's relative luminance), 3:1 where it
// is large; the design's link blue (35, 118, 174) and green (65, 166, 42) fell short on the page's light
// background and are taken a shade darker. Only a control that cannot act is greyed below that.
inline const QColor KolorOkna{237, 242, 245};
inline const QColor KolorTekstu{81, 96, 130};
inline const QColor KolorLinku{30, 100, 148};
inline const QColor KolorNieaktywny{176, 184, 203};
inline const QColor KolorBledu{190, 67, 45};
inline const QColor KolorPolaczenia{38, 110, 42};
// Text over the survey's tinted level bar.
inline const QColor KolorTekstuCiemny{45, 55, 80};
// A list kept after the hub stopped answering: plainly not current, still readable.
inline const QColor KolorNieaktualny{96, 102, 112};
inline const QColor KolorTlaNieaktualnego{245, 247, 249};
inline const QColor KolorZaznaczeniaNieaktualnego{226, 232, 238};
inline const QColor KolorKafla{190, 229, 255};
inline const QColor KolorSrebrny{192, 192, 192};
inline const QColor Bialy{255, 255, 255};

inline constexpr int SzerokoscOkna = 886;
inline constexpr int WysokoscOkna = 615;
inline constexpr int WysokoscTytulu = 50;
inline constexpr int SzerokoscStrony = SzerokoscOkna;
inline constexpr int WysokoscStrony = WysokoscOkna - WysokoscTytulu;
inline constexpr int Margines = 48;
inline constexpr int WierszLinkow = 500;
inline constexpr int SzerokoscKafla = 190;
inline constexpr int WysokoscKafla = 150;
inline constexpr int GoraKafli = 150;

// "Segoe UI" where installed, else a free family with a Light face.
QString Rodzina();
QFont CzcionkaLekka(int piksele, bool pogrubiona = false);
QFont CzcionkaZwykla(int piksele);

// Fits a word-wrapped label's height to its text at its width; an empty label takes none.
void DopasujWysokosc(QLabel* l);
// A transparent label in the page font; wraps when `szerokosc` is given.
QLabel* NowyTekst(QWidget* rodzic, const QString& nazwa, const QString& tekst, int x, int y,
                  int szerokosc = 0, int piksele = 24, const QColor& kolor = KolorTekstu);
// Keeps a one-line label within `szerokosc` by taking its font down a pixel at a time, to `najmniej` at
// most: a translation longer than the page was laid out for stays whole and leaves what is under it alone.
void ZmiescWWierszu(QLabel* l, int szerokosc, int najmniej = 16);
// The same for labels read as a set (the titles of one column): all take the size the longest needs.
void ZmiescWWierszu(const QList<QLabel*>& etykiety, int szerokosc, int najmniej = 16);
// The header line of the pages that belong to one hub.
QLabel* NowyNaglowek(QWidget* rodzic, const QString& nazwa);
TEtykietaLink* NowyLink(QWidget* rodzic, const QString& nazwa, const QString& tekst, int x, int y);
// The same, placed so that its right edge stands at `prawy`.
TEtykietaLink* NowyLinkPrawy(QWidget* rodzic, const QString& nazwa, const QString& tekst, int prawy, int y);
// The two links of the bottom row: "< Wstecz" at the left margin, the right one at the right margin.
void NoweLinkiDolu(QWidget* rodzic, TEtykietaLink*& lewy, const QString& nazwaLewego,
                   const QString& tekstLewego, TEtykietaLink*& prawy, const QString& nazwaPrawego,
                   const QString& tekstPrawego);

// A tile at `x` on the tile row, with its caption centred under it.
TKafel* NowyKafel(QWidget* rodzic, const QString& nazwa, const QString& obraz, const QString& podpis, int x,
                  QLabel** etykieta = nullptr);
// The "selected" marker of a tile group, standing on the group's default tile, which it selects.
TObrazSvg* NowyZnacznik(TKafel* kafel, const QString& nazwa);

// A flat push button in the link colour, as wide as its text needs.
QPushButton* NowyPrzycisk(QWidget* rodzic, const QString& nazwa, const QString& tekst, int x, int y);
// A read-only grid in the link colour: whole rows selected, fixed row and title heights, no scroll bars.
// One Tab stop: the arrows move inside it, Tab leaves it.
void UstawSiatke(QTableView* siatka, int wysokoscTytulu);

// The share of the design size to show the window at on a screen whose free area is `dostepne`: 1 where the
// design height fits, else the largest share that fits both ways.
double SkalaDla(const QSize& dostepne);
// Shrinks the places, fixed sizes and fonts of everything inside `korzen` by `skala` (below 1), so that a
// page laid out in design pixels looks the same, smaller.
void Przeskaluj(QWidget* korzen, double skala);

} // namespace Wyglad
