#pragma once

#include "klikniecie.h"

#include <QColor>
#include <QFrame>

class TObrazSvg;

// A picture tile: a picture on its own panel. Tag 1 marks the selected tile of its group; pointing at an
// unselected tile paints its panel light blue, leaving it paints it white. The group logic is the wizard's.
// From the keyboard the group is one stop, its selected tile: the arrows click the tile beside it (the
// visible ones of the same parent, left to right) and move the focus there; Space and Enter click it.
class TKafel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)

  public:
    TKafel(const QString& obraz, QWidget* rodzic = nullptr);

    int tag() const { return tag_; }
    void setTag(int tag);
    void UstawKolorPanelu(const QColor& kolor);
    QColor KolorPanelu() const;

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
    void resizeEvent(QResizeEvent* e) override;

  private:
    // The tile `krok` places to the left (-1) or right (+1) of this one; null at the end of the row.
    TKafel* Sasiad(int krok) const;

    TObrazSvg* obraz_;
    int tag_ = 0;
    TKlikniecie klikniecie_;
};

// Selects `kafel` in its group of three and moves the group's marker onto it.
void ZaznaczKafel(TKafel* kafel, TKafel* const (&grupa)[3], TObrazSvg* znacznik);
