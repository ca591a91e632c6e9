#pragma once

#include <QTest>
#include <QWidget>

// A click in the middle of a control, as the pointer would give it.
inline void Kliknij(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}
