/*
 * Reads kernel and system files for the checks: small files in one go, the process list under a
 * proc root, each process's open descriptors, and group files. Procesy lists the numeric entries
 * of the proc folder and skips this program's pid. ProcesyZUchwytem walks the fd folder of each of
 * those processes and compares each link target with the wanted path. CzytajGrupy parses lines in
 * the /etc/group format. On Windows every descriptor target reads as empty.
 */
#include "system_plikow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// A descriptor's link as the kernel writes it: a path, or "socket:[inode]" that is no path at all.
QString CelDowiazania(const QString& dowiazanie) {
#ifdef _WIN32
    // No /proc there: nothing to follow.
    Q_UNUSED(dowiazanie);
    return {};
#else
    char bufor[4096];
    // readlink adds no terminating zero, so only n bytes are used; a target longer than the
    // 4096-byte buffer comes back cut short.
    const ssize_t n = ::readlink(QFile::encodeName(dowiazanie).constData(), bufor, sizeof bufor);
    return n > 0 ? QFile::decodeName(QByteArray(bufor, static_cast<int>(n))) : QString();
#endif
}

} // namespace

std::optional<QByteArray> CzytajMalyPlik(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Files under /proc and /sys report no size: read until the end, bounded.
    return f.read(1 << 20);
}

QList<TProces> Procesy(const QString& proc, bool* odczytano) {
    QList<TProces> procesy;
    const QDir katalog(proc);
    if (odczytano) {
        *odczytano = katalog.exists() && katalog.isReadable();
    }
    const qint64 ja = QCoreApplication::applicationPid();
    for (const QString& wpis : katalog.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool liczba = false;
        const qint64 pid = wpis.toLongLong(&liczba);
        // Entries such as "self" are not numbers and are skipped. The own pid is skipped so the
        // program never reports itself as a holder.
        if (!liczba || pid == ja) {
            continue;
        }
        procesy.append({pid, NazwaProcesu(proc, pid)});
    }
    return procesy;
}

QString NazwaProcesu(const QString& proc, qint64 pid) {
    const auto comm = CzytajMalyPlik(QStringLiteral("%1/%2/comm").arg(proc).arg(pid));
    // comm ends in a newline, which is trimmed off; a process that exits between listing and
    // reading gets an empty name.
    return comm ? QString::fromUtf8(comm->trimmed()) : QString();
}

QList<TProces> ProcesyZUchwytem(const QString& proc, const QString& cel, int* nieprzeszukane) {
    QList<TProces> wynik;
    int bez = 0;
    for (const TProces& p : Procesy(proc)) {
        const QDir fd(QStringLiteral("%1/%2/fd").arg(proc).arg(p.pid));
        // A folder that cannot be read is counted apart rather than taken as holding nothing.
        if (!fd.isReadable()) {
            ++bez;
            continue;
        }
        // QDir::System is needed because Qt lists broken links, such as "socket:[inode]"
        // descriptors, only with that filter.
        for (const QString& wpis : fd.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (CelDowiazania(fd.filePath(wpis)) == cel) {
                wynik.append(p);
                // The process is added once, however many of its descriptors match.
                break;
            }
        }
    }
    if (nieprzeszukane) {
        *nieprzeszukane = bez;
    }
    return wynik;
}

QList<TGrupa> CzytajGrupy(const QString& plik) {
    QList<TGrupa> grupy;
    const auto tresc = CzytajMalyPlik(plik);
    if (!tresc) {
        return grupy;
    }
    for (const QByteArray& linia : tresc->split('\n')) {
        const QList<QByteArray> pola = linia.trimmed().split(':');
        // Lines with fewer than four fields, with an empty name or starting with '#' are skipped.
        // "dialout:x:20:u1,u2" gives dialout, gid 20, members u1 and u2.
        if (pola.size() < 4 || pola[0].isEmpty() || pola[0].startsWith('#')) {
            continue;
        }
        bool liczba = false;
        const unsigned gid = pola[2].toUInt(&liczba);
        if (!liczba) {
            continue;
        }
        TGrupa g{QString::fromUtf8(pola[0]), gid, {}};
        for (const QByteArray& c : pola[3].split(',')) {
            // Empty names are dropped, so "dialout:x:20:" gives no members.
            if (!c.isEmpty()) {
                g.czlonkowie.append(QString::fromUtf8(c));
            }
        }
        grupy.append(g);
    }
    return grupy;
}
