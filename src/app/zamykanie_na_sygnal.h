#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

// SIGTERM, SIGHUP and SIGINT (a service manager, a closed terminal session, Ctrl+C in the terminal that
// started it) close the run as the operator's own close would: question boxes answer "Nie", the wizard
// closes, which ends a pairing search in the hub, and the run ends with 0. Before the wizard is open the
// invisible main window closes instead.
class TZamykanieNaSygnal : public QObject {
  public:
    explicit TZamykanieNaSygnal(QWidget& glowne, QObject* rodzic = nullptr);

  private:
    void Zamknij();

    QWidget& Fglowne;
    int Fkanal = -1;
    QSocketNotifier* Fpowiadomienie = nullptr;
    // The wizard's close waits for the hub in a loop of its own, where a second signal must not close again.
    bool Fzamyka = false;
};
