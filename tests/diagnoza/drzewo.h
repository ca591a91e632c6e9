#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Writes `tresc` to `sciezka` below `korzen`, making the folders on the way.
inline void Plik(const QString& korzen, const QString& sciezka, const QByteArray& tresc = {}) {
    const QString pelna = korzen + QLatin1Char('/') + sciezka;
    QVERIFY(QDir().mkpath(QFileInfo(pelna).path()));
    QFile f(pelna);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(pelna));
    f.write(tresc);
}

inline void Katalog(const QString& korzen, const QString& sciezka) {
    QVERIFY(QDir().mkpath(korzen + QLatin1Char('/') + sciezka));
}
