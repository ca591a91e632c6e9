#pragma once

#include <QMouseEvent>
#include <QRect>

// A click as the links and tiles take it: the left button pressed and released over the control.
class TKlikniecie {
  public:
    void Wcisnij(QMouseEvent* e) {
        wcisniety_ = e->button() == Qt::LeftButton;
        e->accept();
    }

    // True when this release completes a click inside `obszar`.
    bool Zwolnij(QMouseEvent* e, const QRect& obszar) {
        const bool klik =
            wcisniety_ && e->button() == Qt::LeftButton && obszar.contains(e->position().toPoint());
        wcisniety_ = false;
        e->accept();
        return klik;
    }

  private:
    bool wcisniety_ = false;
};
