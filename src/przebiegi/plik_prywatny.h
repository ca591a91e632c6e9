#pragma once

#include <QByteArray>
#include <QString>

// Files the installer keeps (reports, copies of the network record) hold a hub's settings and passwords: they
// are for their owner alone.

// Makes every missing folder of `katalog` readable by its owner only. Returns false with `blad` set.
bool UtworzKatalogPrywatny(const QString& katalog, QString& blad);

// Writes `dane` as `sciezka` (0600, folders made as above) under a temporary name first, then renamed over
// a file of that name, which must be the user's own regular file (a link or another user's file is refused):
// the file is either whole or as it was. With `zastap` false a file of that name, even one made meanwhile, is
// left as it is and the write refused. Returns false with `blad` set, naming the system's cause (no space
// left, a read-only file system, no permission).
bool ZapiszPlikPrywatny(const QString& sciezka, const QByteArray& dane, QString& blad, bool zastap = true);

// Why a file of `rozmiar` bytes cannot be made in `katalog` now, in the system's words for the first step
// that fails (making it, filling it, syncing it); empty when it can. For a step that failed without saying
// why.
QString PrzyczynaBrakuZapisu(const QString& katalog, qsizetype rozmiar = 512);
