#include "pliki.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

// Windows keeps the user's files under the profile's local application data folder, whose access list
// already shuts other users out; what is refused here is what would lead a write elsewhere: links and
// anything that is not a regular file.

QString KatalogDanychUzytkownika() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString KatalogStanuUzytkownika() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool UtworzKatalogWlasciciela(const QString& katalog, QString& blad) {
    if (!QDir().mkdir(katalog) && !QFileInfo(katalog).isDir()) {
        blad = QStringLiteral("cannot make %1").arg(QDir::toNativeSeparators(katalog));
        return false;
    }
    return true;
}

void ZamknijDeskryptor(int uchwyt) {
    ::_close(uchwyt);
}

int OtworzPlikWlasny(const QString& sciezka, QString& blad) {
    const QFileInfo f(sciezka);
    if (f.isSymLink() || f.isJunction()) {
        blad = QStringLiteral("%1 is a symbolic link; give the path of the file itself").arg(sciezka);
        return -1;
    }
    if (f.exists() && !f.isFile()) {
        blad = QStringLiteral("%1 is not a regular file; give the path of a file").arg(sciezka);
        return -1;
    }
    int fd = -1;
    // Binary: the frame log's lines end as written, never translated to CR LF.
    if (::_wsopen_s(&fd, reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(sciezka).utf16()),
                    _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
                    _S_IREAD | _S_IWRITE) != 0) {
        blad = QStringLiteral("cannot open %1").arg(sciezka);
        return -1;
    }
    return fd;
}

int OtworzDoOdczytu(const QString& sciezka, QString& blad) {
    const QFileInfo f(sciezka);
    if (f.isSymLink() || f.isJunction() || !f.isFile()) {
        blad = QStringLiteral("%1 is not a regular file; give the path of a copy file").arg(sciezka);
        return -1;
    }
    int fd = -1;
    if (::_wsopen_s(&fd, reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(sciezka).utf16()),
                    _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) != 0) {
        blad = QStringLiteral("cannot open %1").arg(sciezka);
        return -1;
    }
    return fd;
}

bool MoznaZastapic(const QString& sciezka, QString& blad) {
    const QFileInfo f(sciezka);
    if (f.isSymLink() || f.isJunction() || (f.exists() && !f.isFile())) {
        blad = QStringLiteral("%1 is not a regular file; give another file name").arg(sciezka);
        return false;
    }
    return true;
}

bool UstawKatalogWlasny(const QString& katalog, QString& blad) {
    const QFileInfo f(katalog);
    if (f.isSymLink() || f.isJunction()) {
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

// The user's local application data folder is private to the user by its access list, and Windows has no
// `su` that keeps another user's profile: what stands there is the user's own.
QString CzemuNieWlasny(int) {
    return {};
}

QString CzemuNieWlasnyKatalog(const QString& katalog) {
    const QFileInfo info(katalog);
    if (!info.exists() && !info.isSymLink()) {
        return {};
    }
    if (info.isSymLink()) {
        return QStringLiteral("a symbolic link, not followed");
    }
    return info.isDir() ? QString() : QStringLiteral("not a folder");
}
