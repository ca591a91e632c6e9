#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// A dialog frame with only the system menu, kept above other windows.
inline Qt::WindowFlags FlagiOknaDialogu() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;
}

// Arial with a character height of 11 pixels; the fallback family must carry the Polish letters.
inline QFont CzcionkaDialogu() {
    QFont f(QStringLiteral("Arial"));
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Open Sans")});
    f.setPixelSize(11);
    return f;
}

inline void WysrodkujNaEkranie(QWidget* okno) {
    if (const QScreen* ekran = okno->screen() ? okno->screen() : QGuiApplication::primaryScreen()) {
        okno->move(ekran->availableGeometry().center() - okno->rect().center());
    }
}
