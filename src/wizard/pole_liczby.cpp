/*
 * A line edit that keeps two flags: edytowana_ is set when the operator typed, and odczytana_ when
 * the value came from the hub. Every setter, edit and paste updates them, and PokazStan then
 * rebuilds Blad from the flags and the text and repaints the text colour and tooltip. ".", Space,
 * "," and Backspace at the start become signals the address row listens to. Ctrl+V and the context
 * menu's paste both go to Wklej, which offers the clipboard to FWklejanie before inserting it.
 */
#include "pole_liczby.h"

#include "wyglad.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpressionValidator>

#include <algorithm>

TIntEdit::TIntEdit(int minimum, int maksimum, int domyslna, QWidget* rodzic)
    : QLineEdit(rodzic), min_(minimum), max_(maksimum) {
    // The length limit comes from the larger magnitude of the two bounds. With 0..255 the limit is
    // three digits, so "999" can be typed but "1000" cannot. The pattern has no minus sign, so
    // negative values cannot be typed.
    const int cyfry = int(QString::number(std::max(std::abs(minimum), std::abs(maksimum))).size());
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(cyfry)), this));
    connect(this, &QLineEdit::textEdited, this, [this] {
        edytowana_ = true;
        odczytana_ = false;
        // textChanged came first, while the edit still counted as untouched.
        PokazStan();
    });
    connect(this, &QLineEdit::textChanged, this, &TIntEdit::PokazStan);
    UstawWartosc(domyslna);
}

int TIntEdit::Przytnij(qint64 w) const {
    // The clamp is done in 64 bits, so a long digit string read by toLongLong is compared whole.
    // With 0..255, "999" gives 255.
    return static_cast<int>(std::clamp<qint64>(w, min_, max_));
}

void TIntEdit::UstawWartosc(int wartosc) {
    edytowana_ = false;
    odczytana_ = false;
    setText(QString::number(Przytnij(wartosc)));
    PokazStan();
}

void TIntEdit::UstawOdczytana(int wartosc) {
    edytowana_ = false;
    odczytana_ = true;
    // This setter does not clamp. Blad stays empty for an out-of-range value until the operator
    // types in the edit.
    setText(QString::number(wartosc));
    PokazStan();
}

void TIntEdit::UstawWpisany(const QString& tekst) {
    edytowana_ = true;
    odczytana_ = false;
    setText(tekst);
    PokazStan();
}

int TIntEdit::wartosc() const {
    bool ok = false;
    const qint64 w = text().toLongLong(&ok);
    // Empty text does not parse, so wartosc gives the minimum.
    return ok ? Przytnij(w) : min_;
}

QString TIntEdit::Blad() const {
    // The hub's own value goes back untouched, whatever it is.
    if (odczytana_ && !edytowana_) {
        return {};
    }
    bool ok = false;
    const qint64 w = text().toLongLong(&ok);
    if (!ok) {
        return tr("Brak wartości: wpisz liczbę od %1 do %2.").arg(min_).arg(max_);
    }
    if (w < min_ || w > max_) {
        return tr("Wartość %1 jest spoza zakresu od %2 do %3.").arg(text()).arg(min_).arg(max_);
    }
    return {};
}

void TIntEdit::UstawKolor(const QColor& kolor) {
    kolor_ = kolor;
    kolorUstawiony_ = true;
    PokazStan();
}

void TIntEdit::PokazStan() {
    const QString blad = Blad();
    // The first call records the palette's text colour as the normal one, so that leaving the
    // error colour later restores it.
    if (!kolorUstawiony_) {
        kolor_ = palette().color(QPalette::Text);
        kolorUstawiony_ = true;
    }
    QPalette p = palette();
    const QColor kolor = blad.isEmpty() ? kolor_ : Wyglad::KolorBledu;
    p.setColor(QPalette::Text, kolor);
    p.setColor(QPalette::WindowText, kolor);
    setPalette(p);
    setToolTip(blad);
    setAccessibleDescription(blad);
}

void TIntEdit::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) {
        Wklej();
        return;
    }
    const QString t = e->text();
    // These keys are caught before the validator could refuse them, so they never reach the text.
    if (t == QLatin1String(".") || t == QLatin1String(" ") || t == QLatin1String(",")) {
        emit NastepnePole();
        return;
    }
    // Only a plain Backspace at position 0 with nothing selected moves to the previous box. With a
    // selection the key deletes as usual.
    if (e->key() == Qt::Key_Backspace && e->modifiers() == Qt::NoModifier && cursorPosition() == 0 &&
        !hasSelectedText()) {
        emit PoprzedniePole();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// Qt's own text of its menu item, in Qt's own translation; kept out of the wizard's translation files.
static const char* const WklejQt = "&Paste";

void TIntEdit::contextMenuEvent(QContextMenuEvent* e) {
    // The menu is deleted once exec returns. If the menu was destroyed during exec, the QPointer
    // is null and the delete does nothing.
    QPointer<QMenu> menu = createStandardContextMenu();
    // The menu's paste goes the way Ctrl+V goes, so that an address pasted with the mouse fills its row too.
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste") || a->text().startsWith(QLineEdit::tr(WklejQt))) {
            // The default connection is removed so that only Wklej runs for this action.
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, &TIntEdit::Wklej);
        }
    }
    menu->exec(e->globalPos());
    delete menu;
}

void TIntEdit::Wklej() {
    if (isReadOnly()) {
        return;
    }
    const QString tekst = QGuiApplication::clipboard()->text().trimmed();
    if (FWklejanie && FWklejanie(tekst)) {
        return;
    }
    const QString przed = text();
    insert(tekst);
    // insert goes through the validator, so a refused paste leaves the text as it was, and the
    // flags change only when the text really changed.
    if (text() != przed) {
        edytowana_ = true;
        odczytana_ = false;
        PokazStan();
    }
}

void TIntEdit::focusOutEvent(QFocusEvent* e) {
    // A right value loses its leading zeros; a wrong one stays as typed, so the operator sees what to mend.
    if (edytowana_ && Blad().isEmpty()) {
        setText(QString::number(wartosc()));
    }
    QLineEdit::focusOutEvent(e);
}
