#include "czujniki_model.h"

#include "czas.h"

#include <QCoreApplication>
#include <QLocale>

QString TekstCzasuListy(const QDateTime& dt) {
    if (!dt.isValid()) {
        return {};
    }
    return QLocale::system().toString(dt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           dt.time().toString(QStringLiteral("HH:mm:ss"));
}

namespace {

// Marked for translation here, translated where shown.
const char* const Tytuly[TMemCzujniki::LiczbaKolumn] = {
    QT_TRANSLATE_NOOP("TMemCzujniki", "Nr czujnika"), QT_TRANSLATE_NOOP("TMemCzujniki", "Czas odczytu"),
    QT_TRANSLATE_NOOP("TMemCzujniki", "Pomiar 1"),    QT_TRANSLATE_NOOP("TMemCzujniki", "Pomiar 2"),
    QT_TRANSLATE_NOOP("TMemCzujniki", "Pomiar 3"),    QT_TRANSLATE_NOOP("TMemCzujniki", "Pomiar 4"),
    QT_TRANSLATE_NOOP("TMemCzujniki", "Sygnał"),      QT_TRANSLATE_NOOP("TMemCzujniki", "Bateria")};

bool KolumnaPomiaru(int k) {
    return k >= TMemCzujniki::KolPomiar1 && k <= TMemCzujniki::KolPomiar4;
}

} // namespace

TMemCzujniki::TMemCzujniki(QObject* rodzic) : QAbstractTableModel(rodzic) {}

int TMemCzujniki::rowCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : wiersze_.size();
}

int TMemCzujniki::columnCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : LiczbaKolumn;
}

QString TMemCzujniki::memczujnikiCalcFields(double pomiar) {
    if (!(pomiar >= -300.0)) {
        return {};
    }
    QLocale systemowy = QLocale::system();
    systemowy.setNumberOptions(systemowy.numberOptions() | QLocale::OmitGroupSeparator);
    return systemowy.toString(pomiar, 'g', 15);
}

QVariant TMemCzujniki::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid() || indeks.row() >= wiersze_.size()) {
        return {};
    }
    const int k = indeks.column();
    if (rola == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignVCenter | (KolumnaPomiaru(k) ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (rola != Qt::DisplayRole) {
        return {};
    }
    const TWierszCzujnika& w = wiersze_.at(indeks.row());
    // A sensor that did not answer shows its number only.
    if (!w.odczytany && k != KolNrSeryjny) {
        return QString();
    }
    switch (k) {
    case KolNrSeryjny:
        return QString::number(w.nr_seryjny);
    case KolCzasOdczytu:
        return TekstCzasuOdczytu(w, TekstCzasuListy);
    case KolPomiar1:
        return memczujnikiCalcFields(w.pomiar1);
    case KolPomiar2:
        return memczujnikiCalcFields(w.pomiar2);
    case KolPomiar3:
        return memczujnikiCalcFields(w.pomiar3);
    case KolPomiar4:
        return memczujnikiCalcFields(w.pomiar4);
    case KolSygnal:
        return QString::number(w.sygnal);
    case KolBateria:
        return QString::number(w.bateria);
    default:
        return {};
    }
}

QVariant TMemCzujniki::headerData(int sekcja, Qt::Orientation kierunek, int rola) const {
    if (kierunek != Qt::Horizontal || sekcja < 0 || sekcja >= LiczbaKolumn) {
        return QAbstractTableModel::headerData(sekcja, kierunek, rola);
    }
    if (rola == Qt::DisplayRole) {
        return QCoreApplication::translate("TMemCzujniki", Tytuly[sekcja]);
    }
    if (rola == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignLeft);
    }
    return {};
}

void TMemCzujniki::Wypelnij(const QList<TWierszCzujnika>& wiersze) {
    beginResetModel();
    wiersze_ = wiersze;
    endResetModel();
}

void TMemCzujniki::UstawWiersz(int indeks, const TWierszCzujnika& wiersz) {
    if (indeks == wiersze_.size()) {
        beginInsertRows({}, indeks, indeks);
        wiersze_.append(wiersz);
        endInsertRows();
    } else if (indeks >= 0 && indeks < wiersze_.size()) {
        wiersze_[indeks] = wiersz;
        emit dataChanged(index(indeks, 0), index(indeks, LiczbaKolumn - 1));
    }
}

QSet<int32_t> TMemCzujniki::NumerySeryjne() const {
    QSet<int32_t> numery;
    for (const TWierszCzujnika& w : wiersze_) {
        numery.insert(w.nr_seryjny);
    }
    return numery;
}
