#include "wyglad.h"

#include "etykieta_link.h"
#include "kafel.h"
#include "obraz_svg.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Wyglad {

namespace {
// The inner margin of a page button around its text.
constexpr int OdstepPrzyciskuPion = 6;
constexpr int OdstepPrzyciskuPoziom = 16;
} // namespace

QString Rodzina() {
    static const QString rodzina = QFontDatabase::families().contains(QStringLiteral("Segoe UI"))
                                       ? QStringLiteral("Segoe UI")
                                       : QStringLiteral("Open Sans");
    return rodzina;
}

QFont CzcionkaLekka(int piksele, bool pogrubiona) {
    QFont f(Rodzina());
    f.setPixelSize(piksele);
    f.setWeight(pogrubiona ? QFont::Bold : QFont::Light);
    return f;
}

QFont CzcionkaZwykla(int piksele) {
    QFont f(Rodzina());
    f.setPixelSize(piksele);
    f.setWeight(QFont::Normal);
    return f;
}

static void UstawKolor(QWidget* w, const QColor& kolor) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, kolor);
    p.setColor(QPalette::Text, kolor);
    w->setPalette(p);
}

void DopasujWysokosc(QLabel* l) {
    // Qt answers -1 for a label whose text was never set, which a fixed height refuses with a warning.
    l->setFixedHeight(std::max(0, l->heightForWidth(l->width())));
}

void ZmiescWWierszu(QLabel* l, int szerokosc, int najmniej) {
    QFont f = l->font();
    while (f.pixelSize() > najmniej && QFontMetrics(f).horizontalAdvance(l->text()) > szerokosc) {
        f.setPixelSize(f.pixelSize() - 1);
    }
    l->setFont(f);
    l->adjustSize();
}

void ZmiescWWierszu(const QList<QLabel*>& etykiety, int szerokosc, int najmniej) {
    int piksele = std::numeric_limits<int>::max();
    for (QLabel* l : etykiety) {
        ZmiescWWierszu(l, szerokosc, najmniej);
        piksele = std::min(piksele, l->font().pixelSize());
    }
    for (QLabel* l : etykiety) {
        QFont f = l->font();
        f.setPixelSize(piksele);
        l->setFont(f);
        l->adjustSize();
    }
}

QLabel* NowyTekst(QWidget* rodzic, const QString& nazwa, const QString& tekst, int x, int y, int szerokosc,
                  int piksele, const QColor& kolor) {
    auto* l = new QLabel(tekst, rodzic);
    l->setObjectName(nazwa);
    l->setFont(CzcionkaLekka(piksele));
    UstawKolor(l, kolor);
    if (szerokosc > 0) {
        l->setWordWrap(true);
        l->setFixedWidth(szerokosc);
        DopasujWysokosc(l);
    } else {
        l->adjustSize();
    }
    l->move(x, y);
    return l;
}

QLabel* NowyNaglowek(QWidget* rodzic, const QString& nazwa) {
    auto* l = NowyTekst(rodzic, nazwa, QStringLiteral("Rejestrator:"), Margines, 14, 0, 19);
    l->setFixedWidth(SzerokoscStrony - 2 * Margines);
    return l;
}

TEtykietaLink* NowyLink(QWidget* rodzic, const QString& nazwa, const QString& tekst, int x, int y) {
    auto* l = new TEtykietaLink(tekst, rodzic);
    l->setObjectName(nazwa);
    l->setFont(CzcionkaZwykla(19));
    l->UstawKolor(KolorLinku);
    l->adjustSize();
    l->move(x, y);
    return l;
}

TEtykietaLink* NowyLinkPrawy(QWidget* rodzic, const QString& nazwa, const QString& tekst, int prawy, int y) {
    auto* l = NowyLink(rodzic, nazwa, tekst, 0, y);
    l->move(prawy - l->width(), y);
    return l;
}

