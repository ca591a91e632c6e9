/*
 * Draws the survey's signal readout two ways: a large bar for the latest reading and a chart of
 * the last five minutes of samples. BarwyWskaznika chooses the bar's fill, edge and text colours
 * from the reading's level through KolorPoziomu(PoziomWskaznika(...)), and greys the bar when the
 * reading is stale. Each widget keeps only what its setter last stored and draws from that in
 * paintEvent. Ustaw or Wyczysc must therefore run before a change shows, and both call update().
 */
#include "wykres_sygnalu.h"

#include "kolory_poziomu.h"
#include "raport.h"
#include "wyglad.h"

#include <QPainter>
#include <QPainterPath>

using namespace Wyglad;

// A stale reading gets the same grey pair whatever its value. Only a fresh one is coloured by its
// level.
TBarwyWskaznika BarwyWskaznika(int sygnal, bool swiezy) {
    if (!swiezy) {
        return {KolorNieaktywny, KolorNieaktualny, KolorTekstuCiemny};
    }
    const QColor poziom = KolorPoziomu(PoziomWskaznika(sygnal));
    // Nearly half the level's colour on white: still plainly red, amber or green.
    const auto odcien = [](int skladowa) { return (skladowa * 45 + 255 * 55) / 100; };
    return {QColor(odcien(poziom.red()), odcien(poziom.green()), odcien(poziom.blue())), poziom,
            KolorTekstuCiemny};
}

TWskaznikSygnalu::TWskaznikSygnalu(QWidget* rodzic) : QWidget(rodzic) {
    setAccessibleName(tr("Sygnał"));
}

void TWskaznikSygnalu::Ustaw(int sygnal, bool swiezy) {
    sygnal_ = sygnal;
    swiezy_ = swiezy;
    // Screen readers hear the number only while it is fresh. A stale value is announced just as
    // "nieaktualny".
    setAccessibleDescription(swiezy ? QString::number(sygnal) : tr("nieaktualny"));
    update();
}

void TWskaznikSygnalu::Wyczysc() {
    // -1 is the "no reading" mark that paintEvent tests with sygnal_ >= 0, so the bar is left
    // empty.
    sygnal_ = -1;
    swiezy_ = false;
    setAccessibleDescription(tr("brak odczytu"));
    update();
}

void TWskaznikSygnalu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is inset by a pixel so that the antialiased 1-px pen is not cut off at the
    // widget's edge.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(KolorSrebrny, 1));
    p.setBrush(Bialy);
    p.drawRoundedRect(r, 6, 6);
    QString tekst = tr("brak odczytu");
    const TBarwyWskaznika barwy = BarwyWskaznika(sygnal_, swiezy_);
    if (sygnal_ >= 0) {
        QRectF pelny = r.adjusted(3, 3, -3, -3);
        // The clamp keeps an out-of-range value inside the frame. With an inner width of 200, a
        // signal of 30 fills 60 px, and 130 fills all 200.
        pelny.setWidth(pelny.width() * std::clamp(sygnal_, 0, 100) / 100.0);
        // A fill of 2 px or less is not drawn, because its 2-px edge would cover it. This happens
        // with signal 0 or 1 on a narrow bar.
        if (pelny.width() > 2) {
            p.setPen(QPen(barwy.krawedz, 2));
            p.setBrush(barwy.wypelnienie);
            p.drawRoundedRect(pelny.adjusted(1, 1, -1, -1), 4, 4);
        }
        tekst = swiezy_ ? tr("Sygnał %1").arg(sygnal_) : tr("Sygnał %1 — nieaktualny").arg(sygnal_);
    }
    p.setPen(barwy.tekst);
    // The text height follows the widget: a 40-px-high bar gets an 18-px bold face.
    p.setFont(CzcionkaLekka(int(height() * 0.45), true));
    p.drawText(r.adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, tekst);
}

TWykresSygnalu::TWykresSygnalu(QWidget* rodzic) : QWidget(rodzic) {
    setAccessibleName(tr("Sygnał w ostatnich 5 minutach"));
}

void TWykresSygnalu::Ustaw(const QList<TProbkaCzujnika>& probki) {
    probki_ = probki;
    update();
}

void TWykresSygnalu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The left 36 px hold the level labels (drawn in x 0 to 30) and the bottom 22 px hold the time
    // labels under the frame.
    const QRectF ramka = QRectF(rect()).adjusted(36, 8, -8, -22);
    p.fillRect(rect(), Bialy);
    p.setPen(QPen(KolorSrebrny, 1));
    p.drawRect(ramka);
    p.setFont(CzcionkaZwykla(11));
    // Maps 0 to 100 onto the frame's bottom to top. It is not clamped, so a value over 100 lands
    // above the frame.
    const auto y = [&ramka](double sygnal) { return ramka.bottom() - ramka.height() * sygnal / 100.0; };
    for (int poziom : {0, 20, 50, 100}) {
        p.setPen(KolorTekstu);
        p.drawText(QRectF(0, y(poziom) - 8, 30, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(poziom));
        // Only 20 and 50 get dashed lines; 0 and 100 already lie on the frame's edges.
        if (poziom == 20 || poziom == 50) {
            p.setPen(QPen(KolorSrebrny, 1, Qt::DashLine));
            p.drawLine(QPointF(ramka.left(), y(poziom)), QPointF(ramka.right(), y(poziom)));
        }
    }
    p.setPen(KolorTekstu);
    p.drawText(QRectF(ramka.left(), ramka.bottom() + 4, ramka.width(), 16), Qt::AlignLeft, tr("−5 min"));
    p.drawText(QRectF(ramka.left(), ramka.bottom() + 4, ramka.width(), 16), Qt::AlignRight, tr("teraz"));
    if (probki_.isEmpty()) {
        return;
    }
    // Samples are placed against the time of painting, so the chart moves left only when it is
    // repainted.
    const QDateTime koniec = QDateTime::currentDateTime();
    const auto x = [&](const QDateTime& kiedy) {
        // A sample stamped in the future sits at the right edge. Older ones are pinned at the left
        // edge, though the loop skips them anyway.
        const qint64 wstecz = std::clamp<qint64>(kiedy.msecsTo(koniec), 0, OknoMs);
        return ramka.right() - ramka.width() * double(wstecz) / double(OknoMs);
    };
    QPointF poprzedni;
    bool jestPoprzedni = false;
    // Segments join neighbours in list order, so the samples must arrive oldest first for the line
    // to run left to right.
    for (const TProbkaCzujnika& s : probki_) {
        if (s.kiedy.msecsTo(koniec) > OknoMs) {
            continue;
        }
        if (!s.swieza) {
            // A stale sample breaks the line: it says nothing about the place in between.
            jestPoprzedni = false;
            p.setPen(Qt::NoPen);
            p.setBrush(KolorNieaktywny);
            // Stale samples sit as grey dots 4 px above the frame's bottom, whatever value they
            // carry.
            p.drawEllipse(QPointF(x(s.kiedy), ramka.bottom() - 4), 3, 3);
            continue;
        }
        const QPointF punkt(x(s.kiedy), y(s.wiersz.sygnal));
        const QColor kolor = KolorPoziomu(PoziomWskaznika(s.wiersz.sygnal));
        // Each segment takes the level colour of its later point.
        if (jestPoprzedni) {
            p.setPen(QPen(kolor, 2));
            p.drawLine(poprzedni, punkt);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kolor);
        p.drawEllipse(punkt, 3, 3);
        poprzedni = punkt;
        jestPoprzedni = true;
    }
}
