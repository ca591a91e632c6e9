#include "nazwy_czujnikow.h"

#include "plik_prywatny.h"
#include "pliki.h"
#include "tekst_wpisany.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

namespace {

// How long a save waits for another program's save of the same hub to end.
constexpr int CZEKANIE_NA_BLOKADE_MS = 3000;

// Far more than 65534 names of full length: a larger file is not ours, and is not read into memory.
constexpr qint64 MAKS_ROZMIAR_PLIKU = 32 * 1024 * 1024;

bool JestNumeremCzujnika(int64_t nr) {
    return nr >= 1 && nr <= 0xFFFE;
}

// The names in `dane`; false with `blad` set when it is not the names' file of hub `hub`.
bool CzytajJson(const QByteArray& dane, uint32_t hub, QHash<int32_t, QString>& nazwy, QString& blad) {
    QJsonParseError blad_json{};
    const QJsonDocument dok = QJsonDocument::fromJson(dane, &blad_json);
    if (blad_json.error != QJsonParseError::NoError || !dok.isObject()) {
        blad = QStringLiteral("it is not a JSON object");
        return false;
    }
    const QJsonObject o = dok.object();
    if (o.value(QStringLiteral("hub")).toDouble(-1) != double(hub)) {
        blad = QStringLiteral("it is not the file of hub %1").arg(hub);
        return false;
    }
    if (!o.value(QStringLiteral("names")).isObject()) {
        blad = QStringLiteral("it holds no \"names\" object");
        return false;
    }
    const QJsonObject lista = o.value(QStringLiteral("names")).toObject();
    for (auto i = lista.begin(); i != lista.end(); ++i) {
        bool ok = false;
        const qlonglong nr = i.key().toLongLong(&ok);
        const QString tekst = i.value().toString();
        if (!ok || QString::number(nr) != i.key() || !JestNumeremCzujnika(nr) || !i.value().isString() ||
            tekst != NazwaCzujnikaDoZapisu(tekst) || tekst.isEmpty() || tekst.size() > MAKS_DLUGOSC_NAZWY) {
            blad = QStringLiteral("the entry \"%1\" is not a sensor's name").arg(i.key());
            return false;
        }
        nazwy.insert(int32_t(nr), tekst);
    }
    return true;
}

QByteArray DoJson(uint32_t hub, const QHash<int32_t, QString>& nazwy) {
    QJsonObject lista;
    for (auto i = nazwy.begin(); i != nazwy.end(); ++i) {
        lista.insert(QString::number(i.key()), i.value());
    }
    return QJsonDocument(QJsonObject{{"hub", double(hub)}, {"names", lista}}).toJson(QJsonDocument::Indented);
}

enum class TStanPliku { Brak, Odczytany, Obcy };

// Reads the file of hub `hub`; Obcy with `blad` set for anything that is not such a file.
TStanPliku Czytaj(const QString& plik, uint32_t hub, QHash<int32_t, QString>& nazwy, QString& blad) {
    const QFileInfo wpis(plik);
    if (!wpis.exists() && !wpis.isSymLink()) {
        return TStanPliku::Brak;
    }
    // A FIFO or a device under the name would block the read or feed it endlessly.
    const int fd = OtworzDoOdczytu(plik, blad);
    if (fd < 0) {
        return TStanPliku::Obcy;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        blad = QStringLiteral("cannot open %1: %2").arg(plik, f.errorString());
        return TStanPliku::Obcy;
    }
    const QByteArray dane = f.read(MAKS_ROZMIAR_PLIKU + 1);
    QString powod;
    if (dane.size() > MAKS_ROZMIAR_PLIKU) {
        powod = QStringLiteral("it is too large");
    } else if (CzytajJson(dane, hub, nazwy, powod)) {
        return TStanPliku::Odczytany;
    }
    nazwy.clear();
    blad = QStringLiteral("%1 cannot be read as sensor names: %2").arg(plik, powod);
    return TStanPliku::Obcy;
}

// Renames a file that is not names aside, under a name no earlier one has; the path, empty with `blad` set.
QString Odloz(const QString& plik, QString& blad) {
    if (!MoznaZastapic(plik, blad)) {
        return {};
    }
    const QString podstawa = plik + QStringLiteral(".uszkodzony-") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int i = 0; i < 100; ++i) {
        const QString cel = podstawa + (i == 0 ? QString() : QStringLiteral("-%1").arg(i));
        if (!QFileInfo(cel).exists() && !QFileInfo(cel).isSymLink() && QFile::rename(plik, cel)) {
            return cel;
        }
    }
    blad = QStringLiteral("cannot keep %1 aside").arg(plik);
    return {};
}

} // namespace

