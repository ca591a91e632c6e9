#include "badania.h"
#include "system_plikow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>

namespace {

enum class TDotyczy { Nie, Tak, Warunkowo };

bool Zawiera(const QJsonValue& prawa, quint16 port) {
    if (prawa.isDouble()) {
        return prawa.toInt() == port;
    }
    if (prawa.isString()) {
        return prawa.toString() == QString::number(port);
    }
    const QJsonObject o = prawa.toObject();
    if (o.contains(QLatin1String("set"))) {
        for (const QJsonValue& v : o.value(QLatin1String("set")).toArray()) {
            if (Zawiera(v, port)) {
                return true;
            }
        }
        return false;
    }
    if (o.contains(QLatin1String("range"))) {
        const QJsonArray r = o.value(QLatin1String("range")).toArray();
        return r.size() == 2 && r[0].toInt() <= port && port <= r[1].toInt();
    }
    return false;
}

bool ZawieraUdp(const QJsonValue& prawa) {
    if (prawa.isString()) {
        return prawa.toString() == QLatin1String("udp");
    }
    if (prawa.isDouble()) {
        return prawa.toInt() == 17;
    }
    for (const QJsonValue& v : prawa.toObject().value(QLatin1String("set")).toArray()) {
        if (ZawieraUdp(v)) {
            return true;
        }
    }
    return false;
}

struct TRegula {
    TDotyczy dotyczy = TDotyczy::Tak;
    bool nazwanyPort = false; // the rule names the port itself (a subnet's opening, not "established")
    QString werdykt;          // "accept", "drop", or empty for any other
};

// What a rule says about a UDP datagram to `port` coming in.
TRegula Regula(const QJsonArray& wyrazenia, quint16 port) {
    TRegula r;
    for (const QJsonValue& w : wyrazenia) {
        const QJsonObject e = w.toObject();
        for (const char* werdykt : {"accept", "drop", "reject"}) {
            if (e.contains(QLatin1String(werdykt))) {
                r.werdykt = QLatin1String(werdykt) == QLatin1String("reject") ? QStringLiteral("drop")
                                                                              : QLatin1String(werdykt);
            }
        }
        if (!e.contains(QLatin1String("match"))) {
            continue;
        }
        const QJsonObject m = e.value(QLatin1String("match")).toObject();
        const bool rowne = m.value(QLatin1String("op")).toString(QStringLiteral("==")) != QLatin1String("!=");
        const QJsonObject lewa = m.value(QLatin1String("left")).toObject();
        const QJsonValue prawa = m.value(QLatin1String("right"));
        const QJsonObject ladunek = lewa.value(QLatin1String("payload")).toObject();
        const QString protokol = ladunek.value(QLatin1String("protocol")).toString();
        const QString pole = ladunek.value(QLatin1String("field")).toString();
        const QString meta =
            lewa.value(QLatin1String("meta")).toObject().value(QLatin1String("key")).toString();
        TDotyczy d = TDotyczy::Warunkowo;
        if ((protokol == QLatin1String("udp") || protokol == QLatin1String("th")) &&
            pole == QLatin1String("dport")) {
            d = Zawiera(prawa, port) == rowne ? TDotyczy::Tak : TDotyczy::Nie;
            r.nazwanyPort = true;
        } else if (meta == QLatin1String("l4proto") ||
                   ((protokol == QLatin1String("ip") && pole == QLatin1String("protocol")))) {
            d = ZawieraUdp(prawa) == rowne ? TDotyczy::Tak : TDotyczy::Nie;
        } else if (protokol == QLatin1String("tcp") || protokol == QLatin1String("icmp") ||
                   protokol == QLatin1String("sctp") || protokol == QLatin1String("ip6")) {
            d = TDotyczy::Nie;
        } else if ((meta == QLatin1String("iifname") || meta == QLatin1String("iif")) &&
                   prawa.toString() == QLatin1String("lo") && rowne) {
            // The hub's answers never come in over loopback.
            d = TDotyczy::Nie;
        }
        if (d == TDotyczy::Nie) {
            r.dotyczy = TDotyczy::Nie;
        } else if (d == TDotyczy::Warunkowo && r.dotyczy == TDotyczy::Tak) {
            r.dotyczy = TDotyczy::Warunkowo;
        }
    }
    return r;
}

QString Polecenie(const QString& zapora, const QString& rodzina, const QString& tabela,
                  const QString& lancuch, quint16 port, const QString& podsiec) {
    const QString siec =
        podsiec.isEmpty() ? QStringLiteral("<the hub's subnet, e.g. 192.168.1.0/24>") : podsiec;
    if (zapora == QLatin1String("ufw")) {
        return QStringLiteral("sudo ufw allow from %1 to any port %2 proto udp").arg(siec).arg(port);
    }
    if (zapora == QLatin1String("firewalld")) {
        // A runtime rule: it goes at the next reload, so the port does not stay open after commissioning.
        return QStringLiteral("sudo firewall-cmd --add-rich-rule='rule family=\"ipv4\" source address=\"%1\" "
                              "port port=\"%2\" protocol=\"udp\" accept'")
            .arg(siec)
            .arg(port);
    }
    return QStringLiteral("sudo nft insert rule %1 %2 %3 ip saddr %4 udp dport %5 accept")
        .arg(rodzina, tabela, lancuch, siec)
        .arg(port);
}

TTekst Tekst(const QString& en, const QString& pl) {
    return {en, pl};
}

} // namespace

