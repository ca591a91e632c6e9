#include "dziennik_ramek.h"

#include "dekodery.h"
#include "pliki.h"
#include "ramka.h"
#include "rekordy.h"

#include <QDateTime>

#include <algorithm>
#include <cstddef>

namespace {

// Registers of the service function that read and write the network record; the hub's reply to either
// carries the whole record.
constexpr uint8_t REJESTR_ODCZYT_SIECI = 0x02;
constexpr uint8_t REJESTR_ZAPIS_SIECI = 0x03;

struct TPoleTajne {
    int poczatek;
    int dlugosc;
};

constexpr TPoleTajne POLA_TAJNE[] = {
    {offsetof(eth_config_t, ftp_pass), sizeof(eth_config_t::ftp_pass)},
    {offsetof(eth_config_t, senkavir_pin), sizeof(eth_config_t::senkavir_pin)},
    {offsetof(eth_config_t, ftp_dovrask_pass), sizeof(eth_config_t::ftp_dovrask_pass)},
    {offsetof(eth_config_t, wifi_pass), sizeof(eth_config_t::wifi_pass)},
};

// Whether a frame of the network record starts at `poz`: by function and register, so that a short, cut or
// wrongly sized frame is masked as well, or by the record's length, since the link takes a reply with a
// header other than its request's.
bool RamkaRekordu(const QByteArray& bajty, int poz) {
    if (bajty.size() <= poz + DLUGOSC_NAGLOWKA) {
        return false;
    }
    const uint8_t rejestr = Bajt(bajty, poz + 2);
    return (Bajt(bajty, poz + 1) == FUNKCJA_SERWIS &&
            (rejestr == REJESTR_ODCZYT_SIECI || rejestr == REJESTR_ZAPIS_SIECI)) ||
           SlowoBE(bajty, poz + 3) == DLUGOSC_ODP_ETH;
}

bool NaglowekZapisu(const QByteArray& bajty, int poz) {
    const uint8_t funkcja = Bajt(bajty, poz + 1);
    const uint8_t rejestr = Bajt(bajty, poz + 2);
    return funkcja == FUNKCJA_ZAPIS ||
           (funkcja == FUNKCJA_SERWIS && (rejestr == REJESTR_ZAPIS_SIECI || rejestr == REJESTR_RESTART));
}

} // namespace

bool TDziennikRamek::Otworz(const QString& sciezka, QString* blad) {
    std::lock_guard blokada(mutex_);
    plik_.close();
    // Frames of the network record carry its passwords: the log is the user's own file and no one else's.
    QString przyczyna;
    const int fd = OtworzPlikWlasny(sciezka, przyczyna);
    if (fd < 0 || !plik_.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                              QFileDevice::AutoCloseHandle)) {
        if (blad) {
            *blad = fd < 0 ? przyczyna : plik_.errorString();
        }
        return false;
    }
    return true;
}

bool TDziennikRamek::OtworzStaly(const QString& sciezka, qint64 limit, QString* blad) {
    std::lock_guard blokada(mutex_);
    staly_.close();
    QString przyczyna;
    const int fd = OtworzPlikWlasny(sciezka, przyczyna);
    if (fd < 0 || !staly_.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                               QFileDevice::AutoCloseHandle)) {
        if (blad) {
            *blad = fd < 0 ? przyczyna : staly_.errorString();
        }
        return false;
    }
    limitStalego_ = limit;
    zapisaneStalego_ = 0;
    odczytyPelne_ = false;
    return true;
}

bool TDziennikRamek::RamkaZapisu(const QByteArray& bajty) {
    // A frame's length field counts the whole frame: it tells a serial frame from one behind a datagram's
    // 4-byte serial number.
    for (const int ramka : {0, 4}) {
        if (bajty.size() >= ramka + DLUGOSC_MIN_RAMKI && SlowoBE(bajty, ramka + 3) == bajty.size() - ramka &&
            NaglowekZapisu(bajty, ramka)) {
            return true;
        }
    }
    return false;
}

QByteArray TDziennikRamek::HexBezTajnych(const QByteArray& bajty) {
    QByteArray hex = bajty.toHex(' ');
    // A serial frame starts at 0; a datagram carries its frame behind the 4-byte serial number.
    for (const int ramka : {0, 4}) {
        if (!RamkaRekordu(bajty, ramka)) {
            continue;
        }
        const auto maskuj = [&](int i) {
            hex[3 * i] = '*';
            hex[3 * i + 1] = '*';
        };
        for (const TPoleTajne& pole : POLA_TAJNE) {
            const int od = ramka + DLUGOSC_NAGLOWKA + pole.poczatek;
            for (int i = od; i < od + pole.dlugosc && i < bajty.size(); ++i) {
                maskuj(i);
            }
        }
        // The CRC is a sum of every byte, the secret ones too: beside a short PIN and empty passwords it
        // would confirm the one PIN out of 65,536 that gives it. It goes wherever it may be: where the
        // length field puts it and, on the serial line, where the frame that was read ends.
        const int dlugosc = SlowoBE(bajty, ramka + 3);
        const int koniec = ramka == 0 ? static_cast<int>(bajty.size()) : ramka + dlugosc;
        for (const int crc : {ramka + dlugosc - 2, koniec - 2}) {
            for (int i = std::max(crc, ramka + DLUGOSC_NAGLOWKA); i < crc + 2 && i < bajty.size(); ++i) {
                maskuj(i);
            }
        }
    }
    return hex;
}

