/*
 * A table model for the wizard's sensor list. Rows come from a list pass, either all at once
 * through Wypelnij or one by one through UstawWiersz as the pass reads them. Names are kept apart
 * from the rows, keyed by serial number, and only the name column can be edited. data derives
 * every cell from its row and the stale-reading limit: display text, sort keys, a warning icon and
 * tooltips. An accepted name edit emits NazwaZmieniona with the text as kept.
 */
#include "czujniki_model.h"

#include "czas.h"
#include "nazwy_czujnikow.h"
#include "rodzaje_czujnikow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <QStyle>

// An invalid time gives an empty text. TekstCzasuOdczytu uses this function to format the read
// time at KolCzasOdczytu.
QString TekstCzasuListy(const QDateTime& dt) {
    if (!dt.isValid()) {
        return {};
    }
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// Marked for translation here, translated where shown.
const char* const Tytuly[TMemCzujniki::LiczbaKolumn] = {
    QT_TRANSLATE_NOOP("TMemCzujniki", "Nr czujnika"),  QT_TRANSLATE_NOOP("TMemCzujniki", "Nazwa"),
    QT_TRANSLATE_NOOP("TMemCzujniki", "Rodzaj"),       QT_TRANSLATE_NOOP("TMemCzujniki", "Wartości"),
    QT_TRANSLATE_NOOP("TMemCzujniki", "Czas odczytu"), QT_TRANSLATE_NOOP("TMemCzujniki", "Sygnał"),
    QT_TRANSLATE_NOOP("TMemCzujniki", "Bateria"),      QT_TRANSLATE_NOOP("TMemCzujniki", "Uwagi")};

// Uses the same context as the QT_TRANSLATE_NOOP marks, so marked texts find their translations.
QString Tr(const char* tekst) {
    return QCoreApplication::translate("TMemCzujniki", tekst);
}

} // namespace

TMemCzujniki::TMemCzujniki(QObject* rodzic) : QAbstractTableModel(rodzic) {}

// Rows have no children: a valid parent gets 0, keeping the model a flat table.
int TMemCzujniki::rowCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : wiersze_.size();
}

int TMemCzujniki::columnCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : LiczbaKolumn;
}

// A row without a reading or without a time is never stale. With a 30-minute limit, a reading 31
// minutes old is 1860 s > 1800 s and counts as stale; one exactly 30 minutes old does not. The
// qint64 cast keeps minutes × 60 from overflowing int.
bool TMemCzujniki::Nieaktualny(const TWierszCzujnika& w) const {
    if (!w.odczytany || w.czas_odczytu <= 0.0) {
        return false;
    }
    const QDateTime czas = DataCzasDoQt(w.czas_odczytu);
    return czas.isValid() && czas.secsTo(QDateTime::currentDateTime()) > qint64(maxWiekMin_) * 60;
}

// An empty result means nothing is wrong, and then the warning icon at 783 is left out.
QString TMemCzujniki::Uwagi(const TWierszCzujnika& w) const {
    QStringList uwagi;
    // A listed sensor that did not answer: its row would otherwise be blank, as if nothing were wrong.
    if (!w.odczytany) {
        uwagi << Tr(QT_TRANSLATE_NOOP("TMemCzujniki", "brak odczytu"));
    }
    if (Nieaktualny(w)) {
        uwagi << Tr(QT_TRANSLATE_NOOP("TMemCzujniki", "stary odczyt"));
    }
    if (BezSygnalu(w)) {
        uwagi << Tr(QT_TRANSLATE_NOOP("TMemCzujniki", "brak sygnału"));
    }
    return uwagi.join(QStringLiteral(", "));
}

