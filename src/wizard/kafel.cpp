#include "kafel.h"

#include "obraz_svg.h"
#include "wyglad.h"

#include <QMouseEvent>

TKafel::TKafel(const QString& obraz, QWidget* rodzic) : QFrame(rodzic), obraz_(new TObrazSvg(obraz, this)) {
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    UstawKolorPanelu(Wyglad::Bialy);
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
    znacznik->move(kafel->width() - znacznik->width() - 6, 6);
    znacznik->show();
    znacznik->raise();
    kafel->UstawKolorPanelu(Wyglad::KolorKafla);
}
