/*
 * Gathers the doctor's checks into one list and turns that list into output. KorzenieSystemu
 * builds the roots the checks read: each default path moves below VELTRA_DOCTOR_ROOT only when a
 * copy exists there. ZbadajPorty and ZbadajSiec combine the port, interface, UDP-port and firewall
 * checks, and Zbadaj runs both, ports first. WszystkoDobrze, WynikiJson and WynikiTekstem only
 * read the finished list; the last two keep its order and use the English texts alone.
 */
#include "badania.h"
#include "porty.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>

TKorzenie KorzenieSystemu() {
    TKorzenie k;
    const QString korzen = qEnvironmentVariable("VELTRA_DOCTOR_ROOT");
    if (!korzen.isEmpty()) {
        // Only what the root holds is replaced: a test fakes the part of the system it is about.
        const auto pod = [&](const QString& s) {
            // cleanPath merges the slashes, so a root "/tmp/r/" with "/etc" gives "/tmp/r/etc".
            const QString zastepczy = QDir::cleanPath(korzen + QLatin1Char('/') + s);
            return QFileInfo::exists(zastepczy) ? zastepczy : s;
        };
        k.sys = pod(k.sys);
        k.udev = pod(k.udev);
        k.etc = pod(k.etc);
        k.proc = pod(k.proc);
        for (QString& s : k.zamki) {
            s = pod(s);
        }
        for (QString& s : k.regulyUdev) {
            s = pod(s);
        }
    }
    const QString nft = qEnvironmentVariable("VELTRA_DOCTOR_NFT");
    if (!nft.isEmpty()) {
        // Unlike the roots, the nft name is taken without checking that it exists; a program that
        // cannot be started turns into an unknown firewall result.
        k.nft = nft;
    }
    return k;
}

QList<TWynikBadania> ZbadajPorty(const TKorzenie& k, const QStringList& porty) {
    // Each port's own checks come first, then the USB adapter checks for the same ports.
    return ZbadajKazdyPort(k, porty) + ZbadajAdapteryUSB(k, porty);
}

QList<TWynikBadania> ZbadajSiec(const TKorzenie& k, quint16 portUdp) {
    const QList<TInterfejs> interfejsy = Interfejsy(k);
    // The opening the firewall needs is for the hub's subnet only: the first local network up.
    QString podsiec, nazwa;
    for (const TInterfejs& i : interfejsy) {
        // Testing podsiec.isEmpty() keeps the first qualifying interface, so later ones cannot
        // replace it. When none qualifies, both strings stay empty and the firewall is judged
        // without a subnet or interface.
        if (podsiec.isEmpty() && i.wlaczony && !i.podsiec.isEmpty() &&
            (i.rodzaj == QLatin1String("Ethernet") || i.rodzaj == QLatin1String("Wi-Fi") ||
             i.rodzaj == QLatin1String("bridge"))) {
            podsiec = i.podsiec;
            nazwa = i.nazwa;
        }
    }
    // Every interface is reported, not only the one chosen above.
    QList<TWynikBadania> wyniki = ZbadajInterfejsy(interfejsy);
    wyniki.append(ZbadajPortUdp(k, portUdp));
    wyniki.append(ZbadajZapore(k, portUdp, podsiec, nazwa));
    return wyniki;
}

QList<TWynikBadania> Zbadaj(const TKorzenie& k) {
    return ZbadajPorty(k, PodajPortyDoSondowania()) + ZbadajSiec(k);
}

bool WszystkoDobrze(const QList<TWynikBadania>& wyniki) {
    // An empty list also passes all_of, so no results at all reads as all clear.
    return std::all_of(wyniki.begin(), wyniki.end(),
                       [](const TWynikBadania& w) { return w.stan == TStanBadania::Dobrze; });
}

QString NazwaStanu(TStanBadania stan) {
    switch (stan) {
    case TStanBadania::Dobrze:
        return QStringLiteral("ok");
    case TStanBadania::Problem:
        return QStringLiteral("problem");
    case TStanBadania::Nieznany:
        // Nieznany falls through to "unknown", as does any value outside the three named ones.
        break;
    }
    return QStringLiteral("unknown");
}

QJsonArray WynikiJson(const QList<TWynikBadania>& wyniki) {
    QJsonArray lista;
    for (const TWynikBadania& w : wyniki) {
        // Only the English texts go out; the Polish ones are dropped here.
        lista.append(QJsonObject{{QStringLiteral("check"), w.badanie},
                                 {QStringLiteral("status"), NazwaStanu(w.stan)},
                                 {QStringLiteral("subject"), w.przedmiot},
                                 {QStringLiteral("cause"), w.przyczyna.en},
                                 {QStringLiteral("fix"), w.naprawa.en}});
    }
    return lista;
}

QString WynikiTekstem(const QList<TWynikBadania>& wyniki) {
    QString tekst;
    for (const TWynikBadania& w : wyniki) {
        const QString znak = w.stan == TStanBadania::Dobrze    ? QStringLiteral("ok")
                             : w.stan == TStanBadania::Problem ? QStringLiteral("PROBLEM")
                                                               : QStringLiteral("COULD NOT CHECK");
        tekst += QStringLiteral("[%1] %2").arg(znak, w.badanie);
        if (!w.przedmiot.isEmpty()) {
            tekst += QStringLiteral(" ") + w.przedmiot;
        }
        // The cause line is written even when the cause is empty. Example: a Problem for
        // "firewall" on "nftables" gives "[PROBLEM] firewall nftables: <cause>", then an indented
        // "    fix: <command>" line.
        tekst += QStringLiteral(": ") + w.przyczyna.en + QLatin1Char('\n');
        if (!w.naprawa.en.isEmpty()) {
            tekst += QStringLiteral("    fix: ") + w.naprawa.en + QLatin1Char('\n');
        }
    }
    return tekst;
}
