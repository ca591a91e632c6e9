#include "raport_plik.h"

#include "czas.h"
#include "dziennik_staly.h"
#include "kolory_poziomu.h"
#include "plik_prywatny.h"
#include "rodzaje_czujnikow.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QJsonDocument>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

// Points: the writer is set to 72 dots per inch.
constexpr double MARGINES = 40.0;
constexpr double WIERSZ = 15.0;

QString Czas(TDateTime c) {
    const QDateTime dt = DataCzasDoQt(c);
    return c > 0.0 && dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("-");
}

QString CzasOdczytu(const TWierszCzujnika& w) {
    const QString tekst = TekstCzasuOdczytu(
        w, [](const QDateTime& c) { return c.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); });
    return tekst.isEmpty() ? QStringLiteral("-") : tekst;
}

QString Adres(const uint8_t* b) {
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

QString Numery(const QList<int32_t>& numery) {
    QStringList t;
    for (const int32_t nr : numery) {
        t << QString::number(nr);
    }
    return t.isEmpty() ? QStringLiteral("brak") : t.join(QStringLiteral(", "));
}

QString Albo(const QString& tekst) {
    return tekst.isEmpty() ? QStringLiteral("—") : tekst;
}

class TStronaRaportu {
  public:
    // `stron`: the page count of a first rendering, for "Strona n z m"; 0 leaves the count out.
    // `podzialPrzed`: the element (a line, a row, a heading) that starts a new page whether or not it fits;
    // -1 for none.
    TStronaRaportu(QPdfWriter& w, uint32_t numer, int stron, int podzialPrzed = -1)
        : w_(w), p_(&w), numer_(numer), stron_(stron), podzialPrzed_(podzialPrzed) {
        dol_ = w.height() - MARGINES - STOPKA;
        szerokosc_ = w.width() - 2 * MARGINES;
        p_.setFont(Czcionka(9));
    }
    ~TStronaRaportu() { Stopka(); }

    int Strony() const { return strona_; }

    static QFont Czcionka(int rozmiar, bool gruba = false) {
        // DejaVu Sans (a dependency of the package) has the Greek, Cyrillic, Hebrew, Arabic and the symbols
        // Open Sans lacks; what neither has is named under the report (Znaki).
        QFont f;
        f.setFamilies({QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans")});
        f.setPointSizeF(rozmiar);
        f.setBold(gruba);
        return f;
    }

    void Tytul(const QString& t) {
        p_.setFont(Czcionka(15, true));
        p_.drawText(QPointF(MARGINES, y_ + 15), t);
        y_ += 30;
        p_.setFont(Czcionka(9));
    }

    void Sekcja(const QString& t) {
        naglowki_.insert(element_);
        Miejsce(3 * WIERSZ);
        y_ += 6;
        p_.setFont(Czcionka(11, true));
        p_.drawText(QPointF(MARGINES, y_ + 11), t);
        y_ += WIERSZ + 4;
        p_.setFont(Czcionka(9));
    }

    void Para(const QString& nazwa, const QString& wartosc) {
        Miejsce(WIERSZ);
        p_.drawText(QPointF(MARGINES, y_ + 10), nazwa);
        Napis(QPointF(MARGINES + 150, y_ + 10), Przytnij(wartosc, szerokosc_ - 150), nazwa.chopped(1));
        y_ += WIERSZ;
    }

    void Tekst(const QString& t) {
        Miejsce(WIERSZ);
        p_.drawText(QPointF(MARGINES, y_ + 10), Przytnij(t, szerokosc_));
        y_ += WIERSZ;
    }

    // `t` over as many lines as it needs, broken between words.
    void Akapit(const QString& t) {
        const QFontMetricsF m(p_.font());
        QString linia;
        for (const QString& slowo : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString dluzsza = linia.isEmpty() ? slowo : linia + QLatin1Char(' ') + slowo;
            if (!linia.isEmpty() && m.horizontalAdvance(dluzsza) > szerokosc_) {
                Tekst(linia);
                linia = slowo;
            } else {
                linia = dluzsza;
            }
        }
        if (!linia.isEmpty()) {
            Tekst(linia);
        }
    }

    // The characters typed text brought that no font here can draw: they show as empty boxes, so the report
    // says which they were and where, rather than leave a reader to guess.
    void Znaki() {
        if (bezKsztaltu_.isEmpty()) {
            return;
        }
        Sekcja(QStringLiteral("Znaki poza czcionką raportu"));
        Akapit(
            QStringLiteral("Czcionki raportu nie mają znaków %1, pokazanych jako puste prostokąty (%2).")
                .arg(bezKsztaltu_.join(QStringLiteral(", ")), gdzieBezKsztaltu_.join(QStringLiteral(", "))));
    }

    // The colours of the level bars and the stale mark, so a printed report explains itself.
    void Legenda(int maxWiekMin) {
        Miejsce(WIERSZ);
        double x = MARGINES;
        p_.drawText(QPointF(x, y_ + 10), QStringLiteral("Sygnał i bateria:"));
        x += 90;
        const struct {
            int poziom;
            const char* opis;
        } wpisy[] = {{10, "do 20 – słaby/niski"}, {40, "21–50 – średni"}, {90, "powyżej 50 – dobry"}};
        for (const auto& w : wpisy) {
            p_.save();
            p_.setPen(Qt::NoPen);
            p_.setBrush(KolorPoziomu(PoziomWskaznika(w.poziom)));
            p_.drawRect(QRectF(x, y_ + 3, 14, 7));
            p_.restore();
            p_.drawText(QPointF(x + 18, y_ + 10), QString::fromUtf8(w.opis));
            x += 120;
        }
        y_ += WIERSZ;
        Tekst(QStringLiteral("* odczyt starszy niż %1 min").arg(maxWiekMin));
    }

    void Czujniki(const TDaneRaportu& d) {
        Naglowek();
        for (const TWierszCzujnika& w : d.czujniki) {
            if (Miejsce(WIERSZ)) {
                Naglowek();
            }
            const bool stary = OdczytNieaktualny(w, d.utworzony, d.maxWiekMin);
            const QStringList pola{QString::number(w.nr_seryjny), d.nazwy.value(w.nr_seryjny),
                                   w.odczytany ? NazwaRodzaju(w.rodzaj) : QStringLiteral("-"),
                                   w.odczytany ? Albo(TekstWartosci(w, PL)) : QStringLiteral("brak odczytu"),
                                   CzasOdczytu(w) + (stary ? QStringLiteral(" *") : QString())};
            double x = MARGINES;
            for (int i = 0; i < pola.size(); ++i) {
                Napis(QPointF(x, y_ + 10), Przytnij(pola[i], SZEROKOSCI[i] - 4),
                      QStringLiteral("czujnik %1").arg(w.nr_seryjny));
                x += SZEROKOSCI[i];
            }
            for (const int poziom : {w.sygnal, w.bateria}) {
                p_.drawText(QPointF(x, y_ + 10), QString::number(poziom));
                RysujPasekPoziomu(p_, QRectF(x + 16, y_ + 4, 20, 6), poziom);
                x += POZIOM;
            }
            p_.drawText(QPointF(x, y_ + 10),
                        d.sparowane.contains(w.nr_seryjny) ? QStringLiteral("tak") : QStringLiteral("-"));
            y_ += WIERSZ;
        }
        p_.setFont(Czcionka(9));
    }

    void Podpis() {
        podpisSam_ = Miejsce(4 * WIERSZ) ? element_ - 1 : -1;
        y_ += 2 * WIERSZ;
        const double pol = szerokosc_ / 2;
        for (int i = 0; i < 2; ++i) {
            const double x = MARGINES + i * pol;
            p_.drawLine(QPointF(x, y_), QPointF(x + pol - 30, y_));
            p_.drawText(QPointF(x, y_ + 12), i == 0 ? QStringLiteral("Data i podpis instalatora")
                                                    : QStringLiteral("Data i podpis klienta"));
        }
        y_ += 2 * WIERSZ;
    }

    // The element before which a new page must start so that the signature lines do not stand alone on the
    // last page: the two lines before them go with them, and a heading with the lines it heads. -1 when they
    // did not stand alone.
    int PodzialDlaPodpisu() const {
        if (podpisSam_ < 0) {
            return -1;
        }
        int podzial = podpisSam_ - 2;
        while (podzial > 0 && naglowki_.contains(podzial - 1)) {
            --podzial;
        }
        return podzial > 0 ? podzial : -1;
    }

  private:
    static constexpr double STOPKA = 20.0;
    static constexpr double SZEROKOSCI[] = {38, 56, 118, 90, 113};
    static constexpr double POZIOM = 40;
    inline static const QLocale PL{QLocale::Polish, QLocale::Poland};

    QString Przytnij(const QString& t, double szerokosc) const {
        return QFontMetricsF(p_.font()).elidedText(t, Qt::ElideRight, szerokosc);
    }

    // Draws `t`, noting the characters of it that no font can draw and `gdzie` they were.
    void Napis(const QPointF& punkt, const QString& t, const QString& gdzie) {
        p_.drawText(punkt, t);
        QTextBoundaryFinder znaki(QTextBoundaryFinder::Grapheme, t);
        for (qsizetype poczatek = 0; poczatek < t.size();) {
            const qsizetype koniec = znaki.toNextBoundary();
            const QString znak = t.mid(poczatek, (koniec < 0 ? t.size() : koniec) - poczatek);
            poczatek = koniec < 0 ? t.size() : koniec;
            if (znak.trimmed().isEmpty() || MaKsztalt(znak)) {
                continue;
            }
            QStringList kody;
            for (const char32_t k : znak.toUcs4()) {
                kody << QStringLiteral("U+%1").arg(uint(k), 4, 16, QLatin1Char('0')).toUpper();
            }
            const QString opis = kody.join(QLatin1Char(' '));
            if (!bezKsztaltu_.contains(opis)) {
                bezKsztaltu_ << opis;
            }
            if (!gdzieBezKsztaltu_.contains(gdzie)) {
                gdzieBezKsztaltu_ << gdzie;
            }
        }
    }

    // Whether the painter's font, or a font the system falls back on, has a glyph for every part of the
    // character `znak`: one laid out without gets glyph 0.
    bool MaKsztalt(const QString& znak) {
        const auto znany = ksztalty_.constFind(znak);
        if (znany != ksztalty_.cend()) {
            return *znany;
        }
        QTextLayout uklad(znak, p_.font());
        uklad.beginLayout();
        uklad.createLine();
        uklad.endLayout();
        bool jest = true;
        for (const QGlyphRun& przebieg : uklad.glyphRuns()) {
            jest = jest && !przebieg.glyphIndexes().contains(0);
        }
        ksztalty_.insert(znak, jest);
        return jest;
    }

    // Starts a new page when `wysokosc` does not fit, or before the element the caller named; true when it
    // did.
    bool Miejsce(double wysokosc) {
        const bool wymuszony = element_++ == podzialPrzed_ && y_ > MARGINES;
        if (!wymuszony && y_ + wysokosc <= dol_) {
            return false;
        }
        Stopka();
        w_.newPage();
        ++strona_;
        y_ = MARGINES;
        return true;
    }

    // Each page names its hub and its place, so loose pages still belong together.
    void Stopka() {
        const QFont f = p_.font();
        p_.setFont(Czcionka(8));
        const double y = w_.height() - MARGINES + 4;
        p_.drawLine(QPointF(MARGINES, y - 12), QPointF(MARGINES + szerokosc_, y - 12));
        p_.drawText(QPointF(MARGINES, y), QStringLiteral("Rejestrator nr %1").arg(numer_));
        const QString strona = stron_ > 0 ? QStringLiteral("Strona %1 z %2").arg(strona_).arg(stron_)
                                          : QStringLiteral("Strona %1").arg(strona_);
        p_.drawText(QRectF(MARGINES, y - 10, szerokosc_, 14), Qt::AlignRight | Qt::AlignBottom, strona);
        p_.setFont(f);
    }

    void Naglowek() {
        p_.setFont(Czcionka(8, true));
        const QStringList kolumny{"Czujnik",      "Nazwa",  "Rodzaj",  "Wartości",
                                  "Czas odczytu", "Sygnał", "Bateria", "Nowy"};
        double x = MARGINES;
        for (int i = 0; i < kolumny.size(); ++i) {
            p_.drawText(QPointF(x, y_ + 10), kolumny[i]);
            x += i < 5 ? SZEROKOSCI[i] : POZIOM;
        }
        y_ += WIERSZ;
        p_.drawLine(QPointF(MARGINES, y_ - 2), QPointF(MARGINES + szerokosc_, y_ - 2));
        p_.setFont(Czcionka(8));
    }

    QPdfWriter& w_;
    QPainter p_;
    uint32_t numer_ = 0;
    int stron_ = 0;
    int podzialPrzed_ = -1;
    // Every call of Miejsce is one element, counted from 0; the headings among them.
    int element_ = 0;
    QSet<int> naglowki_;
    int podpisSam_ = -1;
    QHash<QString, bool> ksztalty_;
    QStringList bezKsztaltu_;
    QStringList gdzieBezKsztaltu_;
    int strona_ = 1;
    double y_ = MARGINES;
    double dol_ = 0;
    double szerokosc_ = 0;
};

void Podsumowanie(TStronaRaportu& s, const TDaneRaportu& d) {
    const TPodsumowanieRaportu p = PodsumujRaport(d);
    s.Sekcja(QStringLiteral("Podsumowanie"));
    s.Para(QStringLiteral("Czujniki:"), QString::number(p.czujniki));
    s.Para(QStringLiteral("Słaby sygnał:"), QString::number(p.slabySygnal));
    s.Para(QStringLiteral("Niska bateria:"), QString::number(p.niskaBateria));
    s.Para(QStringLiteral("Stare odczyty:"),
           QStringLiteral("%1 (starsze niż %2 min)").arg(p.nieaktualne).arg(d.maxWiekMin));
    s.Para(QStringLiteral("Milczące:"), QStringLiteral("%1 (bez odczytu lub z sygnałem 0)").arg(p.milczace));
    s.Para(QStringLiteral("Dodane podczas wizyty:"), Numery(d.sparowane));
    s.Para(QStringLiteral("Usunięte podczas wizyty:"), Numery(d.usuniete));
}

void Odbior(TStronaRaportu& s, const TWynikOdbioru& o) {
    bool zaliczony = o.brakujace.isEmpty();
    int zaliczone = 0;
    for (const TWerdyktCzujnika& w : o.czujniki) {
        zaliczony = zaliczony && w.zaliczony;
        zaliczone += w.zaliczony;
    }
    s.Sekcja(QStringLiteral("Odbiór instalacji"));
    s.Para(QStringLiteral("Wynik:"),
           (zaliczony ? QStringLiteral("ZALICZONY") : QStringLiteral("NIEZALICZONY")) +
               QStringLiteral(" (%1 z %2 czujników)").arg(zaliczone).arg(o.czujniki.size()));
    s.Para(QStringLiteral("Czas i długość:"),
           QStringLiteral("%1, %2 s")
               .arg(o.kiedy.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
               .arg(o.sekundy));
    s.Para(QStringLiteral("Progi:"), QStringLiteral("sygnał ≥ %1, bateria ≥ %2, odczyt do %3 min")
                                         .arg(o.progi.minSygnal)
                                         .arg(o.progi.minBateria)
                                         .arg(o.progi.maxWiekMin));
    for (const TWerdyktCzujnika& w : o.czujniki) {
        if (!w.zaliczony) {
            s.Para(QStringLiteral("Czujnik %1:").arg(w.czujnik), w.powody.join(QStringLiteral("; ")));
        }
    }
    if (!o.brakujace.isEmpty()) {
        s.Para(QStringLiteral("Brakujące:"), Numery(o.brakujace));
    }
    if (!o.nieoczekiwane.isEmpty()) {
        s.Para(QStringLiteral("Nieoczekiwane:"), Numery(o.nieoczekiwane));
    }
}

void RysujRaport(TStronaRaportu& s, const TDaneRaportu& d) {
    s.Tytul(QStringLiteral("Raport uruchomienia rejestratora"));
    s.Para(QStringLiteral("Data i godzina:"), d.utworzony.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    s.Para(QStringLiteral("Obiekt:"), Albo(d.obiekt));
    s.Para(QStringLiteral("Klient:"), Albo(d.klient));
    s.Para(QStringLiteral("Instalator:"), Albo(d.instalator));
    Podsumowanie(s, d);
    s.Sekcja(QStringLiteral("Rejestrator"));
    s.Para(QStringLiteral("Numer seryjny:"), QString::number(d.numer));
    s.Para(QStringLiteral("Typ:"), d.typ);
    s.Para(QStringLiteral("Soft:"), TekstWersji(d.firmware));
    s.Para(QStringLiteral("Połączenie:"),
           (d.lan ? QStringLiteral("LAN, adres IP ") : QStringLiteral("USB, port ")) + d.polaczenie);
    s.Para(QStringLiteral("Zegar rejestratora:"), Czas(d.zegarRejestratora));
    s.Para(QStringLiteral("Zegar komputera:"), d.zegarPC.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    s.Sekcja(QStringLiteral("Ustawienia sieci (ostatni odczyt)"));
    if (d.siec) {
        const bool dhcp = d.siec->ip_from_dhcp == 1;
        // Under DHCP the record's mask and gateway are leftovers, not what the hub uses.
        s.Para(QStringLiteral("Adres IP:"),
               dhcp ? QStringLiteral("automatycznie (DHCP)") : Adres(d.siec->ip));
        s.Para(QStringLiteral("Maska podsieci:"), dhcp ? QStringLiteral("—") : Adres(d.siec->subnet));
        s.Para(QStringLiteral("Brama domyślna:"), dhcp ? QStringLiteral("—") : Adres(d.siec->gateway));
        s.Para(QStringLiteral("Radio PAN ID:"), QString::number(d.siec->pan_id_radio));
    } else {
        s.Para(QStringLiteral("Ustawienia:"), QStringLiteral("nie odczytano"));
    }
    s.Sekcja(QStringLiteral("Czujniki (%1)").arg(d.czujniki.size()));
    s.Legenda(d.maxWiekMin);
    s.Czujniki(d);
    if (d.odbior) {
        Odbior(s, *d.odbior);
    }
    if (!d.pomiary.isEmpty()) {
        s.Sekcja(QStringLiteral("Pomiary na miejscu"));
        for (const TPomiarNaMiejscu& m : d.pomiary) {
            s.Para(QStringLiteral("Czujnik %1:").arg(m.czujnik),
                   QStringLiteral("%1, %2 próbek, sygnał min %3 / mediana %4 / max %5")
                       .arg(m.kiedy.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                       .arg(m.liczba)
                       .arg(m.minSygnal)
                       .arg(m.medianaSygnalu)
                       .arg(m.maxSygnal));
        }
    }
    s.Znaki();
    s.Podpis();
}

struct TUklad {
    int stron = 0;
    // Where a new page must start so that the signature lines do not stand alone; -1 for nowhere.
    int podzialDlaPodpisu = -1;
};

// One rendering with its page count and break; returns how it came out.
TUklad Renderuj(const TDaneRaportu& d, QIODevice& cel, const TUklad& uklad) {
    QPdfWriter w(&cel);
    w.setResolution(72);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setTitle(QStringLiteral("Raport uruchomienia rejestratora %1").arg(d.numer));
    w.setCreator(QStringLiteral("Veltra Config Tool"));
    TStronaRaportu s(w, d.numer, uklad.stron, uklad.podzialDlaPodpisu);
    RysujRaport(s, d);
    return {s.Strony(), s.PodzialDlaPodpisu()};
}

// A rendering that only measures.
TUklad Zmierz(const TDaneRaportu& d, const TUklad& uklad) {
    QByteArray proba;
    QBuffer probny(&proba);
    probny.open(QIODevice::WriteOnly);
    return Renderuj(d, probny, uklad);
}

} // namespace

QByteArray PdfRaportu(const TDaneRaportu& d) {
    // "Strona n z m" needs m before the first page is drawn, and keeping the signature lines with what comes
    // before them needs to know where the pages break: a first rendering measures both.
    TUklad uklad = Zmierz(d, {});
    if (uklad.podzialDlaPodpisu >= 0) {
        const int podzial = uklad.podzialDlaPodpisu;
        uklad = Zmierz(d, {0, podzial});
        uklad.podzialDlaPodpisu = podzial;
    }
    QByteArray pdf;
    QBuffer bufor(&pdf);
    bufor.open(QIODevice::WriteOnly);
    Renderuj(d, bufor, uklad);
    return pdf;
}

bool ZapiszRaport(const TDaneRaportu& d, const QString& sciezka, QString& blad, bool zastap) {
    // A mistyped folder made on the user's behalf would hide the report where nobody looks.
    const QString katalog = QFileInfo(sciezka).absolutePath();
    if (!QFileInfo(katalog).isDir()) {
        blad = QStringLiteral("the folder %1 does not exist; %2 was not written").arg(katalog, sciezka);
        return false;
    }
    const bool csv = sciezka.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    if (!ZapiszPlikPrywatny(sciezka, csv ? CsvRaportu(d) : PdfRaportu(d), blad, zastap)) {
        return false;
    }
    ZachowajOstatniRaport(d);
    return true;
}

void ZachowajOstatniRaport(const TDaneRaportu& dane) {
    QString blad;
    ZapiszOstatniRaport(QJsonDocument(JsonRaportu(dane)).toJson(QJsonDocument::Indented), blad);
}
