/*
 * Picks red, amber or green for a level grade and draws a small bar filled to the level in that
 * colour.
 */
#include "kolory_poziomu.h"

#include <algorithm>

QColor KolorPoziomu(TPoziom poziom) {
    switch (poziom) {
    case TPoziom::Niski:
        return QColor(211, 47, 47);
    case TPoziom::Sredni:
        return QColor(245, 166, 35);
    case TPoziom::Dobry:
        break;
    }
    // Dark enough for white text (the acceptance table's verdicts) at 5:1.
    return QColor(46, 125, 50);
}

void RysujPasekPoziomu(QPainter& p, const QRectF& r, int wartosc) {
    // save/restore leave the caller's pen and brush as they were.
    p.save();
    // Only the fill is clamped. For example, 130 fills the whole bar and -5 leaves it empty, while
    // the colour still comes from the unclamped value.
    const double udzial = std::clamp(wartosc, 0, 100) / 100.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 228, 232));
    p.drawRect(r);
    p.setBrush(KolorPoziomu(PoziomWskaznika(wartosc)));
    p.drawRect(QRectF(r.left(), r.top(), r.width() * udzial, r.height()));
    p.restore();
}
