/*
 * Keeps the user's private files and folders away from links, special files and other users'
 * entries. Each opener uses O_NOFOLLOW and O_NONBLOCK, then checks the open descriptor with fstat
 * rather than the path, so the checks apply to exactly what was opened. It then clears O_NONBLOCK
 * before handing the descriptor back. Checks that only look at a path use lstat, so a link is
 * reported instead of followed. Every failure returns false, -1 or an empty result, with a
 * readable reason in `blad`.
 */
#include "pliki.h"
#include "system.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 0600 is the creation mode for a new file and also the exact mode an existing file is brought to.
constexpr mode_t TYLKO_WLASCICIEL = S_IRUSR | S_IWUSR;

QString Przyczyna() {
    // Reads errno, so it must run before any other system call can change it; OtworzPlikWlasny
    // saves the text before calling lstat for that reason.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why `st` is not a file the user may keep private data in; empty when it is.
QString CzemuNieWlasny(const QString& sciezka, const struct stat& st) {
    // The tests run in order (link, then not regular, then owner), and the first one that fails
    // gives the message; only an lstat result can show a link.
    if (S_ISLNK(st.st_mode)) {
        return QStringLiteral("%1 is a symbolic link; give the path of the file itself").arg(sciezka);
    }
    if (!S_ISREG(st.st_mode)) {
        return QStringLiteral("%1 is not a regular file; give the path of a file").arg(sciezka);
    }
    if (st.st_uid != ::geteuid()) {
        return QStringLiteral("%1 belongs to another user (uid %2); remove it or give another file name")
            .arg(sciezka)
            .arg(st.st_uid);
    }
    return {};
}

} // namespace

QString KatalogDanychUzytkownika() {
    const QString dane = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable gives an empty string, which is not absolute, so the code falls back to
    // HOME; a relative value such as "data" is ignored the same way.
    if (QDir::isAbsolutePath(dane)) {
        return QDir::cleanPath(dane);
    }
    const QString dom = qEnvironmentVariable("HOME");
    return QDir::isAbsolutePath(dom) ? QDir::cleanPath(dom + QStringLiteral("/.local/share")) : QString();
}

QString KatalogStanuUzytkownika() {
    const QString stan = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(stan)) {
        return QDir::cleanPath(stan);
    }
    const QString dom = qEnvironmentVariable("HOME");
    return QDir::isAbsolutePath(dom) ? QDir::cleanPath(dom + QStringLiteral("/.local/state")) : QString();
}

bool UtworzKatalogWlasciciela(const QString& katalog, QString& blad) {
    // EEXIST counts as success without looking at what exists there, so an existing entry keeps
    // its type and mode.
    if (::mkdir(QFile::encodeName(katalog).constData(), 0700) != 0 && errno != EEXIST) {
        blad = QStringLiteral("cannot make %1: %2").arg(katalog, Przyczyna());
        return false;
    }
    return true;
}

void ZamknijDeskryptor(int uchwyt) {
    ::close(uchwyt);
}

