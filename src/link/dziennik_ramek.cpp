#include "dziennik_ramek.h"

#include <QDateTime>

bool TDziennikRamek::Otworz(const QString& sciezka, QString* blad) {
    std::lock_guard blokada(mutex_);
    plik_.close();
    plik_.setFileName(sciezka);
    // Frames of the network record carry its passwords.
    if (!plik_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (blad) {
            *blad = plik_.errorString();
        }
        return false;
    }
    return true;
}

QByteArray TDziennikRamek::Linia(const QString& czas, TKierunek kierunek, const QString& miejsce,
                                 const QByteArray& bajty) {
    return czas.toUtf8() + (kierunek == TKierunek::Wyslana ? " TX " : " RX ") + miejsce.toUtf8() + ' ' +
           bajty.toHex(' ') + '\n';
}

QByteArray TDziennikRamek::LiniaUwagi(const QString& czas, const QString& tekst) {
    return czas.toUtf8() + " WARN " + tekst.toUtf8() + '\n';
}

QString TDziennikRamek::CzasLinii() {
    const QDateTime teraz = QDateTime::currentDateTime();
    return teraz.toOffsetFromUtc(teraz.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

void TDziennikRamek::Dopisz(TKierunek kierunek, const QString& miejsce, const QByteArray& bajty) {
    Zapisz(Linia(CzasLinii(), kierunek, miejsce, bajty));
}

void TDziennikRamek::DopiszUwage(const QString& tekst) {
    Zapisz(LiniaUwagi(CzasLinii(), tekst));
}

void TDziennikRamek::Zapisz(const QByteArray& linia) {
    std::lock_guard blokada(mutex_);
    if (plik_.isOpen()) {
        plik_.write(linia);
        plik_.flush();
    }
}