void NoweLinkiDolu(QWidget* rodzic, TEtykietaLink*& lewy, const QString& nazwaLewego,
                   const QString& tekstLewego, TEtykietaLink*& prawy, const QString& nazwaPrawego,
                   const QString& tekstPrawego) {
    lewy = NowyLink(rodzic, nazwaLewego, tekstLewego, Margines, WierszLinkow);
    prawy = NowyLinkPrawy(rodzic, nazwaPrawego, tekstPrawego, SzerokoscStrony - Margines, WierszLinkow);
}

TKafel* NowyKafel(QWidget* rodzic, const QString& nazwa, const QString& obraz, const QString& podpis, int x,
                  QLabel** etykieta) {
    auto* k = new TKafel(obraz, rodzic);
    k->setObjectName(nazwa);
    k->setGeometry(x, GoraKafli, SzerokoscKafla, WysokoscKafla);
    k->setAccessibleName(podpis);
    auto* l = NowyTekst(rodzic, QStringLiteral("Label") + nazwa, podpis, x, GoraKafli + WysokoscKafla + 10);
    l->setFont(CzcionkaZwykla(13));
    l->adjustSize();
    l->move(x + (SzerokoscKafla - l->width()) / 2, l->y());
    if (etykieta) {
        *etykieta = l;
    }
    return k;
}

TObrazSvg* NowyZnacznik(TKafel* kafel, const QString& nazwa) {
    auto* z = new TObrazSvg(QStringLiteral(":/obrazy/wybrany.svg"), kafel);
    z->setObjectName(nazwa);
    z->resize(30, 30);
    z->move(kafel->width() - z->width() - 6, 6);
    kafel->setTag(1);
    kafel->UstawKolorPanelu(KolorKafla);
    return z;
}

QPushButton* NowyPrzycisk(QWidget* rodzic, const QString& nazwa, const QString& tekst, int x, int y) {
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(nazwa);
    // In a dialog a push button becomes the default one, which Enter in any edit would press.
    b->setAutoDefault(false);
    b->setDefault(false);
    // Focus from the keyboard only: a button clicked with the mouse keeps none, so a Space meant for
    // nothing in particular cannot press it again.
    b->setFocusPolicy(Qt::TabFocus);
    b->setFont(CzcionkaZwykla(17));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %3;"
                       " border: 1px solid %3; padding: %1px %2px; }"
                       " QPushButton:hover { background: %4; }"
                       " QPushButton:disabled { color: rgb(192,192,192); border-color: rgb(192,192,192); }")
            .arg(OdstepPrzyciskuPion)
            .arg(OdstepPrzyciskuPoziom)
            .arg(KolorLinku.name(), KolorKafla.name()));
    b->adjustSize();
    b->move(x, y);
    return b;
}

void UstawSiatke(QTableView* siatka, int wysokoscTytulu) {
    siatka->setFont(CzcionkaZwykla(19));
    siatka->setTabKeyNavigation(false);
    siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    siatka->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    siatka->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    siatka->verticalHeader()->hide();
    siatka->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    siatka->verticalHeader()->setDefaultSectionSize(29);
    siatka->horizontalHeader()->setFixedHeight(wysokoscTytulu);
    siatka->horizontalHeader()->setHighlightSections(false);
    siatka->horizontalHeader()->setFont(CzcionkaZwykla(wysokoscTytulu >= 29 ? 19 : 14));
    siatka->setStyleSheet(
        QStringLiteral("QTableView { background: white; color: %1;"
                       " gridline-color: rgb(220,226,232); border: 1px solid rgb(200,208,218); }"
                       " QTableView::item:selected { background: %2; color: %1; }"
                       " QHeaderView::section { background: %3;"
                       " color: %1; border: none;"
                       " border-right: 1px solid rgb(220,226,232);"
                       " border-bottom: 1px solid rgb(200,208,218); padding-left: 4px; }"
                       // A list kept after the hub stopped answering is shown, but plainly not current: grey,
                       // and as readable as the live one, since it is what the installer last knew.
                       " QTableView:disabled { color: %4; background: %5; }"
                       " QTableView::item:selected:disabled { background: %6; color: %4; }"
                       " QHeaderView::section:disabled { color: %4; }")
            .arg(KolorLinku.name(), KolorKafla.name(), KolorOkna.name(), KolorNieaktualny.name(),
                 KolorTlaNieaktualnego.name(), KolorZaznaczeniaNieaktualnego.name()));
}

