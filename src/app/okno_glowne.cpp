/*
 * Carries the start-up in a window that is never shown. A one-second timer sets the link's timing
 * and applies it, runs the wizard, then closes the window. The window's close event quits the
 * event loop, and that ends the run.
 */
#include "okno_glowne.h"

#include "okno_kreatora.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

TFMain::TFMain(TFkomunikacja& kom, QWidget* rodzic) : QWidget(rodzic), Timer2(new QTimer(this)), Fkom(kom) {
    setObjectName(QStringLiteral("FMain"));
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TFMain::Timer2Timer);
    FormCreate();
}

void TFMain::FormCreate() {
    Timer2->start();
}

void TFMain::Timer2Timer() {
    // The timer repeats by default, so it is stopped first; otherwise the start-up could run a
    // second time while the wizard is still open.
    Timer2->stop();
    Fkom.IleSleep = 5;
    Fkom.ReadInterval = 500;
    Fkom.ReadTotalMultiplier = 2;
    Fkom.timeoutStand = 1000;
    Fkom.UstawParametry();
    UruchomKreator(Fkom);
    close();
}

void TFMain::closeEvent(QCloseEvent* e) {
    e->accept();
    // The main window is never shown, so closing it would not end the run by itself.
    QCoreApplication::quit();
}