TWynikBadania OcenRegulyNft(const QByteArray& json, quint16 port, const QString& podsiec,
                            const QString& zapora) {
    const QString badanie = QStringLiteral("firewall");
    const QString przedmiot = zapora.isEmpty() ? QStringLiteral("nftables") : zapora;
    QJsonParseError blad{};
    const QJsonDocument dok = QJsonDocument::fromJson(json, &blad);
    if (blad.error != QJsonParseError::NoError || !dok.object().value(QLatin1String("nftables")).isArray()) {
        return {badanie,
                TStanBadania::Nieznany,
                przedmiot,
                Tekst(QStringLiteral("nft's list of rules could not be read"),
                      QStringLiteral("nie można odczytać listy reguł nft")),
                {}};
    }
    struct TLancuch {
        QString rodzina, tabela, nazwa, polityka;
        QList<QJsonArray> reguly;
    };
    QList<TLancuch> lancuchy;
    const QJsonArray wpisy = dok.object().value(QLatin1String("nftables")).toArray();
    for (const QJsonValue& w : wpisy) {
        const QJsonObject c = w.toObject().value(QLatin1String("chain")).toObject();
        const QString rodzina = c.value(QLatin1String("family")).toString();
        if (c.value(QLatin1String("hook")).toString() == QLatin1String("input") &&
            (rodzina == QLatin1String("ip") || rodzina == QLatin1String("inet"))) {
            lancuchy.append({rodzina,
                             c.value(QLatin1String("table")).toString(),
                             c.value(QLatin1String("name")).toString(),
                             c.value(QLatin1String("policy")).toString(QStringLiteral("accept")),
                             {}});
        }
    }
    for (const QJsonValue& w : wpisy) {
        const QJsonObject r = w.toObject().value(QLatin1String("rule")).toObject();
        for (TLancuch& l : lancuchy) {
            if (r.value(QLatin1String("family")).toString() == l.rodzina &&
                r.value(QLatin1String("table")).toString() == l.tabela &&
                r.value(QLatin1String("chain")).toString() == l.nazwa) {
                l.reguly.append(r.value(QLatin1String("expr")).toArray());
            }
        }
    }
    // Every input chain must let the datagram pass: one that drops it is enough to lose the hub's answers.
    for (const TLancuch& l : lancuchy) {
        QString odrzuca;
        for (const QJsonArray& wyrazenia : l.reguly) {
            const TRegula r = Regula(wyrazenia, port);
            if (r.werdykt == QLatin1String("accept") &&
                (r.dotyczy == TDotyczy::Tak || (r.dotyczy == TDotyczy::Warunkowo && r.nazwanyPort))) {
                break;
            }
            if (r.werdykt == QLatin1String("drop") && r.dotyczy == TDotyczy::Tak) {
                odrzuca = QStringLiteral("a rule");
                break;
            }
        }
        if (odrzuca.isEmpty() && l.polityka == QLatin1String("drop") &&
            std::none_of(l.reguly.begin(), l.reguly.end(), [&](const QJsonArray& w) {
                const TRegula r = Regula(w, port);
                return r.werdykt == QLatin1String("accept") &&
                       (r.dotyczy == TDotyczy::Tak || (r.dotyczy == TDotyczy::Warunkowo && r.nazwanyPort));
            })) {
            odrzuca = QStringLiteral("the policy");
        }
        if (!odrzuca.isEmpty()) {
            const QString lancuch = QStringLiteral("%1 %2 %3").arg(l.rodzina, l.tabela, l.nazwa);
            const QString naprawa = Polecenie(zapora, l.rodzina, l.tabela, l.nazwa, port, podsiec);
            const bool regula = odrzuca == QLatin1String("a rule");
            return {
                badanie,
                TStanBadania::Problem,
                przedmiot,
                Tekst(QStringLiteral("the firewall drops UDP %1 coming in (%2 of chain %3), so the hub's "
                                     "answers never arrive")
                          .arg(port)
                          .arg(odrzuca, lancuch),
                      QStringLiteral("zapora odrzuca przychodzące UDP %1 (%2 łańcucha %3), więc odpowiedzi "
                                     "rejestratora nie docierają")
                          .arg(port)
                          .arg(regula ? QStringLiteral("reguła") : QStringLiteral("polityka"), lancuch)),
                {naprawa, naprawa}};
        }
    }
    return {badanie,
            TStanBadania::Dobrze,
            przedmiot,
            Tekst(QStringLiteral("the firewall lets UDP %1 in").arg(port),
                  QStringLiteral("zapora przepuszcza UDP %1").arg(port)),
            {}};
}

