#pragma once

#include <QString>

class QWidget;
class TEtykietaLink;
class TKontekstKreatora;

// Puts the "Zapisz raport" link on a page, in the middle of its bottom row between "< Wstecz" and the
// forward link: a click asks for the site, customer and installer (once a visit), then for a file, reads the
// chosen hub on the link thread and writes the report there (PDF, or CSV for a .csv name), with what the
// visit did.
TEtykietaLink* DodajLinkRaportu(TKontekstKreatora& kontekst, QWidget* strona, const QString& nazwa);
