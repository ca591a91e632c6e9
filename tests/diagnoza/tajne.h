#pragma once

#include "rekordy.h"

#include <QByteArray>
#include <QStringList>
#include <cstring>

// A network record whose every secret field holds a value no other byte of a log could hold by chance.
inline eth_config_t RekordZTajnymi() {
    eth_config_t e{};
    const auto wpisz = [](char* pole, const char* tekst) { std::strcpy(pole, tekst); };
    wpisz(e.ftp_user, "uzytkownik");
    wpisz(e.ftp_pass, "FtpHaslo#Tajne1");
    wpisz(e.ftp_dovrask_pass, "DrugieHaslo#Tajne2");
    wpisz(e.wifi_user, "siec-zakladu");
    wpisz(e.wifi_pass, "WifiHaslo#Tajne3");
    e.senkavir_pin = 0xC3A5;
    e.ip[0] = 192;
    e.pan_id_radio = 7;
    return e;
}

inline QList<QByteArray> TajneRekordu() {
    return {"FtpHaslo#Tajne1", "DrugieHaslo#Tajne2", "WifiHaslo#Tajne3"};
}

// Where `tresc` gives a secret away: as text, as hex, as hex with spaces, either case; empty when nowhere.
inline QStringList GdzieTajne(const QByteArray& tresc) {
    QStringList gdzie;
    const QByteArray male = tresc.toLower();
    for (const QByteArray& t : TajneRekordu()) {
        if (tresc.contains(t)) {
            gdzie << QStringLiteral("text %1").arg(QString::fromLatin1(t));
        }
        if (male.contains(t.toHex())) {
            gdzie << QStringLiteral("hex %1").arg(QString::fromLatin1(t));
        }
        if (male.contains(t.toHex(' '))) {
            gdzie << QStringLiteral("spaced hex %1").arg(QString::fromLatin1(t));
        }
    }
    // The PIN little-endian, as it crosses the link.
    if (male.contains("a5 c3") || male.contains("a5c3")) {
        gdzie << QStringLiteral("pin");
    }
    return gdzie;
}
