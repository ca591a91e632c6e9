#pragma once

#include "czujniki.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

// The system's short date and a time to the second, as the design's default date-time text.
QString TekstCzasuListy(const QDateTime& dt);

// The sensor table `memczujniki`: the rows of the last list pass. The text of the measured values is
// computed for display, as calculated fields are.
class TMemCzujniki : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum TKolumna {
        KolNrSeryjny,
        KolCzasOdczytu,
        KolPomiar1,
        KolPomiar2,
        KolPomiar3,
        KolPomiar4,
        KolSygnal,
        KolBateria,
        LiczbaKolumn
    };

    explicit TMemCzujniki(QObject* rodzic = nullptr);

    int rowCount(const QModelIndex& rodzic = {}) const override;
    int columnCount(const QModelIndex& rodzic = {}) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    QVariant headerData(int sekcja, Qt::Orientation kierunek, int rola = Qt::DisplayRole) const override;

    // Replaces every row.
    void Wypelnij(const QList<TWierszCzujnika>& wiersze);
    // Appends a row at `indeks` == rowCount(), or replaces the row there.
    void UstawWiersz(int indeks, const TWierszCzujnika& wiersz);
    const QList<TWierszCzujnika>& Wiersze() const { return wiersze_; }
    const TWierszCzujnika& Wiersz(int r) const { return wiersze_.at(r); }
    QSet<int32_t> NumerySeryjne() const;

    // Display text of one measured value: the general format with the system's decimal separator,
    // empty below -300 where the link's "no value" marks live.
    static QString memczujnikiCalcFields(double pomiar);

  private:
    QList<TWierszCzujnika> wiersze_;
};
