/*
 * Implements the picture tile: a framed panel whose child picture fills it inside a 12-pixel
 * margin, with the tag as its selection state. A change of tag sets the focus policy and sends an
 * accessibility event; hovering repaints only unselected panels. Mouse and Space or Enter clicks
 * pass through TKlikniecie, while the arrows click a sibling tile and move the focus to it.
 * ZaznaczKafel selects one tile of a group of three and carries the shared marker onto it.
 */
#include "kafel.h"

#include "dostepnosc.h"
#include "obraz_svg.h"
#include "wyglad.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

TKafel::TKafel(const QString& obraz, QWidget* rodzic) : QFrame(rodzic), obraz_(new TObrazSvg(obraz, this)) {
    ZarejestrujDostepnosc();
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    UstawKolorPanelu(Wyglad::Bialy);
    // With tag_ already 0 this only sets the NoFocus policy; no accessibility event is sent.
    setTag(0);
}

void TKafel::setTag(int tag) {
    const bool byl = tag_ == 1;
    tag_ = tag;
    // Only the selected tile is a Tab stop, so the group is one.
    setFocusPolicy(tag_ == 1 ? Qt::TabFocus : Qt::NoFocus);
    // The event is sent only when selection flips: 0 to 1 or 1 to 2 sends it, 0 to 2 does not.
    if (byl != (tag_ == 1)) {
        QAccessible::State zmiana;
        zmiana.checked = true;
        QAccessibleStateChangeEvent zdarzenie(this, zmiana);
        QAccessible::updateAccessibility(&zdarzenie);
    }
}

void TKafel::UstawKolorPanelu(const QColor& kolor) {
    QPalette p = palette();
    p.setColor(QPalette::Window, kolor);
    setPalette(p);
}

QColor TKafel::KolorPanelu() const {
    return palette().color(QPalette::Window);
}

void TKafel::enterEvent(QEnterEvent* e) {
    if (tag_ != 1) {
        UstawKolorPanelu(Wyglad::KolorKafla);
    }
    QFrame::enterEvent(e);
}

void TKafel::leaveEvent(QEvent* e) {
    if (tag_ != 1) {
        UstawKolorPanelu(Wyglad::Bialy);
    }
    QFrame::leaveEvent(e);
}

void TKafel::mousePressEvent(QMouseEvent* e) {
    klikniecie_.Wcisnij(e);
}

void TKafel::mouseReleaseEvent(QMouseEvent* e) {
    if (klikniecie_.Zwolnij(e, rect())) {
        emit clicked();
    }
}

TKafel* TKafel::Sasiad(int krok) const {
    QList<TKafel*> rzad;
    for (QObject* o : parent()->children()) {
        auto* k = qobject_cast<TKafel*>(o);
        if (k && (k == this || k->isVisibleTo(parentWidget()))) {
            rzad.append(k);
        }
    }
    std::sort(rzad.begin(), rzad.end(), [](const TKafel* a, const TKafel* b) { return a->x() < b->x(); });
    // Example: visible tiles at x 0, 150 and 300 with this one at 150: krok -1 gives index 0, the
    // tile at x 0; from x 300, krok +1 gives 3, past the end, so null and no wrap.
    const qsizetype i = rzad.indexOf(const_cast<TKafel*>(this)) + krok;
    return i >= 0 && i < rzad.size() ? rzad[i] : nullptr;
}

void TKafel::keyPressEvent(QKeyEvent* e) {
    int krok = 0;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        krok = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        krok = 1;
        break;
    default:
        if (!klikniecie_.Wcisnij(e)) {
            QFrame::keyPressEvent(e);
        }
        return;
    }
    // Arrows are accepted even at the end of the row, so they never reach the parent; the
    // neighbour's clicked() is emitted before it takes the focus.
    e->accept();
    if (TKafel* k = Sasiad(krok)) {
        emit k->clicked();
        k->setFocus(Qt::TabFocusReason);
    }
}

void TKafel::keyReleaseEvent(QKeyEvent* e) {
    if (!TKlikniecie::JestKlawiszemKlikniecia(e)) {
        QFrame::keyReleaseEvent(e);
    } else if (klikniecie_.Zwolnij(e)) {
        emit clicked();
    }
}

void TKafel::focusOutEvent(QFocusEvent* e) {
    klikniecie_.Porzuc();
    QFrame::focusOutEvent(e);
}

void TKafel::resizeEvent(QResizeEvent* e) {
    const int m = 12;
    obraz_->setGeometry(m, m, width() - 2 * m, height() - 2 * m);
    QFrame::resizeEvent(e);
}

void ZaznaczKafel(TKafel* kafel, TKafel* const (&grupa)[3], TObrazSvg* znacznik) {
    if (kafel->tag() == 1) {
        return;
    }
    for (TKafel* k : grupa) {
        k->setTag(0);
        k->UstawKolorPanelu(Wyglad::Bialy);
    }
    kafel->setTag(1);
    znacznik->setParent(kafel);
    // setParent hides the marker, hence show(); raise() lifts it above the tile's picture.
    // Example: tile width 200 and marker width 24 give x 170, 6 pixels in from the top right
    // corner.
    znacznik->move(kafel->width() - znacznik->width() - 6, 6);
    znacznik->show();
    znacznik->raise();
    kafel->UstawKolorPanelu(Wyglad::KolorKafla);
}