int OtworzPlikWlasny(const QString& sciezka, QString& blad) {
    const QByteArray nazwa = QFile::encodeName(sciezka);
    // O_NONBLOCK: a FIFO without a reader is refused at once instead of holding the start-up.
    const int fd =
        ::open(nazwa.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
               TYLKO_WLASCICIEL);
    if (fd < 0) {
        // A link (ELOOP) or a FIFO without a reader (ENXIO) is named for what it is.
        const QString przyczyna = Przyczyna();
        struct stat st {};
        // lstat looks at the path again only to name the failure; if it finds nothing wrong, or
        // fails itself, the saved open error is reported instead.
        blad = ::lstat(nazwa.constData(), &st) == 0 ? CzemuNieWlasny(sciezka, st) : QString();
        if (blad.isEmpty()) {
            blad = QStringLiteral("cannot open %1: %2").arg(sciezka, przyczyna);
        }
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        blad = QStringLiteral("cannot open %1: %2").arg(sciezka, Przyczyna());
        ::close(fd);
        return -1;
    }
    blad = CzemuNieWlasny(sciezka, st);
    // The mask 07777 keeps the setuid, setgid and sticky bits too, so any mode but exactly 0600 is
    // changed; for example 0644 becomes 0600.
    if (blad.isEmpty() && (st.st_mode & 07777) != TYLKO_WLASCICIEL && ::fchmod(fd, TYLKO_WLASCICIEL) != 0) {
        blad = QStringLiteral("cannot make %1 readable by its owner only: %2").arg(sciezka, Przyczyna());
    }
    if (!blad.isEmpty()) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OtworzDoOdczytu(const QString& sciezka, QString& blad) {
    const int fd =
        ::open(QFile::encodeName(sciezka).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        blad = errno == ELOOP
                   ? QStringLiteral("%1 is a symbolic link; give the path of the file itself").arg(sciezka)
                   : QStringLiteral("cannot open %1: %2").arg(sciezka, Przyczyna());
        return -1;
    }
    struct stat st {};
    // A failed fstat and a file that is not regular both give the same message.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        blad = QStringLiteral("%1 is not a regular file; give the path of a copy file").arg(sciezka);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool MoznaZastapic(const QString& sciezka, QString& blad) {
    struct stat st {};
    if (::lstat(QFile::encodeName(sciezka).constData(), &st) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        blad = QStringLiteral("cannot look at %1: %2").arg(sciezka, Przyczyna());
        return false;
    }
    blad = CzemuNieWlasny(sciezka, st);
    return blad.isEmpty();
}

bool UstawKatalogWlasny(const QString& katalog, QString& blad) {
    const QByteArray nazwa = QFile::encodeName(katalog);
    // Opening fails for both a link and a non-folder; lstat then only decides which message to
    // give.
    const int fd = ::open(nazwa.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        if (::lstat(nazwa.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            blad = QStringLiteral("the folder %1 is a symbolic link; remove the link so that the program can "
                                  "make the folder itself")
                       .arg(katalog);
        } else {
            blad = QStringLiteral("cannot open the folder %1: %2").arg(katalog, Przyczyna());
        }
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        blad = QStringLiteral("cannot open the folder %1: %2").arg(katalog, Przyczyna());
    } else if (st.st_uid != ::geteuid()) {
        blad = QStringLiteral("the folder %1 belongs to another user (uid %2); remove it or run the program "
                              "as its owner")
                   .arg(katalog)
                   .arg(st.st_uid);
    } else if ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 07700) != 0) {
        blad = QStringLiteral("cannot close the folder %1 to other users: %2").arg(katalog, Przyczyna());
    }
    ::close(fd);
    return blad.isEmpty();
}

bool ZapiszKatalogNaDysk(const QString& katalog) {
    const int fd = ::open(QFile::encodeName(katalog).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool zapisany = ZapiszNaDysk(fd);
    ::close(fd);
    return zapisany;
}

namespace {

QString Obcy(const struct stat& st) {
    // The owner is compared with the effective uid, so root after su treats the other user's files
    // as not its own.
    return st.st_uid == ::geteuid()
               ? QString()
               : QStringLiteral("belongs to another user (uid %1), not taken").arg(st.st_uid);
}

} // namespace

QString CzemuNieWlasny(int uchwyt) {
    struct stat st {};
    if (::fstat(uchwyt, &st) != 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    return Obcy(st);
}

QString CzemuNieWlasnyKatalog(const QString& katalog) {
    struct stat st {};
    if (::lstat(QFile::encodeName(katalog).constData(), &st) != 0) {
        // Any lstat failure, not only a missing path, is reported as nothing standing there.
        return {};
    }
    if (S_ISLNK(st.st_mode)) {
        return QStringLiteral("a symbolic link, not followed");
    }
    if (!S_ISDIR(st.st_mode)) {
        return QStringLiteral("not a folder");
    }
    return Obcy(st);
}
