#include "aplikacja.h"

#include <QMessageBox>

#include <exception>

namespace {

QtMessageHandler poprzedniaObsluga = nullptr;

void BezNotyFolderuSesji(QtMsgType typ, const QMessageLogContext& kontekst, const QString& tekst) {
    if (typ == QtWarningMsg && tekst.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    poprzedniaObsluga(typ, kontekst, tekst);
}

// Qt looks for a Wayland socket in the session's runtime folder while it starts, whatever platform it then
// uses, and without XDG_RUNTIME_DIR (su, a service, a container) it says so on every start. The wizard
// keeps nothing there: that one note goes, while Qt starts only; every other message stays.
int& PominNoteFolderuSesji(int& argc) {
    poprzedniaObsluga = qInstallMessageHandler(BezNotyFolderuSesji);
    return argc;
}

} // namespace

TAplikacja::TAplikacja(int& argc, char** argv) : QApplication(PominNoteFolderuSesji(argc), argv) {
    qInstallMessageHandler(poprzedniaObsluga);
    setApplicationName(QStringLiteral("veltraConfigTool"));
    // The run ends when the start-up closes the invisible main window, not when a window happens to close.
    setQuitOnLastWindowClosed(false);
}

bool TAplikacja::notify(QObject* odbiorca, QEvent* zdarzenie) {
    try {
        return QApplication::notify(odbiorca, zdarzenie);
    } catch (const std::exception& e) {
        const QString tekst = QString::fromUtf8(e.what());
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
