#include "obraz_svg.h"

#include <QPainter>

TObrazSvg::TObrazSvg(const QString& zasob, QWidget* rodzic)
    : QWidget(rodzic), zasob_(zasob), renderer_(zasob) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TObrazSvg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QSizeF rozmiar = renderer_.defaultSize();
    rozmiar.scale(size(), Qt::KeepAspectRatio);
    const QRectF cel((width() - rozmiar.width()) / 2, (height() - rozmiar.height()) / 2, rozmiar.width(),
                     rozmiar.height());
    renderer_.render(&p, cel);
}
