#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRect>

// A click as the links and tiles take it: the left button pressed and released over the control, or Space,
// Enter or Select pressed and released while it has the focus.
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

    // False for any other key, which the control then passes on.
    bool Wcisnij(QKeyEvent* e) {
        if (!JestKlawiszemKlikniecia(e)) {
            return false;
        }
        // A held key repeats its press; only the first one counts.
        if (!e->isAutoRepeat()) {
            klawisz_ = e->key();
        }
        e->accept();
        return true;
    }

    // True when this release completes a press of the same key on this control. The release of a press that
    // landed elsewhere (the page changed under it, or a guard took the press) does nothing.
    bool Zwolnij(QKeyEvent* e) {
        if (!JestKlawiszemKlikniecia(e)) {
            return false;
        }
        e->accept();
        if (e->isAutoRepeat() || klawisz_ != e->key()) {
            return false;
        }
        klawisz_ = 0;
        return true;
    }

    void Porzuc() { klawisz_ = 0; }

    static bool JestKlawiszemKlikniecia(const QKeyEvent* e) {
        if (e->modifiers() & ~Qt::KeypadModifier) {
            return false;
        }
        switch (e->key()) {
        case Qt::Key_Space:
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Select:
            return true;
        default:
            return false;
        }
    }

  private:
    bool wcisniety_ = false;
    int klawisz_ = 0;
};