double SkalaDla(const QSize& dostepne) {
    // Only a screen too short for the window shrinks it: every real screen narrower than the design is
    // shorter too, while the headless platform's square default (800 x 800) must keep the design size that
    // the page pictures and checks are drawn at.
    if (dostepne.height() >= WysokoscOkna) {
        return 1.0;
    }
    return std::min(double(dostepne.width()) / SzerokoscOkna, double(dostepne.height()) / WysokoscOkna);
}

namespace {

int Skaluj(int v, double skala) {
    return v >= QWIDGETSIZE_MAX ? v : int(std::floor(v * skala));
}

void PrzeskalujKontrolke(QWidget* w, double skala) {
    // A fixed size clamps the geometry at once: the place is read before the sizes change.
    const QRect g = w->geometry();
    if (w->testAttribute(Qt::WA_SetFont)) {
        QFont f = w->font();
        if (f.pixelSize() > 0) {
            f.setPixelSize(std::max(7, int(std::lround(f.pixelSize() * skala))));
        } else {
            f.setPointSizeF(f.pointSizeF() * skala);
        }
        w->setFont(f);
    }
    const QSize min = w->minimumSize(), max = w->maximumSize();
    w->setMinimumSize(Skaluj(min.width(), skala), Skaluj(min.height(), skala));
    w->setMaximumSize(Skaluj(max.width(), skala), Skaluj(max.height(), skala));
    const int x = Skaluj(g.x(), skala), y = Skaluj(g.y(), skala);
    QSize rozmiar(Skaluj(g.x() + g.width(), skala) - x, Skaluj(g.y() + g.height(), skala) - y);
    // Text does not shrink quite in step with its font, nor a button's padding at all. A one-line label or a
    // button whose text no longer fits grows by the few pixels lost to rounding, or else takes a smaller font
    // and keeps its place.
    auto* l = qobject_cast<QLabel*>(w);
    auto* przycisk = qobject_cast<QPushButton*>(w);
    const bool tekst = (l && !l->wordWrap()) || przycisk;
    if (przycisk && przycisk->styleSheet().contains(QLatin1String("padding"))) {
        przycisk->setStyleSheet(przycisk->styleSheet() +
                                QStringLiteral(" QPushButton { padding: %1px %2px; }")
                                    .arg(Skaluj(OdstepPrzyciskuPion, skala))
                                    .arg(Skaluj(OdstepPrzyciskuPoziom, skala)));
    }
    w->ensurePolished();
    if (tekst && w->sizeHint().width() - rozmiar.width() <= 3 && rozmiar.width() < w->maximumWidth()) {
        rozmiar.setWidth(std::max(rozmiar.width(), w->sizeHint().width()));
    }
    w->setGeometry(QRect(QPoint(x, y), rozmiar));
    if (tekst) {
        QFont f = w->font();
        while (w->sizeHint().width() > w->width() && f.pixelSize() > 7) {
            f.setPixelSize(f.pixelSize() - 1);
            w->setFont(f);
        }
    }
    if (auto* siatka = qobject_cast<QTableView*>(w)) {
        QHeaderView* wiersze = siatka->verticalHeader();
        wiersze->setMinimumSectionSize(Skaluj(wiersze->minimumSectionSize(), skala));
        wiersze->setDefaultSectionSize(Skaluj(wiersze->defaultSectionSize(), skala));
        for (int k = 0; k < siatka->model()->columnCount(); ++k) {
            siatka->setColumnWidth(k, Skaluj(siatka->columnWidth(k), skala));
        }
    }
}

} // namespace

void Przeskaluj(QWidget* korzen, double skala) {
    for (QWidget* w : korzen->findChildren<QWidget*>()) {
        PrzeskalujKontrolke(w, skala);
    }
}

} // namespace Wyglad
