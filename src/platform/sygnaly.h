#pragma once

// The requests to end that come from outside the program (a service manager, a closed terminal, a reader
// that went away), where the system has them.

// A descriptor that becomes readable (one byte for each) when the process is asked to end by SIGTERM, SIGHUP
// or SIGINT; those signals no longer end it by themselves. -1 where the system has no such signals.
int KanalSygnalowKonca();

// Reads what KanalSygnalowKonca() holds so that it waits for the next request.
void OproznijKanalSygnalow(int kanal);

// A write to a pipe whose reader went away fails with an error instead of ending the process.
void IgnorujZerwanyPotok();

// True when `uchwyt` is a pipe or socket whose reader has gone: anything written there is lost.
bool OdbiorcaOdszedl(int uchwyt);

// While an object of this class lives, the requests to end (Ctrl+C, and where the system has them a closed
// terminal session or a service manager's stop) only mark Bylo(), so that a long command of a console program
// ends its own way (the hub's search ended, the samples so far summed up) instead of dying in the middle.
// The signals' earlier handling comes back when it goes, or at Oddaj().
class TPrzerwanie {
  public:
    TPrzerwanie();
    ~TPrzerwanie();
    TPrzerwanie(const TPrzerwanie&) = delete;
    TPrzerwanie& operator=(const TPrzerwanie&) = delete;

    // True once a request to end came.
    static bool Bylo();
    // Gives the signals back early; a later one ends the program as before.
    void Oddaj();

  private:
    void (*poprzednie_[3])(int) = {};
    bool oddane_ = false;
};
