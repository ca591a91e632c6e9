/*
 * Implements a QLabel that acts as a link: mouse and keyboard presses and releases pass through
 * one TKlikniecie, which decides when clicked() is emitted, while hovering toggles the underline
 * and the palette holds the link colours.
 */
#include "etykieta_link.h"

#include "dostepnosc.h"
#include "wyglad.h"

#include <QKeyEvent>
#include <QMouseEvent>

TEtykietaLink::TEtykietaLink(const QString& tekst, QWidget* rodzic) : QLabel(tekst, rodzic) {
    // Installs the accessibility factory before any reader can query this link.
    ZarejestrujDostepnosc();
    setCursor(Qt::PointingHandCursor);
    // Focus from the keyboard only, so an edit being typed in keeps it while a link is clicked.
    setFocusPolicy(Qt::TabFocus);
}

void TEtykietaLink::UstawKolor(const QColor& kolor) {
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, kolor);
    p.setColor(QPalette::Inactive, QPalette::WindowText, kolor);
    p.setColor(QPalette::Disabled, QPalette::WindowText, Wyglad::KolorNieaktywny);
    setPalette(p);
}

void TEtykietaLink::OpiszKontrolke(QWidget* kontrolka) {
    setBuddy(kontrolka);
    setFocusPolicy(Qt::NoFocus);
}

QColor TEtykietaLink::Kolor() const {
    return palette().color(QPalette::WindowText);
}

void TEtykietaLink::Podkresl(bool tak) {
    QFont f = font();
    f.setUnderline(tak);
    setFont(f);
}

void TEtykietaLink::enterEvent(QEnterEvent* e) {
    Podkresl(true);
    QLabel::enterEvent(e);
}

void TEtykietaLink::leaveEvent(QEvent* e) {
    Podkresl(false);
    QLabel::leaveEvent(e);
}

void TEtykietaLink::mousePressEvent(QMouseEvent* e) {
    klikniecie_.Wcisnij(e);
}

void TEtykietaLink::mouseReleaseEvent(QMouseEvent* e) {
    // The release must fall inside rect(): pressing, dragging off and releasing outside emits
    // nothing.
    if (klikniecie_.Zwolnij(e, rect())) {
        emit clicked();
    }
}

void TEtykietaLink::keyPressEvent(QKeyEvent* e) {
    if (!klikniecie_.Wcisnij(e)) {
        QLabel::keyPressEvent(e);
    }
}

void TEtykietaLink::keyReleaseEvent(QKeyEvent* e) {
    if (!TKlikniecie::JestKlawiszemKlikniecia(e)) {
        // Click keys never reach QLabel, even when their release completes no click.
        QLabel::keyReleaseEvent(e);
    } else if (klikniecie_.Zwolnij(e)) {
        emit clicked();
    }
}

void TEtykietaLink::focusOutEvent(QFocusEvent* e) {
    // A key still held when the focus leaves is forgotten, so its release after the focus returns
    // does not click.
    klikniecie_.Porzuc();
    QLabel::focusOutEvent(e);
}
