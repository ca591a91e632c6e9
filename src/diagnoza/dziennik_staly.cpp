/*
 * Keeps each run's frame log and the last report as files in a per-user state folder.
 * OtworzDziennikStaly makes the folder and deletes the oldest run logs, so that with the new one
 * at most LICZBA_BIEGOW remain. It then opens a file named by time and process id through
 * TDziennikRamek, capped at LIMIT_BIEGU. ListaDziennikowStalych finds run logs by their name
 * pattern. ZapiszOstatniRaport writes the report to a temporary file and renames it over the old
 * one.
 */
#include "dziennik_staly.h"

#include "dziennik_ramek.h"
#include "pliki.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QRegularExpression& NazwaBiegu() {
    // The pattern fits the names built in OtworzDziennikStaly: 8 date digits, 6 time digits, 3
    // millisecond digits, then the pid. The fixed-width stamp makes name order the order of runs.
    static const QRegularExpression wzor(QStringLiteral("^ramki-\\d{8}-\\d{6}-\\d{3}-\\d+\\.log$"));
    return wzor;
}

// The state folder itself is ours to make; the base folder above it is made as the base folder rules say.
bool UtworzKatalog(const QString& katalog, QString& blad) {
    // KatalogStanu returns empty when HOME is not absolute, so this names that as the reason.
    if (katalog.isEmpty()) {
        blad = QStringLiteral("no state folder: HOME is not an absolute path");
        return false;
    }
    const QString nadrzedny = QFileInfo(katalog).path();
    // Only the parent is made with mkpath; the state folder itself goes through the owner-checking
    // calls below.
    if (!QDir().mkpath(nadrzedny)) {
        blad = QStringLiteral("cannot make %1").arg(nadrzedny);
        return false;
    }
    return UtworzKatalogWlasciciela(katalog, blad) && UstawKatalogWlasny(katalog, blad);
}

} // namespace

QString KatalogStanu() {
    const QString stan = KatalogStanuUzytkownika();
    return stan.isEmpty() ? QString() : QDir::cleanPath(stan + QStringLiteral("/veltra-config-tool"));
}

QStringList ListaDziennikowStalych(const QString& katalog) {
    QStringList lista;
    const QDir d(katalog);
    for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        if (NazwaBiegu().match(f.fileName()).hasMatch()) {
            lista.append(f.filePath());
        }
    }
    return lista;
}

bool OtworzDziennikStaly(TDziennikRamek& dziennik, QString& blad, const QString& katalog) {
    if (!UtworzKatalog(katalog, blad)) {
        return false;
    }
    const QStringList biegi = ListaDziennikowStalych(katalog);
    // Example with LICZBA_BIEGOW = 5 and 7 old logs: i runs 0, 1, 2 while i + 4 < 7, so the 3
    // oldest go, 4 stay and the new one makes 5.
    for (qsizetype i = 0; i + LICZBA_BIEGOW - 1 < biegi.size(); ++i) {
        QFile::remove(biegi[i]);
    }
    const QString plik = QDir(katalog).filePath(
        QStringLiteral("ramki-%1-%2.log")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
            .arg(QCoreApplication::applicationPid()));
    return dziennik.OtworzStaly(plik, LIMIT_BIEGU, &blad);
}

QString PlikOstatniegoRaportu(const QString& katalog) {
    return katalog.isEmpty() ? QString() : QDir(katalog).filePath(QStringLiteral("ostatni-raport.json"));
}

bool ZapiszOstatniRaport(const QByteArray& json, QString& blad, const QString& katalog) {
    if (!UtworzKatalog(katalog, blad)) {
        return false;
    }
    const QString plik = PlikOstatniegoRaportu(katalog);
    const QString nowy = plik + QStringLiteral(".nowy");
    // A leftover temporary file from an earlier failed write is removed first.
    QFile::remove(nowy);
    const int fd = OtworzPlikWlasny(nowy, blad);
    if (fd < 0) {
        return false;
    }
    QFile f;
    const bool zapisany =
        f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) && f.write(json) == json.size();
    f.close();
    // ::rename replaces the report in one step, so a reader sees the whole old report or the whole
    // new one, never a half-written file.
    if (!zapisany || !MoznaZastapic(plik, blad) ||
        ::rename(QFile::encodeName(nowy).constData(), QFile::encodeName(plik).constData()) != 0) {
        // A more specific reason already set by MoznaZastapic is kept.
        if (blad.isEmpty()) {
            blad = QStringLiteral("cannot write %1").arg(plik);
        }
        QFile::remove(nowy);
        return false;
    }
    return true;
}
