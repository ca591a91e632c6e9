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
