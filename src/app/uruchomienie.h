#pragma once

class TAplikacja;

// The run after the application object is made: the language (--jezyk or the desktop's; an unknown one ends
// it with 2), the --log option (a bad one ends it with 2 before any exchange), the link, closing on SIGTERM,
// SIGHUP and SIGINT, the invisible main window and the event loop. Returns the exit code.
int UruchomProgram(TAplikacja& aplikacja);
