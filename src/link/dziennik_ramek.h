#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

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
    // whatever ZachowajTajne says, and it takes no more than `limit` bytes, of which reads and warnings may
    // fill all but the last quarter: that is kept for the frames of writes, which say what was changed on
    // the hub. Returns false with `blad` set.
    bool OtworzStaly(const QString& sciezka, qint64 limit, QString* blad = nullptr);

    // With true, the operator's file holds the record's secret fields as they were sent (--log-secrets).
    void ZachowajTajne(bool zachowaj) { zachowajTajne_ = zachowaj; }

    // `miejsce`: the serial device, or the IPv4 address the datagram went to or came from.
    void Dopisz(TKierunek kierunek, const QString& miejsce, const QByteArray& bajty);

    void DopiszUwage(const QString& tekst);

    // From RozpocznijStreszczenie to ZakonczStreszczenie the frames of reads that the calling thread
    // exchanges reach the kept log as one line ("SUM", where, `co`, frames sent and received), not one line
    // a frame: a long run of reads would fill it with what one line says. Writes and warnings are kept as
    // ever, and the operator's own file gets every frame. One summary at a time: false when another thread
    // holds it, and then ZakonczStreszczenie is not to be called.
    bool RozpocznijStreszczenie();
    void ZakonczStreszczenie(const QString& co);

    // True for a frame of a write (a request to change the hub, or its echo), serial or inside a datagram.
    static bool RamkaZapisu(const QByteArray& bajty);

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
    // With the mutex held: `linia` to the kept log, within the budget of reads or of writes.
    void ZapiszStaly(const QByteArray& linia, bool zapis);

    // The link thread and a discovery may write at once.
    std::mutex mutex_;
    QFile plik_;
    QFile staly_;
    qint64 limitStalego_ = 0;
    qint64 zapisaneStalego_ = 0;
    bool odczytyPelne_ = false;
    struct TStreszczenie {
        std::thread::id watek;
        QString miejsce;
        int wyslane = 0;
        int odebrane = 0;
    };
    std::optional<TStreszczenie> streszczenie_;
    std::atomic<bool> zachowajTajne_{false};
};

// A summary of the reads of a scope (see TDziennikRamek::RozpocznijStreszczenie); no log, nothing.
class TStreszczenieDziennika {
  public:
    TStreszczenieDziennika(TDziennikRamek* dziennik, QString co)
        : dziennik_(dziennik && dziennik->RozpocznijStreszczenie() ? dziennik : nullptr), co_(std::move(co)) {
    }
    ~TStreszczenieDziennika() {
        if (dziennik_) {
            dziennik_->ZakonczStreszczenie(co_);
        }
    }
    TStreszczenieDziennika(const TStreszczenieDziennika&) = delete;
    TStreszczenieDziennika& operator=(const TStreszczenieDziennika&) = delete;

  private:
    TDziennikRamek* dziennik_;
    QString co_;
};
