#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <mutex>

// The support log: one line per frame that crossed the link, appended to a file the operator names:
// time, direction, where, bytes in hex. A warning line (time, WARN, text) notes what the link accepted
// from the hub although it was not what it asked for, and a hub found again at another address.
class TDziennikRamek {
  public:
    enum class TKierunek { Wyslana, Odebrana };

    // Opens `sciezka` for appending (a new file only its owner may read). Returns false with `blad` set.
    bool Otworz(const QString& sciezka, QString* blad = nullptr);

    // `miejsce`: the serial device, or the IPv4 address the datagram went to or came from.
    void Dopisz(TKierunek kierunek, const QString& miejsce, const QByteArray& bajty);

    void DopiszUwage(const QString& tekst);

    // One line as Dopisz writes it, at `czas` (ISO 8601 with milliseconds and offset).
    static QByteArray Linia(const QString& czas, TKierunek kierunek, const QString& miejsce,
                            const QByteArray& bajty);
    // One line as DopiszUwage writes it.
    static QByteArray LiniaUwagi(const QString& czas, const QString& tekst);

  private:
    static QString CzasLinii();
    void Zapisz(const QByteArray& linia);

    // The link thread and a discovery may write at once.
    std::mutex mutex_;
    QFile plik_;
};
