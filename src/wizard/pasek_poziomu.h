#pragma once

#include <QRect>
#include <QStyledItemDelegate>

class QTableView;

// A cell of signal or battery: the number as the model gives it, and beside it a small bar coloured by level.
class TPasekPoziomu : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override;

    // Where the bar of a cell drawn in `komorka` goes: at its right edge, centred in height.
    static QRect ProstokatPaska(const QRect& komorka);
};

// Gives the "Sygnał" and "Bateria" columns of `siatka` (found by their titles) their bars.
void PodlaczPaskiPoziomu(QTableView* siatka);
