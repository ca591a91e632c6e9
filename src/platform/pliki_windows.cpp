#include "pliki.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

QString KatalogDanychUzytkownika() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The user's profile folders are private by their access lists; only links and non-files are refused here.

int OtworzPlikWlasny(const QString& sciezka, QString& blad) {
    if (QFileInfo(sciezka).isSymLink()) {
        blad = QStringLiteral("%1 is a symbolic link; give the path of the file itself").arg(sciezka);
        return -1;
    }
    int fd = -1;
    if (::_wsopen_s(&fd, reinterpret_cast<const wchar_t*>(sciezka.utf16()), _O_WRONLY | _O_APPEND | _O_CREAT,
                    _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) {
        blad = QStringLiteral("cannot open %1").arg(sciezka);
        return -1;
    }
    return fd;
}

int OtworzDoOdczytu(const QString& sciezka, QString& blad) {
    const QFileInfo f(sciezka);
    if (f.isSymLink() || !f.isFile()) {
        blad = QStringLiteral("%1 is not a regular file; give the path of a copy file").arg(sciezka);
        return -1;
    }
    int fd = -1;
    if (::_wsopen_s(&fd, reinterpret_cast<const wchar_t*>(sciezka.utf16()), _O_RDONLY | _O_BINARY, _SH_DENYNO,
                    0) != 0) {
        blad = QStringLiteral("cannot open %1").arg(sciezka);
        return -1;
    }
    return fd;
}

bool MoznaZastapic(const QString& sciezka, QString& blad) {
    const QFileInfo f(sciezka);
    if (f.isSymLink() || (f.exists() && !f.isFile())) {
        blad = QStringLiteral("%1 is not a regular file; give another file name").arg(sciezka);
        return false;
    }
    return true;
}

bool UstawKatalogWlasny(const QString& katalog, QString& blad) {
    if (QFileInfo(katalog).isSymLink()) {
        blad =
            QStringLiteral("the folder %1 is a symbolic link; remove the link so that the program can make "
                           "the folder itself")
                .arg(katalog);
        return false;
    }
    return true;
}

bool ZapiszKatalogNaDysk(const QString&) {
    // Windows has no sync of a folder; NTFS journals the rename.
    return true;
}
