#pragma once

#include "czujniki.h"
#include "wizyta.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// A date and time to the second in one fixed form, whatever the system's language: the grid's column is
// sized for it.
QString TekstCzasuListy(const QDateTime& dt);

// The sensor table `memczujniki`: the rows of the last list pass, with the kind, the values in their units
// and what the installer must look at in each row.
class TMemCzujniki : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum TKolumna {
        KolNrSeryjny,
        KolNazwa,
        KolRodzaj,
        KolWartosci,
        KolCzasOdczytu,
        KolSygnal,
        KolBateria,
        KolUwagi,
        LiczbaKolumn
    };
    // The sort key of a cell: numbers sort as numbers, times as times.
    static constexpr int RolaSortowania = Qt::UserRole;

    explicit TMemCzujniki(QObject* rodzic = nullptr);

    int rowCount(const QModelIndex& rodzic = {}) const override;
    int columnCount(const QModelIndex& rodzic = {}) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indeks, const QVariant& wartosc, int rola = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indeks) const override;
    QVariant headerData(int sekcja, Qt::Orientation kierunek, int rola = Qt::DisplayRole) const override;

    // Replaces every row.
    void Wypelnij(const QList<TWierszCzujnika>& wiersze);
    // Appends a row at `indeks` == rowCount(), or replaces the row there.
    void UstawWiersz(int indeks, const TWierszCzujnika& wiersz);
    const QList<TWierszCzujnika>& Wiersze() const { return wiersze_; }
    const TWierszCzujnika& Wiersz(int r) const { return wiersze_.at(r); }
    QSet<int32_t> NumerySeryjne() const;

    // The operator's names of the sensors, by serial; a name edited in the grid is announced, not kept
    // anywhere but here.
    void UstawNazwy(const QHash<int32_t, QString>& nazwy);
    const QHash<int32_t, QString>& Nazwy() const { return nazwy_; }
    // A reading older than this many minutes is marked as stale.
    void UstawMaxWiekMin(int minuty);
    // True when the row's reading is older than the limit, or its signal is 0.
    bool Nieaktualny(const TWierszCzujnika& w) const;
    static bool BezSygnalu(const TWierszCzujnika& w) { return w.odczytany && w.sygnal == 0; }

  signals:
    void NazwaZmieniona(int32_t nr, const QString& tekst);

  private:
    QString Uwagi(const TWierszCzujnika& w) const;

    QList<TWierszCzujnika> wiersze_;
    QHash<int32_t, QString> nazwy_;
    int maxWiekMin_ = TProgiOdbioru{}.maxWiekMin;
};
