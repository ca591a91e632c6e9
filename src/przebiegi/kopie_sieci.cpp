/*
 * Saves the hub's network record as its raw bytes in a file named after the serial number and the
 * time, lists such files oldest first, and reads one back. ZapiszKopieSieci builds the names that
 * OpisKopiiSieci parses, and ListaKopiiSieci keeps only the files that parse, so the name format
 * must stay the same on both sides. A save goes to a temporary file that is flushed and synced,
 * then renamed to the first free name.
 */
#include "kopie_sieci.h"

#include "plik_prywatny.h"
#include "pliki.h"
#include "system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>

namespace {

// ZapiszKopieSieci names files with this format and OpisKopiiSieci parses them with it; the
// regular expression's \d{8}-\d{6} must match it.
const QString FORMAT_CZASU = QStringLiteral("yyyyMMdd-HHmmss");

} // namespace

// Empty when there is no user data folder: ZapiszKopieSieci then refuses to save, and
// ListaKopiiSieci returns no copies.
QString KatalogKopiiSieci() {
    const QString dane = KatalogDanychUzytkownika();
    return dane.isEmpty() ? QString() : dane + QStringLiteral("/veltra-config-tool/kopie");
}

QString ZapiszKopieSieci(const eth_config_t& rekord, uint32_t numer, const QDateTime& czas, QString& blad,
                         const QString& katalog) {
    if (katalog.isEmpty()) {
        blad =
            QStringLiteral("no folder for the copies: neither HOME nor XDG_DATA_HOME is set to an absolute "
                           "path; set HOME and try again");
        return {};
    }
    // A dangling link is no folder to make: it is refused below like any other link.
    const QFileInfo wpis(katalog);
    // A folder is made only when nothing is at the path; an existing one is still passed to
    // UstawKatalogWlasny on the next line.
    if (!wpis.exists() && !wpis.isSymLink() && !UtworzKatalogPrywatny(katalog, blad)) {
        return {};
    }
    if (!UstawKatalogWlasny(katalog, blad)) {
        return {};
    }
    // Written whole under a temporary name, then given its own: a copy is either all there or absent.
    QTemporaryFile plik(katalog + QStringLiteral("/.kopia-XXXXXX"));
    // The copy is the struct's in-memory bytes, sizeof rekord of them, so it reads back only into
    // the same eth_config_t layout.
    const QByteArray bajty(reinterpret_cast<const char*>(&rekord), sizeof rekord);
    // On any failure here autoRemove is still on, so the temporary file is deleted when plik goes
    // out of scope.
    if (!plik.open() || plik.write(bajty) != bajty.size() || !plik.flush() || !ZapiszNaDysk(plik.handle())) {
        blad = QStringLiteral("cannot write in %1: %2").arg(katalog, plik.errorString());
        return {};
    }
    plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString podstawa =
        katalog + QLatin1Char('/') + QString::number(numer) + QLatin1Char('-') + czas.toString(FORMAT_CZASU);
    // Two writes within one second keep both copies: the first holds the older record.
    for (int i = 0; i < 100; ++i) {
        const QString nazwa = podstawa + (i == 0 ? QString() : QStringLiteral("-%1").arg(i)) + ".bin";
        if (!QFileInfo::exists(nazwa) && plik.rename(nazwa)) {
            // Without this, the QTemporaryFile destructor would delete the file under its new
            // name.
            plik.setAutoRemove(false);
            // The new name is an entry of the folder: without this a power cut could lose the copy.
            if (!ZapiszKatalogNaDysk(katalog)) {
                blad = QStringLiteral("cannot sync the folder %1 after saving %2; check the disk")
                           .arg(katalog, nazwa);
                return {};
            }
            return nazwa;
        }
    }
    // Reached only when all 100 names were taken or every rename failed; the temporary file is
    // then removed.
    blad = QStringLiteral("cannot name the copy %1.bin").arg(podstawa);
    return {};
}

std::optional<TKopiaSieci> OpisKopiiSieci(const QString& sciezka) {
    // Up to ten digits can exceed 32 bits, so the serial is range-checked below; the optional -n
    // group is the sequence suffix added within one second.
    static const QRegularExpression wzor(QStringLiteral("^(\\d{1,10})-(\\d{8}-\\d{6})(-\\d+)?\\.bin$"));
    const auto m = wzor.match(QFileInfo(sciezka).fileName());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong numer = m.captured(1).toULongLong(&ok);
    const QDateTime czas = QDateTime::fromString(m.captured(2), FORMAT_CZASU);
    // For example, 4294967296 has ten digits but is above 0xFFFFFFFF, and a stamp with month 13
    // gives an invalid QDateTime; both names are rejected.
    if (!ok || numer > 0xFFFFFFFFull || !czas.isValid()) {
        return std::nullopt;
    }
    // A suffix "-2" gives "2" after mid(1), so kolejna is 2; with no suffix the capture is empty
    // and toInt gives 0.
    return TKopiaSieci{sciezka, static_cast<uint32_t>(numer), czas, m.captured(3).mid(1).toInt()};
}

QList<TKopiaSieci> ListaKopiiSieci(const QString& katalog) {
    QList<TKopiaSieci> kopie;
    if (katalog.isEmpty()) {
        return kopie;
    }
    for (const QFileInfo& f :
         QDir(katalog).entryInfoList({QStringLiteral("*.bin")}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        if (auto k = OpisKopiiSieci(f.absoluteFilePath())) {
            kopie.append(*k);
        }
    }
    // Sorted by the time in the name, not the file's modification time. The stable sort keeps name
    // order for copies of different hubs made in the same second with the same kolejna.
    std::stable_sort(kopie.begin(), kopie.end(), [](const TKopiaSieci& a, const TKopiaSieci& b) {
        return a.czas != b.czas ? a.czas < b.czas : a.kolejna < b.kolejna;
    });
    return kopie;
}

bool CzytajKopieSieci(const QString& sciezka, eth_config_t& rekord, QString& blad) {
    // A FIFO or a device named like a copy would block the read or feed it endlessly.
    const int fd = OtworzDoOdczytu(sciezka, blad);
    if (fd < 0) {
        return false;
    }
    QFile plik;
    if (!plik.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        blad = QStringLiteral("cannot open %1: %2").arg(sciezka, plik.errorString());
        return false;
    }
    // Reading one byte more than a record means a longer file gives sizeof rekord + 1 bytes and is
    // refused, like a shorter one.
    const QByteArray bajty = plik.read(sizeof rekord + 1);
    if (bajty.size() != int(sizeof rekord)) {
        // The message gives the file's whole size, which can differ from the number of bytes read.
        blad = QStringLiteral("%1 holds %2 bytes, not the %3 of a network record")
                   .arg(sciezka)
                   .arg(plik.size())
                   .arg(sizeof rekord);
        return false;
    }
    std::memcpy(&rekord, bajty.constData(), sizeof rekord);
    return true;
}