QString KatalogNazwCzujnikow() {
    const QString dane = KatalogDanychUzytkownika();
    return dane.isEmpty() ? QString() : dane + QStringLiteral("/veltra-config-tool/nazwy");
}

QString PlikNazwCzujnikow(uint32_t hub, const QString& katalog) {
    return katalog + QLatin1Char('/') + QString::number(hub) + QStringLiteral(".json");
}

QString NazwaCzujnikaDoZapisu(const QString& tekst) {
    return OczyscTekstWpisany(tekst);
}

QHash<int32_t, QString> CzytajNazwyCzujnikow(uint32_t hub, QString& blad, const QString& katalog) {
    QHash<int32_t, QString> nazwy;
    if (katalog.isEmpty()) {
        return nazwy;
    }
    Czytaj(PlikNazwCzujnikow(hub, katalog), hub, nazwy, blad);
    return nazwy;
}

TZapisNazwy ZapiszNazweCzujnika(uint32_t hub, int32_t czujnik, const QString& tekst, const QString& katalog) {
    TZapisNazwy w;
    const QString nazwa = NazwaCzujnikaDoZapisu(tekst);
    if (!JestNumeremCzujnika(czujnik)) {
        w.blad = QStringLiteral("%1 is no sensor serial number (1 to 65534)").arg(czujnik);
        return w;
    }
    if (nazwa.size() > MAKS_DLUGOSC_NAZWY) {
        w.blad = QStringLiteral("a name has at most %1 characters").arg(MAKS_DLUGOSC_NAZWY);
        return w;
    }
    if (katalog.isEmpty()) {
        w.blad =
            QStringLiteral("no folder for the names: neither HOME nor XDG_DATA_HOME is set to an absolute "
                           "path; set HOME and try again");
        return w;
    }
    const QFileInfo wpis(katalog);
    if (!wpis.exists() && !wpis.isSymLink() && !UtworzKatalogPrywatny(katalog, w.blad)) {
        return w;
    }
    if (!UstawKatalogWlasny(katalog, w.blad)) {
        return w;
    }
    const QString plik = PlikNazwCzujnikow(hub, katalog);
    // The wizard and the CLI may save names of one hub at once: each reads, changes one name and writes the
    // whole file, so without this one of the two names would be lost.
    QLockFile blokada(plik + QStringLiteral(".lock"));
    if (!blokada.tryLock(CZEKANIE_NA_BLOKADE_MS)) {
        if (blokada.error() == QLockFile::LockFailedError) {
            w.blad = QStringLiteral("another program is saving the names of hub %1 (%2 is held); try again")
                         .arg(hub)
                         .arg(plik + QStringLiteral(".lock"));
            return w;
        }
        // The lock file could not be made at all: a full disk or a read-only folder, which waiting will not
        // mend. QLockFile does not say which, so a small file made the same way tells.
        const QString przyczyna = PrzyczynaBrakuZapisu(katalog);
        w.blad = QStringLiteral("cannot make the lock file %1: %2")
                     .arg(plik + QStringLiteral(".lock"),
                          przyczyna.isEmpty() ? QStringLiteral("the system refused it") : przyczyna);
        return w;
    }
    QString bladOdczytu;
    QHash<int32_t, QString> nazwy;
    if (Czytaj(plik, hub, nazwy, bladOdczytu) == TStanPliku::Obcy) {
        // The installer's names in it may still be read by hand: it is kept, never written over.
        w.odlozony = Odloz(plik, w.blad);
        if (w.odlozony.isEmpty()) {
            w.blad = bladOdczytu + QStringLiteral("; ") + w.blad;
            return w;
        }
    }
    w.nazwy = nazwy;
    if (nazwa.isEmpty()) {
        nazwy.remove(czujnik);
    } else {
        nazwy.insert(czujnik, nazwa);
    }
    if (!ZapiszPlikPrywatny(plik, DoJson(hub, nazwy), w.blad)) {
        return w;
    }
    ZapiszKatalogNaDysk(katalog);
    w.nazwy = nazwy;
    w.udany = true;
    return w;
}
