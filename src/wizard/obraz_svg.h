#pragma once

#include <QSvgRenderer>
#include <QWidget>

// A picture drawn from an SVG resource, scaled to the widget with its aspect kept. Clicks go through it.
class TObrazSvg : public QWidget {
    Q_OBJECT

  public:
    TObrazSvg(const QString& zasob, QWidget* rodzic = nullptr);
    QString Zasob() const { return zasob_; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QString zasob_;
    QSvgRenderer renderer_;
};
