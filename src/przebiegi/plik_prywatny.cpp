/*
 * Writes files readable by their owner only. UtworzKatalogPrywatny walks a path one level at a
 * time and makes each missing folder with owner-only rights. ZapiszPlikPrywatny checks the target
 * with MoznaZastapic, makes those folders, fills a temporary file in the target's own folder and
 * renames it into place. PrzyczynaBrakuZapisu tries a throwaway file in a folder to put the
 * system's words to a failure that gave none.
 */
#include "plik_prywatny.h"

#include "pliki.h"
#include "system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace {

QString Albo(const QString& tekst, const QString& inny) {
    return tekst.isEmpty() ? inny : tekst;
}

} // namespace

bool UtworzKatalogPrywatny(const QString& katalog, QString& blad) {
    // cleanPath removes "." and ".." parts, so the walk below only ever sees real levels: "a/../b"
    // under the current folder becomes that folder plus "/b".
    const QString bezwzgledny = QDir::cleanPath(QDir(katalog).absolutePath());
    QString sciezka;
    for (const QString& czesc : bezwzgledny.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A Windows path begins with its drive ("C:"), which takes no slash before it.
        sciezka += (sciezka.isEmpty() && !bezwzgledny.startsWith(QLatin1Char('/')))
                       ? czesc
                       : QString(QLatin1Char('/') + czesc);
        // A folder that already exists keeps its own rights; only folders this call makes get
        // 0700. A level that exists as a file fails at mkdir and ends the walk with `blad` naming
        // it.
        if (QFileInfo(sciezka).isDir()) {
            continue;
        }
        if (!QDir().mkdir(sciezka,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            blad = QStringLiteral("cannot create the folder %1").arg(sciezka);
            return false;
        }
    }
    return true;
}

bool ZapiszPlikPrywatny(const QString& sciezka, const QByteArray& dane, QString& blad, bool zastap) {
    const QString katalog = QFileInfo(sciezka).absolutePath();
    // The target is checked before any folder is made, so a refused target leaves no new folders
    // behind.
    if (!MoznaZastapic(sciezka, blad) || !UtworzKatalogPrywatny(katalog, blad)) {
        return false;
    }
    // The temporary file sits in the target's folder so the rename stays within one file system.
    // Until autoremove is turned off, the QTemporaryFile deletes it on every failing return.
    QTemporaryFile plik(katalog + QStringLiteral("/.zapis-XXXXXX"));
    if (!plik.open()) {
        blad = QStringLiteral("cannot write in %1: %2").arg(katalog, plik.errorString());
        return false;
    }
    QString przyczyna;
    if (!ZapiszCalyNaDysk(plik.handle(), dane, przyczyna)) {
        blad = QStringLiteral("cannot write in %1: %2").arg(katalog, przyczyna);
        return false;
    }
    // The rights are narrowed before the rename, so the file never appears under its final name
    // readable by others.
    plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!zastap) {
        // QFile::rename never replaces: a file made since the caller looked stays as it is.
        if (!QFile::rename(plik.fileName(), sciezka)) {
            // A dangling link is not reported by exists() but is by isSymLink(), so it also counts
            // as a file already there. Any other refusal is explained by a probe write in the
            // folder, and the generic text is used only when the probe succeeds.
            blad = QFileInfo(sciezka).exists() || QFileInfo(sciezka).isSymLink()
                       ? QStringLiteral("%1 already exists; it was left as it is").arg(sciezka)
                       : QStringLiteral("cannot write %1: %2")
                             .arg(sciezka, Albo(PrzyczynaBrakuZapisu(katalog),
                                                QStringLiteral("the system refused to rename the file")));
            return false;
        }
        plik.setAutoRemove(false);
        return true;
    }
    std::error_code e;
    // Unlike QFile::rename, std::filesystem::rename replaces a file that already has the name,
    // which is what `zastap` asks for.
    std::filesystem::rename(plik.fileName().toStdString(), sciezka.toStdString(), e);
    if (e) {
        blad = QStringLiteral("cannot write %1: %2").arg(sciezka, QString::fromStdString(e.message()));
        return false;
    }
    plik.setAutoRemove(false);
    return true;
}

QString PrzyczynaBrakuZapisu(const QString& katalog, qsizetype rozmiar) {
    QTemporaryFile proba(katalog + QStringLiteral("/.proba-XXXXXX"));
    if (!proba.open()) {
        return proba.errorString();
    }
    QString przyczyna;
    // At least one byte is written, so even a size of 0 tests filling the file and not just making
    // it. The probe file is removed when `proba` goes out of scope.
    ZapiszCalyNaDysk(proba.handle(), QByteArray(qMax<qsizetype>(rozmiar, 1), '\0'), przyczyna);
    return przyczyna;
}
