/*
 * Builds the support bundle zip and writes it to a file. ZrodlaPakietu gathers the folders and
 * runs the doctor. ZapiszPakietSerwisowy checks the target again, then adds the versions, the
 * doctor's JSON, the masked run logs, the last report and the copy names. The manifest comes last;
 * it lists every entry and each path left out. State-folder files are read only through
 * CzytajWlasny, so a link or a file owned by another user is noted as skipped, not read.
 */
#include "pakiet_serwisowy.h"

#include "archiwum_zip.h"
#include "dziennik_ramek.h"
#include "dziennik_staly.h"
#include "kopie_sieci.h"
#include "pliki.h"
#include "system_plikow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSysInfo>

namespace {

// A log of an older run, or one a user edited, may hold a record in the clear: each frame line is masked
// again.
QByteArray MaskujDziennik(const QByteArray& tresc) {
    QByteArray wynik;
    for (const QByteArray& linia : tresc.split('\n')) {
        // Fields 0 to 2 are kept as they stand, field 1 must be TX or RX, and from field 3 on the
        // frame is hex bytes separated by spaces.
        const QList<QByteArray> pola = linia.split(' ');
        if (pola.size() > 3 && (pola[1] == "TX" || pola[1] == "RX")) {
            const QByteArray hex = pola.mid(3).join(' ');
            // Masked digits become '0' so fromHex can parse them: "a* 12" gives bytes 0xa0 0x12,
            // which HexBezTajnych masks again.
            const QByteArray bajty = QByteArray::fromHex(QByteArray(hex).replace('*', '0'));
            wynik += pola.mid(0, 3).join(' ') + ' ' + TDziennikRamek::HexBezTajnych(bajty) + '\n';
        } else if (!linia.isEmpty()) {
            // Other non-empty lines are copied as they are; blank lines are dropped.
            wynik += linia + '\n';
        }
    }
    return wynik;
}

// The whole of a regular file of this user's own, opened without following a link; none with `powod` set.
std::optional<QByteArray> CzytajWlasny(const QString& sciezka, QString& powod) {
    const int fd = OtworzDoOdczytu(sciezka, powod);
    if (fd < 0) {
        return std::nullopt;
    }
    // Ownership is checked on the open descriptor, so the file checked is the very one read.
    if (!(powod = CzemuNieWlasny(fd)).isEmpty()) {
        ZamknijDeskryptor(fd);
        return std::nullopt;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ZamknijDeskryptor(fd);
        powod = f.errorString();
        return std::nullopt;
    }
    return f.readAll();
}

QByteArray Wersje(const TKorzenie& k) {
    QString dystrybucja = QStringLiteral("unknown");
    // The os-release under the etc root comes first, then /usr/lib/os-release outside any root.
    // value_or's argument is evaluated anyway, so the second file is read even when the first
    // exists.
    const QByteArray osRelease =
        CzytajMalyPlik(k.etc + QStringLiteral("/os-release"))
            .value_or(CzytajMalyPlik(QStringLiteral("/usr/lib/os-release")).value_or(QByteArray()));
    for (const QByteArray& linia : osRelease.split('\n')) {
        if (linia.startsWith("PRETTY_NAME=")) {
            // mid(12) skips the 12 characters of "PRETTY_NAME=", and the quotes are removed:
            // PRETTY_NAME="My OS 1" gives My OS 1. The last such line wins.
            dystrybucja = QString::fromUtf8(linia.mid(12)).remove(QLatin1Char('"'));
        }
    }
    return QStringLiteral("program: veltra-config-tool %1\nQt: %2 (built with %3)\nkernel: %4 %5\n"
                          "distribution: %6\n")
        .arg(QStringLiteral(VELTRA_WERSJA), QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR),
             QSysInfo::kernelType(), QSysInfo::kernelVersion(), dystrybucja)
        .toUtf8();
}

} // namespace

