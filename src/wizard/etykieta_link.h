#pragma once

#include "klikniecie.h"

#include <QColor>
#include <QLabel>

// A text label used as a link: underlined while pointed at, clicked() on a left click or on Space or Enter
// while it has the focus, and a tag that the pages use as a small state machine (0 = nothing to do yet).
class TEtykietaLink : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)

  public:
    explicit TEtykietaLink(const QString& tekst, QWidget* rodzic = nullptr);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The colour while the link can be pressed; a disabled link (setEnabled(false): nothing to do yet) is
    // greyed, takes no focus and tells a screen reader so.
    void UstawKolor(const QColor& kolor);
    QColor Kolor() const;
    // The link only names `kontrolka` beside it (a radio button's text): a click on it still acts, but the
    // keyboard and a screen reader meet the control alone, named by this text.
    void OpiszKontrolke(QWidget* kontrolka);
    QWidget* Opisywana() const { return buddy(); }
    // Acts as a click would; Esc presses the page's back link so.
    void Nacisnij() { emit clicked(); }

  signals:
    void clicked();

  protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    void Podkresl(bool tak);

    int tag_ = 0;
    TKlikniecie klikniecie_;
};
