#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <mutex>

// The support log: one line per frame that crossed the link, appended to a file the operator names:
// time, direction, where, bytes in hex. A warning line (time, WARN, text) notes what the link accepted
// from the hub although it was not what it asked for, and a hub found again at another address.
// The network record's passwords and PIN are written as "**" for each of their bytes, whichever way the
// record went and whether over the serial line or inside a datagram, and so is the CRC of such a frame (it
// would confirm a guessed PIN), unless the operator asks to keep them; the program's own kept log never
// holds them.
class TDziennikRamek {
  public:
    enum class TKierunek { Wyslana, Odebrana };

    // Opens `sciezka` for appending (a new file only its owner may read). Returns false with `blad` set.
    bool Otworz(const QString& sciezka, QString* blad = nullptr);

    // A second file that the program keeps on its own (see dziennik_staly.h): secrets stay masked there
    // whatever ZachowajTajne says, and it takes no more than `limit` bytes. Returns false with `blad` set.
    bool OtworzStaly(const QString& sciezka, qint64 limit, QString* blad = nullptr);

    // With true, the operator's file holds the record's secret fields as they were sent (--log-secrets).
    void ZachowajTajne(bool zachowaj) { zachowajTajne_ = zachowaj; }

    // `miejsce`: the serial device, or the IPv4 address the datagram went to or came from.
    void Dopisz(TKierunek kierunek, const QString& miejsce, const QByteArray& bajty);

    void DopiszUwage(const QString& tekst);

    // One line as Dopisz writes it, at `czas` (ISO 8601 with milliseconds and offset).
    static QByteArray Linia(const QString& czas, TKierunek kierunek, const QString& miejsce,
                            const QByteArray& bajty, bool zachowajTajne = false);
    // The bytes in hex as a line carries them, each byte of a secret field of the record, and the CRC of
    // its frame, as "**".
    static QByteArray HexBezTajnych(const QByteArray& bajty);
    // One line as DopiszUwage writes it.
    static QByteArray LiniaUwagi(const QString& czas, const QString& tekst);

  private:
    static QString CzasLinii();
    void Zapisz(const QByteArray& linia, const QByteArray& liniaJawna);

    // The link thread and a discovery may write at once.
    std::mutex mutex_;
    QFile plik_;
    QFile staly_;
    qint64 limitStalego_ = 0;
    qint64 zapisaneStalego_ = 0;
    std::atomic<bool> zachowajTajne_{false};
};