TZrodlaPakietu ZrodlaPakietu() {
    TZrodlaPakietu z;
    z.katalogStanu = KatalogStanu();
    z.katalogKopii = KatalogKopiiSieci();
    z.korzenie = KorzenieSystemu();
    // The doctor runs with the same roots stored here, so Wersje later reads the same etc.
    z.wyniki = Zbadaj(z.korzenie);
    return z;
}

bool MoznaZapisacPakiet(const QString& plik, QString& blad) {
    const QString folder = QFileInfo(plik).absolutePath();
    // A missing folder is refused, not created.
    if (!QFileInfo(folder).isDir()) {
        blad = QStringLiteral("%1: the folder %2 does not exist; it is not made").arg(plik, folder);
        return false;
    }
    QString przyczyna;
    if (!MoznaZastapic(plik, przyczyna)) {
        blad = przyczyna;
        return false;
    }
    return true;
}

bool ZapiszPakietSerwisowy(const QString& plik, const TZrodlaPakietu& zrodla, QString& blad) {
    // Checked again because the caller's earlier check and this write are separate calls.
    if (!MoznaZapisacPakiet(plik, blad)) {
        return false;
    }
    TArchiwumZip zip;
    zip.Dodaj(QStringLiteral("versions.txt"), Wersje(zrodla.korzenie));
    zip.Dodaj(QStringLiteral("doctor.json"), QJsonDocument(WynikiJson(zrodla.wyniki)).toJson());
    QStringList pominiete; // "path: why", for the manifest
    const QString stan =
        zrodla.katalogStanu.isEmpty() ? QString() : CzemuNieWlasnyKatalog(zrodla.katalogStanu);
    if (!stan.isEmpty()) {
        pominiete << QStringLiteral("%1: %2").arg(zrodla.katalogStanu, stan);
    } else if (!zrodla.katalogStanu.isEmpty()) {
        QString powod;
        for (const QString& log : ListaDziennikowStalych(zrodla.katalogStanu)) {
            // powod is reused: each failed read sets it before it goes into the manifest.
            if (const auto tresc = CzytajWlasny(log, powod)) {
                zip.Dodaj(QStringLiteral("frame-logs/") + QFileInfo(log).fileName(), MaskujDziennik(*tresc));
            } else {
                pominiete << QStringLiteral("%1: %2").arg(log, powod);
            }
        }
        const QString raport = PlikOstatniegoRaportu(zrodla.katalogStanu);
        if (const auto tresc = CzytajWlasny(raport, powod)) {
            zip.Dodaj(QStringLiteral("last-report.json"), *tresc);
        } else if (QFileInfo::exists(raport) || QFileInfo(raport).isSymLink()) {
            pominiete << QStringLiteral("%1: %2").arg(raport, powod);
        }
    }
    QByteArray kopie;
    const QString katalogKopii =
        zrodla.katalogKopii.isEmpty() ? QString() : CzemuNieWlasnyKatalog(zrodla.katalogKopii);
    if (!katalogKopii.isEmpty()) {
        pominiete << QStringLiteral("%1: %2").arg(zrodla.katalogKopii, katalogKopii);
    } else {
        for (const TKopiaSieci& k : ListaKopiiSieci(zrodla.katalogKopii)) {
            kopie += QFileInfo(k.sciezka).fileName().toUtf8() + '\n';
        }
    }
    // copies.txt is added even when it is empty.
    zip.Dodaj(QStringLiteral("copies.txt"), kopie);
    QByteArray manifest;
    for (const QString& nazwa : zip.Nazwy()) {
        manifest += nazwa.toUtf8() + '\n';
    }
    // The manifest lists itself by hand, because Nazwy() was read before it was added.
    manifest += "manifest.txt\n";
    for (const QString& p : pominiete) {
        manifest += "not included: " + p.toUtf8() + '\n';
    }
    zip.Dodaj(QStringLiteral("manifest.txt"), manifest);

    // QSaveFile leaves the old file at plik untouched unless commit succeeds, and the 0600
    // permissions are set before any content is written.
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || f.write(zip.Bajty()) < 0 ||
        !f.commit()) {
        blad = QStringLiteral("%1: %2").arg(plik, f.errorString());
        return false;
    }
    return true;
}
