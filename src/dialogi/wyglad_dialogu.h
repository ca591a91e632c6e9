#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

// The layout's width is the outer width of the box, frame included; the client gets what the frame leaves.
inline void DopasujDoRamki(QWidget* okno, int szerokoscZewnetrzna, int wysokoscKlienta) {
    const QWindow* okienko = okno->windowHandle();
    const int ramka = okienko ? okienko->frameMargins().left() + okienko->frameMargins().right() : 0;
    okno->setFixedSize(szerokoscZewnetrzna - ramka, wysokoscKlienta);
}

inline void WysrodkujNaEkranie(QWidget* okno) {
    if (const QScreen* ekran = okno->screen() ? okno->screen() : QGuiApplication::primaryScreen()) {
        const QWindow* okienko = okno->windowHandle();
        const QMargins ramka = okienko ? okienko->frameMargins() : QMargins();
        const QSize zewnetrzny = okno->size().grownBy(ramka);
        okno->move(ekran->availableGeometry().center() -
                   QPoint(zewnetrzny.width() / 2, zewnetrzny.height() / 2));
    }
}