TWynikBadania ZbadajZapore(const TKorzenie& k, quint16 port, const QString& podsiec) {
    QString zapora;
    if (CzytajMalyPlik(k.etc + QStringLiteral("/ufw/ufw.conf"))
            .value_or(QByteArray())
            .contains("\nENABLED=yes")) {
        zapora = QStringLiteral("ufw");
    }
    for (const TProces& p : Procesy(k.proc)) {
        if (p.nazwa == QLatin1String("firewalld")) {
            zapora = QStringLiteral("firewalld");
        }
    }
    QProcess nft;
    nft.start(k.nft, {QStringLiteral("-j"), QStringLiteral("list"), QStringLiteral("ruleset")});
    const bool uruchomiony = nft.waitForStarted(3000);
    if (!uruchomiony) {
        return {
            QStringLiteral("firewall"), TStanBadania::Nieznany,
            zapora.isEmpty() ? QStringLiteral("nftables") : zapora,
            Tekst(QStringLiteral("the firewall's rules cannot be read: %1 cannot be run").arg(k.nft),
                  QStringLiteral("nie można odczytać reguł zapory: nie można uruchomić %1").arg(k.nft)),
            Tekst(QStringLiteral("sudo apt install nftables"), QStringLiteral("sudo apt install nftables"))};
    }
    if (!nft.waitForFinished(5000)) {
        nft.kill();
        nft.waitForFinished(1000);
    }
    if (nft.exitStatus() != QProcess::NormalExit || nft.exitCode() != 0) {
        const QString powod =
            QString::fromLocal8Bit(nft.readAllStandardError()).section(QLatin1Char('\n'), 0, 0);
        return {QStringLiteral("firewall"), TStanBadania::Nieznany,
                zapora.isEmpty() ? QStringLiteral("nftables") : zapora,
                Tekst(QStringLiteral("the firewall's rules cannot be read: %1").arg(powod),
                      QStringLiteral("nie można odczytać reguł zapory: %1").arg(powod)),
                Tekst(QStringLiteral("sudo veltra-cli doctor"), QStringLiteral("sudo veltra-cli doctor"))};
    }
    return OcenRegulyNft(nft.readAllStandardOutput(), port, podsiec, zapora);
}
