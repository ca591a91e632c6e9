#include "aplikacja.h"

#include <QMessageBox>

#include <exception>

TAplikacja::TAplikacja(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("veltraConfigTool"));
    // The run ends when the start-up closes the invisible main window, not when a window happens to close.
    setQuitOnLastWindowClosed(false);
}

bool TAplikacja::notify(QObject* odbiorca, QEvent* zdarzenie) {
    try {
        return QApplication::notify(odbiorca, zdarzenie);
    } catch (const std::exception& e) {
        const QString tekst = QString::fromLocal8Bit(e.what());
        PokazBlad(tekst.isEmpty() ? tr("Nieznany błąd") : tekst);
    } catch (...) {
        PokazBlad(tr("Nieznany błąd"));
    }
    return false;
}

void TAplikacja::PokazBlad(const QString& tekst) {
    // An error raised while the first report is on screen must not stack a second box on it.
    if (FpokazujeBlad) {
        return;
    }
    FpokazujeBlad = true;
    QMessageBox::critical(nullptr, applicationName(), tekst);
    FpokazujeBlad = false;
    exit(1);
}
