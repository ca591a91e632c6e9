#include "pole_liczby.h"

#include <QRegularExpressionValidator>

#include <algorithm>

TIntEdit::TIntEdit(int minimum, int maksimum, int domyslna, QWidget* rodzic)
    : QLineEdit(rodzic), min_(minimum), max_(maksimum) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9]{0,11}")), this));
    connect(this, &QLineEdit::textEdited, this, [this] { edytowana_ = true; });
    UstawWartosc(domyslna);
}

int TIntEdit::Przytnij(qint64 w) const {
    return static_cast<int>(std::clamp<qint64>(w, min_, max_));
}

void TIntEdit::UstawWartosc(int wartosc) {
    setText(QString::number(Przytnij(wartosc)));
    edytowana_ = false;
    odczytana_ = false;
}

void TIntEdit::UstawOdczytana(int wartosc) {
    setText(QString::number(wartosc));
    edytowana_ = false;
    odczytana_ = true;
}

int TIntEdit::wartosc() const {
    bool ok = false;
    const qint64 w = text().toLongLong(&ok);
    return ok ? Przytnij(w) : min_;
}

void TIntEdit::focusOutEvent(QFocusEvent* e) {
    // Passing through an edit leaves a value shown as read as it is.
    if (edytowana_ || !odczytana_) {
        setText(QString::number(wartosc()));
    }
    QLineEdit::focusOutEvent(e);
}
