/*
 * Draws a resource picture centred in a widget, or over a given rectangle, in one of two builds.
 * With VELTRA_OBRAZY_PNG each widget loads the 1x and 2x PNG forms of the SVG path once, and Rysuj
 * picks one at each paint by the device pixel ratio; otherwise a QSvgRenderer draws the SVG
 * itself. Both paintEvent versions fit the picture's own size into the widget with its aspect
 * kept.
 */
#include "obraz_svg.h"

#include <QPaintDevice>
#include <QPainter>

#ifdef VELTRA_OBRAZY_PNG

namespace {

// ":/obrazy/usb.svg" as the build rendered it: ":/obrazy/usb.png" and ":/obrazy/usb@2x.png".
QImage Obraz(const QString& zasob, bool podwojny) {
    QString png = zasob;
    // The last ".svg" in the path becomes ".png" or "@2x.png".
    png.replace(png.lastIndexOf(QLatin1String(".svg")), 4,
                podwojny ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
    return QImage(png);
}

// The 2x picture wherever the target holds more device pixels than the 1x one has.
void Rysuj(QPainter& p, const QImage& obraz1x, const QImage& obraz2x, const QRectF& cel) {
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // A 100-wide target on a ratio-2 screen needs 200 pixels, more than a 100-wide 1x image has,
    // so 2x is drawn; a missing 1x also falls to 2x, a missing 2x never is chosen.
    const bool podwojny = !obraz2x.isNull() && (cel.width() * dpr > obraz1x.width() || obraz1x.isNull());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(cel, podwojny ? obraz2x : obraz1x);
}

} // namespace

TObrazSvg::TObrazSvg(const QString& zasob, QWidget* rodzic)
    : QWidget(rodzic), zasob_(zasob), obraz1x_(Obraz(zasob, false)), obraz2x_(Obraz(zasob, true)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TObrazSvg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QSizeF rozmiar = obraz1x_.size();
    // A 200x100 picture in a 300x300 widget becomes 300x150, placed 75 down from the top.
    rozmiar.scale(size(), Qt::KeepAspectRatio);
    const QRectF cel((width() - rozmiar.width()) / 2, (height() - rozmiar.height()) / 2, rozmiar.width(),
                     rozmiar.height());
    Rysuj(p, obraz1x_, obraz2x_, cel);
}

void RysujObraz(QPainter& p, const QString& zasob, const QRectF& cel) {
    // Loads both images on every call and stretches the picture over the whole of cel.
    Rysuj(p, Obraz(zasob, false), Obraz(zasob, true), cel);
}

#else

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

void RysujObraz(QPainter& p, const QString& zasob, const QRectF& cel) {
    QSvgRenderer(zasob).render(&p, cel);
}

#endif
