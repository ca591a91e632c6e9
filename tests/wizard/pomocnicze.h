#pragma once

#include "klik.h"
#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QWidget>

// Pointer enter and leave as the window system delivers them; the offscreen platform does not track hover.
inline void Najedz(QWidget* w) {
    const QPointF srodek = QRectF(w->rect()).center();
    QEnterEvent e(srodek, srodek, w->mapToGlobal(srodek));
    QApplication::sendEvent(w, &e);
}

inline void Opusc(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}
