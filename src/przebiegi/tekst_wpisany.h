#pragma once

#include <QString>

// Text a person types (a sensor's name, the site, the customer, the installer) goes out into a terminal, a
// PDF and a spreadsheet. A control character there is a terminal command and a bidirectional override or
// isolate reorders what follows it, so neither is taken in.

// `tekst` as it is kept: every white space character (line breaks, tabs) a plain space, runs of them folded
// into one, trimmed; control characters (C0, DEL, C1), the bidirectional embeddings, overrides and isolates
// (U+202A to U+202E, U+2066 to U+2069) and halves of a surrogate pair left alone removed. Marks such as
// U+200E and joiners stay: they reorder nothing beyond themselves and scripts need them.
QString OczyscTekstWpisany(const QString& tekst);
