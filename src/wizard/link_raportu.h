#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class TEtykietaLink;
class TFWizardNew;

// Puts the "Zapisz raport" link on a page of `w`, in the middle of its bottom row between "< Wstecz" and the
// forward link: a click asks for a file, reads the hub on the link thread and writes the report there (PDF,
// or CSV for a .csv name). `sparowane` gives the sensors paired during this run.
TEtykietaLink* DodajLinkRaportu(TFWizardNew* w, QWidget* strona, const QString& nazwa,
                                std::function<QList<int32_t>()> sparowane);
