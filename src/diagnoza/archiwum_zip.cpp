/*
 * Builds a zip in memory, with every entry stored uncompressed. Each Dodaj appends a local header
 * and the data to lokalne_, and a central-directory record to katalog_; one lambda writes the
 * fields the two records share. Bajty joins the two buffers and appends the end record. All
 * numbers are little-endian, and sizes, offsets and counts are cut to the field widths.
 */
#include "archiwum_zip.h"

#include <array>

namespace {

// Low byte first, as zip expects: 0x0403 becomes the bytes 03 04.
void Dopisz16(QByteArray& b, quint16 v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}

void Dopisz32(QByteArray& b, quint32 v) {
    Dopisz16(b, static_cast<quint16>(v & 0xFFFF));
    Dopisz16(b, static_cast<quint16>(v >> 16));
}

// Zip keeps local time in the DOS form, two seconds a step, from 1980.
quint16 CzasDos(const QDateTime& t) {
    const QTime c = t.time();
    // Worked value: 14:37:09 packs as (14<<11)|(37<<5)|(9/2) = 28672+1184+4 = 29860; an odd second
    // rounds down.
    return static_cast<quint16>((c.hour() << 11) | (c.minute() << 5) | (c.second() / 2));
}

quint16 DataDos(const QDateTime& t) {
    const QDate d = t.date();
    // Years before 1980 clamp to 0, the earliest year the DOS form holds.
    const int rok = qMax(d.year(), 1980) - 1980;
    return static_cast<quint16>((rok << 9) | (d.month() << 5) | d.day());
}

constexpr quint16 WERSJA_POTRZEBNA = 20;
// Bit 11: the names are UTF-8.
constexpr quint16 FLAGI = 0x0800;

} // namespace

quint32 LiczCRC32(const QByteArray& dane) {
    static const std::array<quint32, 256> tablica = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char z : dane) {
        crc = tablica[(crc ^ static_cast<quint8>(z)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void TArchiwumZip::Dodaj(const QString& nazwa, const QByteArray& dane, const QDateTime& czas) {
    const QByteArray n = nazwa.toUtf8();
    const quint32 crc = LiczCRC32(dane);
    // The local header starts at the current end of lokalne_, and the central record must point at
    // that spot.
    const quint32 przesuniecie = static_cast<quint32>(lokalne_.size());
    const auto wspolne = [&](QByteArray& b) {
        Dopisz16(b, FLAGI);
        // Method 0 (stored): the compressed and uncompressed sizes below are both the data's
        // length.
        Dopisz16(b, 0); // stored
        Dopisz16(b, CzasDos(czas));
        Dopisz16(b, DataDos(czas));
        Dopisz32(b, crc);
        Dopisz32(b, static_cast<quint32>(dane.size()));
        Dopisz32(b, static_cast<quint32>(dane.size()));
        Dopisz16(b, static_cast<quint16>(n.size()));
        Dopisz16(b, 0); // no extra field
    };
    Dopisz32(lokalne_, 0x04034b50);
    Dopisz16(lokalne_, WERSJA_POTRZEBNA);
    wspolne(lokalne_);
    lokalne_.append(n);
    lokalne_.append(dane);

    Dopisz32(katalog_, 0x02014b50);
    // The high byte 3 marks the system as Unix, so readers take the external attributes as a Unix
    // mode.
    Dopisz16(katalog_, 0x0300 | WERSJA_POTRZEBNA); // made on Unix, so the mode below counts
    Dopisz16(katalog_, WERSJA_POTRZEBNA);
    wspolne(katalog_);
    Dopisz16(katalog_, 0); // comment
    Dopisz16(katalog_, 0); // disk
    Dopisz16(katalog_, 0); // internal attributes
    // External attributes carry the Unix mode in their upper 16 bits: octal 0100600 is a regular
    // file, read and write for the owner only.
    Dopisz32(katalog_, 0100600u << 16);
    Dopisz32(katalog_, przesuniecie);
    katalog_.append(n);
    nazwy_.append(nazwa);
}

QByteArray TArchiwumZip::Bajty() const {
    // The directory follows the local entries directly, so its offset equals lokalne_'s length.
    QByteArray b = lokalne_ + katalog_;
    Dopisz32(b, 0x06054b50);
    Dopisz16(b, 0);
    Dopisz16(b, 0);
    // The entry count is written twice, once for this disk and once for the total, since the
    // archive is one disk.
    Dopisz16(b, static_cast<quint16>(nazwy_.size()));
    Dopisz16(b, static_cast<quint16>(nazwy_.size()));
    Dopisz32(b, static_cast<quint32>(katalog_.size()));
    Dopisz32(b, static_cast<quint32>(lokalne_.size()));
    Dopisz16(b, 0);
    return b;
}