QVariant TMemCzujniki::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid() || indeks.row() >= wiersze_.size()) {
        return {};
    }
    const int k = indeks.column();
    const TWierszCzujnika& w = wiersze_.at(indeks.row());
    if (rola == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignVCenter | (k == KolWartosci ? Qt::AlignRight : Qt::AlignLeft));
    }
    // Numeric columns sort by number, not text. Unread rows sort as time 0 and values
    // BRAK_ODCZYTU, so their leftover fields do not place them. Other columns sort by their
    // display text.
    if (rola == RolaSortowania) {
        switch (k) {
        case KolNrSeryjny:
            return w.nr_seryjny;
        case KolCzasOdczytu:
            return w.odczytany ? w.czas_odczytu : 0.0;
        case KolSygnal:
            return w.sygnal;
        case KolBateria:
            return w.bateria;
        case KolWartosci:
            return w.odczytany ? w.pomiar1 : BRAK_ODCZYTU;
        default:
            return data(indeks, Qt::DisplayRole);
        }
    }
    if (rola == Qt::DecorationRole && k == KolUwagi && !Uwagi(w).isEmpty()) {
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    if (rola == Qt::ToolTipRole && (k == KolUwagi || k == KolRodzaj || k == KolWartosci)) {
        // An unread row has no kind to name, so its tooltip is empty.
        if (k == KolRodzaj) {
            return w.odczytany ? NazwaRodzaju(w.rodzaj) : QString();
        }
        // Values too wide for the cell's two lines end in "…" there: here they stand whole, one a line.
        if (k == KolWartosci) {
            return TekstWartosci(w).replace(QStringLiteral("; "), QStringLiteral("\n"));
        }
        // The longer wording of the same three notes Uwagi gives, one per line.
        QStringList opis;
        if (!w.odczytany) {
            opis << Tr(QT_TRANSLATE_NOOP("TMemCzujniki", "Czujnik nie odpowiedział na odczyt"));
        }
        if (Nieaktualny(w)) {
            opis << Tr(QT_TRANSLATE_NOOP("TMemCzujniki", "Odczyt starszy niż %1 min")).arg(maxWiekMin_);
        }
        if (BezSygnalu(w)) {
            opis << Tr(QT_TRANSLATE_NOOP("TMemCzujniki", "Sygnał 0: czujnik nie jest słyszany"));
        }
        return opis.join(QLatin1Char('\n'));
    }
    // An editor starts from the kept name, or an empty string when the sensor has none.
    if (rola == Qt::EditRole && k == KolNazwa) {
        return nazwy_.value(w.nr_seryjny);
    }
    if (rola != Qt::DisplayRole) {
        return {};
    }
    if (k == KolNrSeryjny) {
        return QString::number(w.nr_seryjny);
    }
    if (k == KolNazwa) {
        return nazwy_.value(w.nr_seryjny);
    }
    // A sensor that did not answer shows its number, its name and why nothing else.
    if (!w.odczytany) {
        return k == KolUwagi ? Uwagi(w) : QString();
    }
    switch (k) {
    case KolRodzaj:
        return NazwaRodzaju(w.rodzaj);
    case KolWartosci:
        return TekstWartosci(w);
    case KolCzasOdczytu:
        return TekstCzasuOdczytu(w, TekstCzasuListy);
    case KolSygnal:
        return QString::number(w.sygnal);
    case KolBateria:
        return QString::number(w.bateria);
    case KolUwagi:
        return Uwagi(w);
    default:
        return {};
    }
}

Qt::ItemFlags TMemCzujniki::flags(const QModelIndex& indeks) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indeks);
    // Only names are editable; all other cells come from the hub.
    if (indeks.isValid() && indeks.column() == KolNazwa) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool TMemCzujniki::setData(const QModelIndex& indeks, const QVariant& wartosc, int rola) {
    // Refuses other roles, other columns and rows past the end.
    if (rola != Qt::EditRole || !indeks.isValid() || indeks.column() != KolNazwa ||
        indeks.row() >= wiersze_.size()) {
        return false;
    }
    // Names are keyed by serial number, not row, so a name stays with its sensor through sorting
    // and refills.
    const int32_t nr = wiersze_.at(indeks.row()).nr_seryjny;
    // Shown as it is kept: without control or text-direction characters, white space folded.
    const QString tekst = NazwaCzujnikaDoZapisu(wartosc.toString());
    // A name unchanged after normalising is accepted without signals, so nothing is saved again.
    if (nazwy_.value(nr) == tekst) {
        return true;
    }
    // Clearing a name removes its entry, and NazwaZmieniona then carries an empty text.
    if (tekst.isEmpty()) {
        nazwy_.remove(nr);
    } else {
        nazwy_.insert(nr, tekst);
    }
    emit dataChanged(indeks, indeks);
    emit NazwaZmieniona(nr, tekst);
    return true;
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
    // A reset: views drop their selection and rebuild every row.
    beginResetModel();
    wiersze_ = wiersze;
    endResetModel();
}

void TMemCzujniki::UstawWiersz(int indeks, const TWierszCzujnika& wiersz) {
    // Rows arrive in order, so index == size appends; an index in range replaces a row in place.
    // Any other index is ignored: with 3 rows, index 5 does nothing.
    if (indeks == wiersze_.size()) {
        beginInsertRows({}, indeks, indeks);
        wiersze_.append(wiersz);
        endInsertRows();
    } else if (indeks >= 0 && indeks < wiersze_.size()) {
        wiersze_[indeks] = wiersz;
        emit dataChanged(index(indeks, 0), index(indeks, LiczbaKolumn - 1));
    }
}

void TMemCzujniki::UstawNazwy(const QHash<int32_t, QString>& nazwy) {
    nazwy_ = nazwy;
    // Only the names change: the operator's current row and sorting stay.
    if (!wiersze_.isEmpty()) {
        // With no rows there is no valid range to report, so nothing is emitted.
        emit dataChanged(index(0, KolNazwa), index(wiersze_.size() - 1, KolNazwa));
    }
}

void TMemCzujniki::UstawMaxWiekMin(int minuty) {
    maxWiekMin_ = minuty;
    if (!wiersze_.isEmpty()) {
        // The notes cell, its icon and its tooltip depend on the limit, so every row is refreshed.
        emit dataChanged(index(0, 0), index(wiersze_.size() - 1, LiczbaKolumn - 1));
    }
}

// Serial numbers that appear twice in the rows give one entry.
QSet<int32_t> TMemCzujniki::NumerySeryjne() const {
    QSet<int32_t> numery;
    for (const TWierszCzujnika& w : wiersze_) {
        numery.insert(w.nr_seryjny);
    }
    return numery;
}
