#pragma once

#include <QWidget>

#ifdef VELTRA_OBRAZY_PNG
#include <QImage>
#else
#include <QSvgRenderer>
#endif

class QPainter;

// A picture drawn from an SVG resource, scaled to the widget with its aspect kept. Clicks go through it.
// Where the program is built without the SVG module (Windows), the build renders each SVG to PNG at 1x and
// 2x, and the picture is drawn from the one that fits the screen.
class TObrazSvg : public QWidget {
    Q_OBJECT

  public:
    TObrazSvg(const QString& zasob, QWidget* rodzic = nullptr);
    QString Zasob() const { return zasob_; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QString zasob_;
#ifdef VELTRA_OBRAZY_PNG
    QImage obraz1x_;
    QImage obraz2x_;
#else
    QSvgRenderer renderer_;
#endif
};

// Draws the picture `zasob` (":/obrazy/tlo.svg") over the whole of `cel`.
void RysujObraz(QPainter& p, const QString& zasob, const QRectF& cel);