QByteArray TDziennikRamek::Linia(const QString& czas, TKierunek kierunek, const QString& miejsce,
                                 const QByteArray& bajty, bool zachowajTajne) {
    return czas.toUtf8() + (kierunek == TKierunek::Wyslana ? " TX " : " RX ") + miejsce.toUtf8() + ' ' +
           (zachowajTajne ? bajty.toHex(' ') : HexBezTajnych(bajty)) + '\n';
}

QByteArray TDziennikRamek::LiniaUwagi(const QString& czas, const QString& tekst) {
    return czas.toUtf8() + " WARN " + tekst.toUtf8() + '\n';
}

QString TDziennikRamek::CzasLinii() {
    const QDateTime teraz = QDateTime::currentDateTime();
    return teraz.toOffsetFromUtc(teraz.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

void TDziennikRamek::Dopisz(TKierunek kierunek, const QString& miejsce, const QByteArray& bajty) {
    const QString czas = CzasLinii();
    const QByteArray linia = Linia(czas, kierunek, miejsce, bajty);
    const QByteArray jawna = zachowajTajne_ ? Linia(czas, kierunek, miejsce, bajty, true) : linia;
    const bool zapis = RamkaZapisu(bajty);
    std::lock_guard blokada(mutex_);
    if (plik_.isOpen()) {
        plik_.write(jawna);
        plik_.flush();
    }
    if (!zapis && streszczenie_ && streszczenie_->watek == std::this_thread::get_id()) {
        ++(kierunek == TKierunek::Wyslana ? streszczenie_->wyslane : streszczenie_->odebrane);
        streszczenie_->miejsce = miejsce;
        return;
    }
    ZapiszStaly(linia, zapis);
}

void TDziennikRamek::DopiszUwage(const QString& tekst) {
    const QByteArray linia = LiniaUwagi(CzasLinii(), tekst);
    std::lock_guard blokada(mutex_);
    if (plik_.isOpen()) {
        plik_.write(linia);
        plik_.flush();
    }
    ZapiszStaly(linia, false);
}

bool TDziennikRamek::RozpocznijStreszczenie() {
    std::lock_guard blokada(mutex_);
    if (streszczenie_) {
        return false;
    }
    streszczenie_ = TStreszczenie{std::this_thread::get_id(), {}, 0, 0};
    return true;
}

void TDziennikRamek::ZakonczStreszczenie(const QString& co) {
    std::lock_guard blokada(mutex_);
    if (!streszczenie_ || streszczenie_->watek != std::this_thread::get_id()) {
        return;
    }
    const TStreszczenie s = *streszczenie_;
    streszczenie_.reset();
    const QString miejsce = s.miejsce.isEmpty() ? QStringLiteral("-") : s.miejsce;
    ZapiszStaly(CzasLinii().toUtf8() + " SUM " + miejsce.toUtf8() + ' ' + co.toUtf8() + ": " +
                    QByteArray::number(s.wyslane) + " frames sent, " + QByteArray::number(s.odebrane) +
                    " received\n",
                false);
}

void TDziennikRamek::ZapiszStaly(const QByteArray& linia, bool zapis) {
    if (!staly_.isOpen()) {
        return;
    }
    // Reads fill all but the last quarter; the rest is the writes' own.
    const qint64 limitOdczytow = limitStalego_ - limitStalego_ / 4;
    if (!zapis) {
        if (odczytyPelne_) {
            return;
        }
        if (zapisaneStalego_ + linia.size() > limitOdczytow) {
            odczytyPelne_ = true;
            const QByteArray uwaga = LiniaUwagi(
                CzasLinii(),
                QStringLiteral("kept log full of reads; later reads are not kept, writes still are"));
            staly_.write(uwaga);
            staly_.flush();
            zapisaneStalego_ += uwaga.size();
            return;
        }
    } else if (zapisaneStalego_ + linia.size() > limitStalego_) {
        // A long session keeps its beginning, and one line more that says so.
        staly_.write(LiniaUwagi(CzasLinii(), QStringLiteral("kept log full; later frames are not kept")));
        staly_.close();
        return;
    }
    staly_.write(linia);
    staly_.flush();
    zapisaneStalego_ += linia.size();
}
