#include "plik_prywatny.h"

#include "pliki.h"
#include "system.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

bool UtworzKatalogPrywatny(const QString& katalog, QString& blad) {
    const QString bezwzgledny = QDir::cleanPath(QDir(katalog).absolutePath());
    QString sciezka;
    for (const QString& czesc : bezwzgledny.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A Windows path begins with its drive ("C:"), which takes no slash before it.
        sciezka += (sciezka.isEmpty() && !bezwzgledny.startsWith(QLatin1Char('/')))
                       ? czesc
                       : QString(QLatin1Char('/') + czesc);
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

bool ZapiszPlikPrywatny(const QString& sciezka, const QByteArray& dane, QString& blad) {
    const QString katalog = QFileInfo(sciezka).absolutePath();
    if (!MoznaZastapic(sciezka, blad) || !UtworzKatalogPrywatny(katalog, blad)) {
        return false;
    }
    QTemporaryFile plik(katalog + QStringLiteral("/.zapis-XXXXXX"));
    if (!plik.open() || plik.write(dane) != dane.size() || !plik.flush() || !ZapiszNaDysk(plik.handle())) {
        blad = QStringLiteral("cannot write in %1: %2").arg(katalog, plik.errorString());
        return false;
    }
    plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::error_code e;
    std::filesystem::rename(plik.fileName().toStdString(), sciezka.toStdString(), e);
    if (e) {
        blad = QStringLiteral("cannot write %1: %2").arg(sciezka, QString::fromStdString(e.message()));
        return false;
    }
    plik.setAutoRemove(false);
    return true;
}
