#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A zip archive built in memory, every entry stored as it is: the bundle is small and text, and a stored
// entry needs no compressor that could differ between systems.
class TArchiwumZip {
  public:
    // Adds `dane` as `nazwa` (folders with '/'), dated `czas`.
    void Dodaj(const QString& nazwa, const QByteArray& dane,
               const QDateTime& czas = QDateTime::currentDateTime());
    // The names added so far, in order.
    QStringList Nazwy() const { return nazwy_; }
    // The whole archive: local entries, the central directory and its end record.
    QByteArray Bajty() const;

  private:
    QByteArray lokalne_;
    QByteArray katalog_;
    QStringList nazwy_;
};

// CRC-32 as zip uses it (reflected, polynomial 0xEDB88320).
quint32 LiczCRC32(const QByteArray& dane);
