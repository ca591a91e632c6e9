/*
 * Ties four octet edits into one address row. Each box's paste hook calls Wypelnij, and each box's
 * next and previous signals move focus to its neighbour. Rozbierz splits the text with a regular
 * expression. Wypelnij writes the octets into the boxes as typed text and, when a prefix is given,
 * writes the mask from MaskaZPrefiksu into the linked mask row.
 */
#include "pole_adresu.h"

#include "pole_liczby.h"

#include <QRegularExpression>

TWierszAdresu::TWierszAdresu(const std::array<TIntEdit*, 4>& pola, TWierszAdresu* maska, QObject* rodzic)
    : QObject(rodzic), pola_(pola), maska_(maska) {
    for (size_t i = 0; i < pola_.size(); ++i) {
        pola_[i]->FWklejanie = [this](const QString& tekst) { return Wypelnij(tekst); };
        if (i + 1 < pola_.size()) {
            TIntEdit* nastepne = pola_[i + 1];
            connect(pola_[i], &TIntEdit::NastepnePole, nastepne, [nastepne] {
                nastepne->setFocus(Qt::TabFocusReason);
                nastepne->selectAll();
            });
        }
        if (i > 0) {
            TIntEdit* poprzednie = pola_[i - 1];
            connect(pola_[i], &TIntEdit::PoprzedniePole, poprzednie, [poprzednie] {
                poprzednie->setFocus(Qt::BacktabFocusReason);
                // end(false) puts the cursor after the last digit, so the Backspace that follows
                // goes on deleting in this box.
                poprzednie->end(false);
            });
        }
    }
}

std::optional<TWierszAdresu::TAdres> TWierszAdresu::Rozbierz(const QString& tekst) {
    static const QRegularExpression wzor(QStringLiteral(
        "^\\s*(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})(?:\\s*/\\s*(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = wzor.match(tekst);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    TAdres a;
    for (int i = 0; i < 4; ++i) {
        a.oktety[size_t(i)] = m.captured(i + 1);
    }
    if (m.hasCaptured(5)) {
        const int p = m.captured(5).toInt();
        // Two digits allow up to 99. Any prefix above 32 rejects the whole text, so no box
        // changes.
        if (p > 32) {
            return std::nullopt;
        }
        a.prefiks = p;
    }
    return a;
}

std::array<int, 4> TWierszAdresu::MaskaZPrefiksu(int prefiks) {
    const quint32 bity = prefiks <= 0 ? 0u : ~quint32(0) << (32 - prefiks);
    return {int(bity >> 24), int((bity >> 16) & 0xFF), int((bity >> 8) & 0xFF), int(bity & 0xFF)};
}

bool TWierszAdresu::Wypelnij(const QString& tekst) {
    const std::optional<TAdres> a = Rozbierz(tekst);
    // A prefix means something only in the address row, which has a mask row to fill.
    if (!a || (a->prefiks && !maska_)) {
        return false;
    }
    for (size_t i = 0; i < pola_.size(); ++i) {
        // "010" shows as the operator gave it only while it is wrong; a right one is shown plainly.
        const QString& o = a->oktety[i];
        const int w = o.toInt();
        pola_[i]->UstawWpisany(w <= pola_[i]->Maksimum() ? QString::number(w) : o);
    }
    if (a->prefiks) {
        const std::array<int, 4> m = MaskaZPrefiksu(*a->prefiks);
        for (size_t i = 0; i < m.size(); ++i) {
            maska_->pola_[i]->UstawWpisany(QString::number(m[i]));
        }
    }
    // Focus ends in the last box with the cursor after its text, as if the operator had typed the
    // whole address.
    pola_.back()->setFocus(Qt::OtherFocusReason);
    pola_.back()->end(false);
    return true;
}
