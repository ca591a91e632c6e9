#pragma once

#include <QString>

// Files and folders the program keeps for the user who runs it (the frame log, reports, copies of the
// network record): they carry a hub's passwords, so a link, another user's file or a special file in their
// place is refused rather than followed or opened.

// The folder for the user's own data files: on Linux $XDG_DATA_HOME, or $HOME/.local/share when that is unset
// or not an absolute path (the base folder rules); empty when HOME is not an absolute path either, rather
// than a folder under the root.
QString KatalogDanychUzytkownika();

// The folder for the user's state files (the kept frame logs): on Linux $XDG_STATE_HOME, or
// $HOME/.local/state on the same terms; on Windows the user's local application data folder, private to the
// user by its access list. Empty when there is none.
QString KatalogStanuUzytkownika();

// Makes the folder `katalog` (its parent must exist) for the user alone; an existing one is left as it is.
// False with `blad` set when it can be neither made nor found.
bool UtworzKatalogWlasciciela(const QString& katalog, QString& blad);

// Closes a descriptor that the functions above gave and that no QFile took over.
void ZamknijDeskryptor(int uchwyt);

// Opens `sciezka` for appending: made 0600 when new, an existing one of the user's own is set to 0600
// first. Returns the descriptor, -1 with `blad` set for a link, another user's file or no regular file.
int OtworzPlikWlasny(const QString& sciezka, QString& blad);

// Opens `sciezka` for reading without following a link and without waiting on a FIFO or a device. Returns
// the descriptor, -1 with `blad` set unless it is a regular file.
int OtworzDoOdczytu(const QString& sciezka, QString& blad);

// What already stands at `sciezka`, which a file of ours is about to replace: nothing, or a regular file of
// the user's own. False with `blad` set for a link, another user's file or anything else.
bool MoznaZastapic(const QString& sciezka, QString& blad);

// The existing folder `katalog` as the user's own private folder: no link, owned by the user, and set to
// 0700 when others may enter it. False with `blad` set, the folder then as it was.
bool UstawKatalogWlasny(const QString& katalog, QString& blad);

// Why the open file `uchwyt` is not this user's own, empty when it is. Root after `su` still has the other
// user's HOME: that user's files are theirs to send, not root's.
QString CzemuNieWlasny(int uchwyt);

// Why `katalog` is not a folder of this user's own (a link, no folder, another user's), empty when it is or
// when nothing stands there.
QString CzemuNieWlasnyKatalog(const QString& katalog);

// Makes a rename done in `katalog` last over a power cut. False when the system refuses.
bool ZapiszKatalogNaDysk(const QString& katalog);
