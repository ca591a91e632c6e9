#pragma once

#include <QString>

class QWidget;
class TEtykietaLink;
class TKontekstKreatora;

// Puts the "Zapisz pakiet dla serwisu" link on a page, centred above its bottom row: a click asks for a zip
// file and writes the support bundle there (the kept frame logs with their secrets masked, the versions, the
// doctor's results, the last report, the copies' names), off the GUI thread. Nothing is sent to the hub.
TEtykietaLink* DodajLinkPakietu(TKontekstKreatora& kontekst, QWidget* strona, const QString& nazwa);
