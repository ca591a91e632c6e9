/*
 * Paints each signal or battery cell as the default item, then adds a small level bar at its right
 * edge when the cell's text reads as a whole number. PodlaczPaskiPoziomu finds the columns by
 * their translated header titles and installs one delegate per column, parented to the grid. Cells
 * that are empty or not numbers get no bar.
 */
#include "pasek_poziomu.h"

#include "kolory_poziomu.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTableView>

#include <algorithm>

void TPasekPoziomu::paint(QPainter* p, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const {
    QStyledItemDelegate::paint(p, opcje, indeks);
    bool liczba = false;
    const int wartosc = indeks.data().toString().toInt(&liczba);
    if (liczba) {
        // The save/restore pair keeps the lowered opacity from reaching later cells drawn with the
        // same painter.
        p->save();
        // A greyed list's bars fade with its text.
        if (!(opcje.state & QStyle::State_Enabled)) {
            p->setOpacity(0.35);
        }
        RysujPasekPoziomu(*p, ProstokatPaska(opcje.rect), wartosc);
        p->restore();
    }
}

QRect TPasekPoziomu::ProstokatPaska(const QRect& komorka) {
    // The bar is at most 18 by 8 px and shrinks to a third of the cell's width and half its
    // height. A 30x12 cell gives 10x6, ending 3 px short of the right edge and centred on the
    // cell's middle row.
    const int szerokosc = std::min(18, komorka.width() / 3);
    const int wysokosc = std::min(8, komorka.height() / 2);
    return QRect(komorka.right() - 3 - szerokosc, komorka.center().y() - wysokosc / 2, szerokosc, wysokosc);
}

void PodlaczPaskiPoziomu(QTableView* siatka) {
    const QAbstractItemModel* model = siatka->model();
    for (int k = 0; k < model->columnCount(); ++k) {
        const QString tytul = model->headerData(k, Qt::Horizontal).toString();
        // The titles as shown, in the wizard's language: the grid's model translates them the same way.
        if (tytul == QCoreApplication::translate("TMemCzujniki", "Sygnał") ||
            tytul == QCoreApplication::translate("TMemCzujniki", "Bateria")) {
            siatka->setItemDelegateForColumn(k, new TPasekPoziomu(siatka));
        }
    }
}
