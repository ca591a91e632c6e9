#pragma once

#include <QString>

class QWidget;
class TEtykietaLink;
class TKontekstKreatora;

// Puts the "Zapisz raport" link on a page, in the middle of its bottom row between "< Wstecz" and the
// forward link: a click asks for a file, reads the chosen hub on the link thread and writes the report there
// (PDF, or CSV for a .csv name), with the sensors paired during this run.
TEtykietaLink* DodajLinkRaportu(TKontekstKreatora& kontekst, QWidget* strona, const QString& nazwa);
