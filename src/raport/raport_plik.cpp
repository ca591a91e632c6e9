#include "raport_plik.h"

#include "czas.h"
#include "kolory_poziomu.h"
#include "plik_prywatny.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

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

QString Pomiar(const TWierszCzujnika& w, double v) {
    if (!w.odczytany) {
        return QStringLiteral("-");
    }
    static const QHash<QString, QString> znaki{{"no-reading", "brak odczytu"},
                                               {"sensor-error", "błąd czujnika"},
                                               {"absent", "brak"},
                                               {"sensor-lost", "czujnik zgubiony"}};
    const QString t = TekstPomiaru(v);
    return znaki.value(t, t);
}

class TStronaRaportu {
  public:
    explicit TStronaRaportu(QPdfWriter& w) : w_(w), p_(&w) {
        dol_ = w.height() - MARGINES;
        szerokosc_ = w.width() - 2 * MARGINES;
        p_.setFont(Czcionka(9));
    }

    static QFont Czcionka(int rozmiar, bool gruba = false) {
        QFont f(QStringLiteral("Open Sans"));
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
        p_.drawText(QPointF(MARGINES + 150, y_ + 10), wartosc);
        y_ += WIERSZ;
    }

    void Czujniki(const TDaneRaportu& d) {
        Naglowek();
        for (const TWierszCzujnika& w : d.czujniki) {
            if (Miejsce(WIERSZ)) {
                Naglowek();
            }
            const QStringList pola{QString::number(w.nr_seryjny),
                                   w.odczytany ? QString::number(w.rodzaj) : QStringLiteral("-"),
                                   Pomiar(w, w.pomiar1),
                                   Pomiar(w, w.pomiar2),
                                   Pomiar(w, w.pomiar3),
                                   Pomiar(w, w.pomiar4),
                                   CzasOdczytu(w)};
            double x = MARGINES;
            for (int i = 0; i < pola.size(); ++i) {
                p_.drawText(QPointF(x, y_ + 10), pola[i]);
                x += SZEROKOSCI[i];
            }
            for (const int poziom : {w.sygnal, w.bateria}) {
                p_.drawText(QPointF(x, y_ + 10), QString::number(poziom));
                RysujPasekPoziomu(p_, QRectF(x + 20, y_ + 4, 26, 6), poziom);
                x += 52;
            }
            p_.drawText(QPointF(x, y_ + 10),
                        d.sparowane.contains(w.nr_seryjny) ? QStringLiteral("tak") : QStringLiteral("-"));
            y_ += WIERSZ;
        }
    }

  private:
    static constexpr double SZEROKOSCI[] = {48, 34, 52, 52, 52, 52, 92};

    // Starts a new page when `wysokosc` does not fit; true when it did.
    bool Miejsce(double wysokosc) {
        if (y_ + wysokosc <= dol_) {
            return false;
        }
        w_.newPage();
        y_ = MARGINES;
        return true;
    }

    void Naglowek() {
        p_.setFont(Czcionka(9, true));
        const QStringList kolumny{"Czujnik",  "Rodzaj",       "Pomiar 1", "Pomiar 2", "Pomiar 3",
                                  "Pomiar 4", "Czas odczytu", "Sygnał",   "Bateria",  "Nowy"};
        double x = MARGINES;
        for (int i = 0; i < kolumny.size(); ++i) {
            p_.drawText(QPointF(x, y_ + 10), kolumny[i]);
            x += i < 7 ? SZEROKOSCI[i] : 52;
        }
        y_ += WIERSZ;
        p_.drawLine(QPointF(MARGINES, y_ - 2), QPointF(MARGINES + szerokosc_, y_ - 2));
        p_.setFont(Czcionka(9));
    }

    QPdfWriter& w_;
    QPainter p_;
    double y_ = MARGINES;
    double dol_ = 0;
    double szerokosc_ = 0;
};

} // namespace

QByteArray PdfRaportu(const TDaneRaportu& d) {
    QByteArray pdf;
    QBuffer bufor(&pdf);
    bufor.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&bufor);
        w.setResolution(72);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setTitle(QStringLiteral("Raport uruchomienia rejestratora %1").arg(d.numer));
        w.setCreator(QStringLiteral("Veltra Config Tool"));
        TStronaRaportu s(w);
        s.Tytul(QStringLiteral("Raport uruchomienia rejestratora"));
        s.Para(QStringLiteral("Data i godzina:"),
               d.utworzony.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        s.Sekcja(QStringLiteral("Rejestrator"));
        s.Para(QStringLiteral("Numer seryjny:"), QString::number(d.numer));
        s.Para(QStringLiteral("Typ:"), d.typ);
        s.Para(QStringLiteral("Wersja oprogramowania:"), QString::number(d.firmware));
        s.Para(QStringLiteral("Połączenie:"),
               (d.lan ? QStringLiteral("LAN, adres IP ") : QStringLiteral("USB, port ")) + d.polaczenie);
        s.Para(QStringLiteral("Zegar rejestratora:"), Czas(d.zegarRejestratora));
        s.Para(QStringLiteral("Zegar komputera:"), d.zegarPC.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        s.Sekcja(QStringLiteral("Ustawienia sieci (ostatni odczyt)"));
        if (d.siec) {
            s.Para(QStringLiteral("Adres IP:"),
                   d.siec->ip_from_dhcp == 1 ? QStringLiteral("automatycznie (DHCP)") : Adres(d.siec->ip));
            s.Para(QStringLiteral("Maska podsieci:"), Adres(d.siec->subnet));
            s.Para(QStringLiteral("Brama domyślna:"), Adres(d.siec->gateway));
            s.Para(QStringLiteral("Radio PAN ID:"), QString::number(d.siec->pan_id_radio));
        } else {
            s.Para(QStringLiteral("Ustawienia:"), QStringLiteral("nie odczytano"));
        }
        s.Sekcja(QStringLiteral("Czujniki (%1)").arg(d.czujniki.size()));
        s.Czujniki(d);
        QStringList sparowane;
        for (const int32_t nr : d.sparowane) {
            sparowane << QString::number(nr);
        }
        s.Sekcja(QStringLiteral("Czujniki sparowane podczas tej wizyty"));
        s.Para(QStringLiteral("Numery:"),
               sparowane.isEmpty() ? QStringLiteral("brak") : sparowane.join(", "));
    }
    return pdf;
}

bool ZapiszRaport(const TDaneRaportu& d, const QString& sciezka, QString& blad) {
    // A mistyped folder made on the user's behalf would hide the report where nobody looks.
    const QString katalog = QFileInfo(sciezka).absolutePath();
    if (!QFileInfo(katalog).isDir()) {
        blad = QStringLiteral("the folder %1 does not exist; %2 was not written").arg(katalog, sciezka);
        return false;
    }
    const bool csv = sciezka.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    return ZapiszPlikPrywatny(sciezka, csv ? CsvRaportu(d) : PdfRaportu(d), blad);
}
