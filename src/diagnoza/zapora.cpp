#include "badania.h"
#include "system_plikow.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <optional>

namespace {

// Whether a match holds for the hub's answers: always, never, or depending on what this reader cannot know
// (the rate of a limit, a mark, an expression it does not know). Only the last two make a guess: they are
// never taken for "lets it in".
enum class TDotyczy { Nie, Tak, Warunkowo };

TDotyczy Odwroc(TDotyczy d, bool rowne) {
    if (rowne || d == TDotyczy::Warunkowo) {
        return d;
    }
    return d == TDotyczy::Tak ? TDotyczy::Nie : TDotyczy::Tak;
}

TDotyczy I(TDotyczy a, TDotyczy b) {
    if (a == TDotyczy::Nie || b == TDotyczy::Nie) {
        return TDotyczy::Nie;
    }
    return a == TDotyczy::Tak && b == TDotyczy::Tak ? TDotyczy::Tak : TDotyczy::Warunkowo;
}

// What a datagram of the hub's answer is, as far as the rules can ask: UDP from port 9966 to port 9966,
// IPv4, new to connection tracking (the request went out by broadcast, so no entry pairs the answer with it),
// from the hub's subnet over its interface when the doctor knows them.
struct TDatagram {
    quint16 port = 0;
    std::optional<std::pair<QHostAddress, int>> podsiec;
    QString interfejs;
};

// The named sets of the rule set, by family, table and name.
using TZbiory = QHash<QString, QJsonArray>;

QString Klucz(const QString& rodzina, const QString& tabela, const QString& nazwa) {
    return rodzina + QLatin1Char(' ') + tabela + QLatin1Char(' ') + nazwa;
}

// Whether value `v` of a rule's right side takes in `ma`, a test of one value. Sets (anonymous, named, or a
// set's element with a timeout) take in what one of their elements takes in.
TDotyczy Wartosc(const QJsonValue& v, const std::function<TDotyczy(const QJsonValue&)>& ma,
                 const QString& rodzina, const QString& tabela, const TZbiory& zbiory) {
    if (v.isString() && v.toString().startsWith(QLatin1Char('@'))) {
        const auto z = zbiory.constFind(Klucz(rodzina, tabela, v.toString().mid(1)));
        if (z == zbiory.constEnd()) {
            return TDotyczy::Warunkowo;
        }
        return Wartosc(QJsonObject{{QStringLiteral("set"), *z}}, ma, rodzina, tabela, zbiory);
    }
    if (v.isArray() || v.toObject().contains(QLatin1String("set"))) {
        const QJsonArray elementy =
            v.isArray() ? v.toArray() : v.toObject().value(QLatin1String("set")).toArray();
        TDotyczy d = TDotyczy::Nie;
        for (const QJsonValue& e : elementy) {
            const TDotyczy t = Wartosc(e, ma, rodzina, tabela, zbiory);
            if (t == TDotyczy::Tak) {
                return t;
            }
            if (t == TDotyczy::Warunkowo) {
                d = t;
            }
        }
        return d;
    }
    if (v.toObject().contains(QLatin1String("elem"))) {
        return Wartosc(v.toObject().value(QLatin1String("elem")).toObject().value(QLatin1String("val")), ma,
                       rodzina, tabela, zbiory);
    }
    return ma(v);
}

TDotyczy Port(const QJsonValue& v, quint16 port) {
    if (v.isDouble()) {
        return v.toInt() == port ? TDotyczy::Tak : TDotyczy::Nie;
    }
    if (v.isString()) {
        bool liczba = false;
        const int p = v.toString().toInt(&liczba);
        return !liczba ? TDotyczy::Warunkowo : p == port ? TDotyczy::Tak : TDotyczy::Nie;
    }
    const QJsonArray r = v.toObject().value(QLatin1String("range")).toArray();
    if (r.size() == 2 && r[0].isDouble() && r[1].isDouble()) {
        return r[0].toInt() <= port && port <= r[1].toInt() ? TDotyczy::Tak : TDotyczy::Nie;
    }
    return TDotyczy::Warunkowo;
}

TDotyczy Udp(const QJsonValue& v) {
    if (v.isString()) {
        return v.toString() == QLatin1String("udp") ? TDotyczy::Tak : TDotyczy::Nie;
    }
    if (v.isDouble()) {
        return v.toInt() == 17 ? TDotyczy::Tak : TDotyczy::Nie;
    }
    return TDotyczy::Warunkowo;
}

// The hub's subnet against an address or prefix of a rule: inside it, outside it, or partly.
TDotyczy Zrodlo(const QJsonValue& v, const TDatagram& d) {
    if (!d.podsiec) {
        return TDotyczy::Warunkowo;
    }
    QHostAddress adres;
    int dlugosc = 32;
    if (v.isString()) {
        adres = QHostAddress(v.toString());
    } else if (v.toObject().contains(QLatin1String("prefix"))) {
        const QJsonObject p = v.toObject().value(QLatin1String("prefix")).toObject();
        adres = QHostAddress(p.value(QLatin1String("addr")).toString());
        dlugosc = p.value(QLatin1String("len")).toInt(-1);
    } else if (v.toObject().contains(QLatin1String("range"))) {
        return TDotyczy::Warunkowo;
    }
    if (adres.protocol() != QAbstractSocket::IPv4Protocol || dlugosc < 0 || dlugosc > 32) {
        return TDotyczy::Warunkowo;
    }
    const auto& [siec, dlugoscSieci] = *d.podsiec;
    if (dlugoscSieci >= dlugosc && siec.isInSubnet(adres, dlugosc)) {
        return TDotyczy::Tak;
    }
    if (adres.isInSubnet(siec, dlugoscSieci) || siec.isInSubnet(adres, dlugosc)) {
        return TDotyczy::Warunkowo;
    }
    return TDotyczy::Nie;
}

TDotyczy Interfejs(const QJsonValue& v, const TDatagram& d) {
    if (!v.isString()) {
        return TDotyczy::Warunkowo;
    }
    QString nazwa = v.toString();
    // The hub's answers never come in over loopback.
    if (nazwa == QLatin1String("lo")) {
        return TDotyczy::Nie;
    }
    if (d.interfejs.isEmpty()) {
        return TDotyczy::Warunkowo;
    }
    if (nazwa.endsWith(QLatin1Char('*'))) {
        nazwa.chop(1);
        return d.interfejs.startsWith(nazwa) ? TDotyczy::Tak : TDotyczy::Nie;
    }
    return nazwa == d.interfejs ? TDotyczy::Tak : TDotyczy::Nie;
}

TDotyczy StanPolaczenia(const QJsonValue& v) {
    if (v.isString()) {
        return v.toString() == QLatin1String("new") ? TDotyczy::Tak : TDotyczy::Nie;
    }
    return TDotyczy::Warunkowo;
}

// What the left side of a match is about, as a test of one value of its right side; none for a left side
// this reader does not know.
std::optional<std::function<TDotyczy(const QJsonValue&)>> Pytanie(const QJsonObject& lewa,
                                                                  const TDatagram& d) {
    using F = std::function<TDotyczy(const QJsonValue&)>;
    const auto stale = [](TDotyczy t) { return F([t](const QJsonValue&) { return t; }); };
    if (lewa.contains(QLatin1String("payload"))) {
        const QJsonObject p = lewa.value(QLatin1String("payload")).toObject();
        const QString protokol = p.value(QLatin1String("protocol")).toString();
        const QString pole = p.value(QLatin1String("field")).toString();
        if (protokol == QLatin1String("udp") || protokol == QLatin1String("th")) {
            if (pole == QLatin1String("dport") || pole == QLatin1String("sport")) {
                // The hub answers from the port it is asked on.
                return F([port = d.port](const QJsonValue& v) { return Port(v, port); });
            }
            return stale(TDotyczy::Warunkowo);
        }
        if (protokol == QLatin1String("ip")) {
            if (pole == QLatin1String("protocol")) {
                return F(Udp);
            }
            if (pole == QLatin1String("saddr")) {
                return F([&d](const QJsonValue& v) { return Zrodlo(v, d); });
            }
            return stale(TDotyczy::Warunkowo);
        }
        // Another protocol's header (tcp, icmp, ip6, ...) is not in a UDP datagram over IPv4.
        if (!protokol.isEmpty() && protokol != QLatin1String("ether") && protokol != QLatin1String("vlan")) {
            return stale(TDotyczy::Nie);
        }
        return stale(TDotyczy::Warunkowo);
    }
    if (lewa.contains(QLatin1String("meta"))) {
        const QString klucz =
            lewa.value(QLatin1String("meta")).toObject().value(QLatin1String("key")).toString();
        if (klucz == QLatin1String("l4proto")) {
            return F(Udp);
        }
        if (klucz == QLatin1String("nfproto")) {
            return F([](const QJsonValue& v) {
                return !v.isString()                           ? TDotyczy::Warunkowo
                       : v.toString() == QLatin1String("ipv4") ? TDotyczy::Tak
                                                               : TDotyczy::Nie;
            });
        }
        if (klucz == QLatin1String("iifname") || klucz == QLatin1String("iif")) {
            return F([&d](const QJsonValue& v) { return Interfejs(v, d); });
        }
        return stale(TDotyczy::Warunkowo);
    }
    if (lewa.contains(QLatin1String("ct"))) {
        const QString klucz =
            lewa.value(QLatin1String("ct")).toObject().value(QLatin1String("key")).toString();
        if (klucz == QLatin1String("state")) {
            return F(StanPolaczenia);
        }
        if (klucz == QLatin1String("status")) {
            // A new connection that no rule translated (a translation is judged unknown where it happens):
            // none of these has been set yet, as firewalld's "ct status dnat accept" asks.
            return F([](const QJsonValue& v) {
                static const QStringList nowe{QStringLiteral("dnat"),       QStringLiteral("snat"),
                                              QStringLiteral("seen-reply"), QStringLiteral("assured"),
                                              QStringLiteral("expected"),   QStringLiteral("confirmed")};
                return v.isString() && nowe.contains(v.toString()) ? TDotyczy::Nie : TDotyczy::Warunkowo;
            });
        }
        return stale(TDotyczy::Warunkowo);
    }
    return std::nullopt;
}

TDotyczy Dopasowanie(const QJsonObject& m, const TDatagram& d, const QString& rodzina, const QString& tabela,
                     const TZbiory& zbiory) {
    const QString op = m.value(QLatin1String("op")).toString(QStringLiteral("=="));
    const auto pytanie = Pytanie(m.value(QLatin1String("left")).toObject(), d);
    if (!pytanie) {
        return TDotyczy::Warunkowo;
    }
    // "in" tests flags (ct state) or a set's membership: both are "one of these".
    if (op != QLatin1String("==") && op != QLatin1String("!=") && op != QLatin1String("in")) {
        return TDotyczy::Warunkowo;
    }
    return Odwroc(Wartosc(m.value(QLatin1String("right")), *pytanie, rodzina, tabela, zbiory),
                  op != QLatin1String("!="));
}

// What can become of the datagram in a chain: each outcome that may happen, with where.
struct TWyniki {
    bool przyjety = false;
    bool wraca = false; // falls off the chain's end, or "return"
    QString odrzuca;    // where a rule or a policy may drop it; empty when none
    bool odrzucaNaPewno = false;
    QString nieznane; // what this reader could not judge; empty when nothing
    void Dodaj(const TWyniki& w) {
        przyjety = przyjety || w.przyjety;
        wraca = wraca || w.wraca;
        if (odrzuca.isEmpty()) {
            odrzuca = w.odrzuca;
        }
        if (nieznane.isEmpty()) {
            nieznane = w.nieznane;
        }
    }
};

struct TRegula {
    QJsonArray wyrazenia;
    qint64 uchwyt = 0;
};

struct TLancuch {
    QString rodzina, tabela, nazwa, hak, polityka, urzadzenie;
    QList<TRegula> reguly;
};

class TOcena {
  public:
    TOcena(const QHash<QString, TLancuch>& lancuchy, const TZbiory& zbiory, const TDatagram& d)
        : lancuchy_(lancuchy), zbiory_(zbiory), d_(d) {}

    // The outcomes of chain `l` from rule `od` on; `glebokosc` stops a loop the kernel would refuse anyway.
    // Kept once worked out: an undecided jump asks for the rest of its chain twice, and rule sets jump a lot.
    TWyniki Lancuch(const TLancuch& l, int od = 0, int glebokosc = 0) const {
        const QString klucz = Klucz(l.rodzina, l.tabela, l.nazwa) + QLatin1Char('#') + QString::number(od);
        if (const auto znany = znane_.constFind(klucz); znany != znane_.constEnd()) {
            return *znany;
        }
        const TWyniki wynik = LiczLancuch(l, od, glebokosc);
        znane_.insert(klucz, wynik);
        return wynik;
    }

    TWyniki LiczLancuch(const TLancuch& l, int od, int glebokosc) const {
        TWyniki wynik;
        if (glebokosc > 32) {
            wynik.nieznane = QStringLiteral("jumps nested deeper than 32 chains");
            return wynik;
        }
        for (int i = od; i < l.reguly.size(); ++i) {
            const TRegula& r = l.reguly[i];
            const QString gdzie = QStringLiteral("rule %1 of chain %2").arg(r.uchwyt).arg(Nazwa(l));
            TDotyczy dotyczy = TDotyczy::Tak;
            std::optional<TWyniki> werdykt;
            for (const QJsonValue& w : r.wyrazenia) {
                const QJsonObject e = w.toObject();
                const QString rodzaj = e.isEmpty() ? QString() : e.constBegin().key();
                if (rodzaj == QLatin1String("match")) {
                    dotyczy =
                        I(dotyczy, Dopasowanie(e.value(rodzaj).toObject(), d_, l.rodzina, l.tabela, zbiory_));
                } else if (rodzaj == QLatin1String("counter") || rodzaj == QLatin1String("log") ||
                           rodzaj == QLatin1String("mangle") || rodzaj == QLatin1String("set")) {
                    // Counted, logged, marked or remembered: the datagram goes on.
                } else if (rodzaj == QLatin1String("limit") || rodzaj == QLatin1String("quota")) {
                    dotyczy = I(dotyczy, TDotyczy::Warunkowo);
                } else if (rodzaj == QLatin1String("xt") &&
                           e.value(rodzaj).toObject().value(QLatin1String("type")).toString() ==
                               QLatin1String("match")) {
                    // An iptables match nft cannot show: a condition of its own.
                    dotyczy = I(dotyczy, TDotyczy::Warunkowo);
                } else if (rodzaj == QLatin1String("vmap")) {
                    werdykt = Mapa(e.value(rodzaj).toObject(), l, gdzie);
                    if (!werdykt) {
                        dotyczy = TDotyczy::Nie; // no entry for the datagram: the rule does nothing
                    }
                } else if (rodzaj == QLatin1String("accept")) {
                    werdykt = TWyniki{};
                    werdykt->przyjety = true;
                } else if (rodzaj == QLatin1String("drop") || rodzaj == QLatin1String("reject")) {
                    werdykt = TWyniki{};
                    werdykt->odrzuca = gdzie;
                } else if (rodzaj == QLatin1String("return")) {
                    werdykt = TWyniki{};
                    werdykt->wraca = true;
                } else if (rodzaj == QLatin1String("continue")) {
                } else if (rodzaj == QLatin1String("jump") || rodzaj == QLatin1String("goto")) {
                    const QString cel = e.value(rodzaj).toObject().value(QLatin1String("target")).toString();
                    const auto c = lancuchy_.constFind(Klucz(l.rodzina, l.tabela, cel));
                    if (c == lancuchy_.constEnd()) {
                        werdykt = Nieznane(QStringLiteral("a %1 to chain %2 that is not listed, in %3")
                                               .arg(rodzaj, cel, gdzie));
                    } else {
                        werdykt = Lancuch(*c, 0, glebokosc + 1);
                        // Back from a jump the chain goes on after the rule; after a goto it ends here.
                        if (rodzaj == QLatin1String("jump") && werdykt->wraca) {
                            werdykt->wraca = false;
                            werdykt->Dodaj(Lancuch(l, i + 1, glebokosc));
                        }
                    }
                } else {
                    werdykt = Nieznane(QStringLiteral("\"%1\" in %2").arg(rodzaj, gdzie));
                }
                if (werdykt || dotyczy == TDotyczy::Nie) {
                    break;
                }
            }
            if (dotyczy == TDotyczy::Nie || !werdykt) {
                continue;
            }
            if (dotyczy == TDotyczy::Tak) {
                wynik.Dodaj(*werdykt);
                return wynik;
            }
            // A rule this reader cannot decide: both its verdict and the rules after it may happen.
            wynik.Dodaj(*werdykt);
        }
        wynik.wraca = true;
        return wynik;
    }

    // The outcomes of base chain `l`, its policy taking what falls off its end.
    TWyniki Bazowy(const TLancuch& l) const {
        TWyniki w = Lancuch(l);
        if (w.wraca) {
            w.wraca = false;
            if (l.polityka == QLatin1String("drop")) {
                if (w.odrzuca.isEmpty()) {
                    w.odrzuca = QStringLiteral("the policy of chain %1").arg(Nazwa(l));
                }
            } else {
                w.przyjety = true;
            }
        }
        w.odrzucaNaPewno = !w.odrzuca.isEmpty() && !w.przyjety && w.nieznane.isEmpty();
        return w;
    }

    static QString Nazwa(const TLancuch& l) {
        return QStringLiteral("%1 %2 %3").arg(l.rodzina, l.tabela, l.nazwa);
    }

  private:
    // A verdict map: the one entry the datagram's key surely hits decides; a key this reader cannot tell
    // apart, or a verdict other than accept and drop, is unknown.
    // None when no entry is hit.
    std::optional<TWyniki> Mapa(const QJsonObject& v, const TLancuch& l, const QString& gdzie) const {
        const auto pytanie = Pytanie(v.value(QLatin1String("key")).toObject(), d_);
        QJsonValue dane = v.value(QLatin1String("data"));
        if (dane.isString() && dane.toString().startsWith(QLatin1Char('@'))) {
            dane = zbiory_.value(Klucz(l.rodzina, l.tabela, dane.toString().mid(1)));
        } else {
            dane = dane.toObject().value(QLatin1String("set"));
        }
        const TWyniki nieznana = Nieznane(QStringLiteral("a verdict map in %1").arg(gdzie));
        if (!pytanie || !dane.isArray()) {
            return nieznana;
        }
        std::optional<QJsonObject> trafiony;
        for (const QJsonValue& para : dane.toArray()) {
            const TDotyczy t = Wartosc(para.toArray().at(0), *pytanie, l.rodzina, l.tabela, zbiory_);
            if (t == TDotyczy::Warunkowo || (t == TDotyczy::Tak && trafiony)) {
                return nieznana;
            }
            if (t == TDotyczy::Tak) {
                trafiony = para.toArray().at(1).toObject();
            }
        }
        TWyniki w;
        if (!trafiony) {
            return std::nullopt;
        }
        if (trafiony->contains(QLatin1String("accept"))) {
            w.przyjety = true;
        } else if (trafiony->contains(QLatin1String("drop")) || trafiony->contains(QLatin1String("reject"))) {
            w.odrzuca = gdzie;
        } else {
            return nieznana;
        }
        return w;
    }

    static TWyniki Nieznane(const QString& co) {
        TWyniki w;
        w.nieznane = co;
        return w;
    }

    const QHash<QString, TLancuch>& lancuchy_;
    const TZbiory& zbiory_;
    const TDatagram& d_;
    mutable QHash<QString, TWyniki> znane_;
};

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
                            const QString& zapora, const QString& interfejs) {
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
    TDatagram d;
    d.port = port;
    d.interfejs = interfejs;
    const QPair<QHostAddress, int> siec = QHostAddress::parseSubnet(podsiec);
    if (!podsiec.isEmpty() && siec.second >= 0) {
        d.podsiec = std::make_pair(siec.first, siec.second);
    }
    QHash<QString, TLancuch> lancuchy;
    QList<QString> bazowe; // in the listing's order
    TZbiory zbiory;
    const QJsonArray wpisy = dok.object().value(QLatin1String("nftables")).toArray();
    for (const QJsonValue& w : wpisy) {
        const QJsonObject o = w.toObject();
        if (o.contains(QLatin1String("set")) || o.contains(QLatin1String("map"))) {
            const QJsonObject z =
                o.value(o.contains(QLatin1String("set")) ? QLatin1String("set") : QLatin1String("map"))
                    .toObject();
            // A set filled by the rules themselves (or listed without its elements) holds what nobody can
            // tell beforehand: it stays unknown.
            if (z.contains(QLatin1String("elem"))) {
                zbiory.insert(Klucz(z.value(QLatin1String("family")).toString(),
                                    z.value(QLatin1String("table")).toString(),
                                    z.value(QLatin1String("name")).toString()),
                              z.value(QLatin1String("elem")).toArray());
            }
            continue;
        }
        const QJsonObject c = o.value(QLatin1String("chain")).toObject();
        if (c.isEmpty()) {
            continue;
        }
        TLancuch l{c.value(QLatin1String("family")).toString(),
                   c.value(QLatin1String("table")).toString(),
                   c.value(QLatin1String("name")).toString(),
                   c.value(QLatin1String("hook")).toString(),
                   c.value(QLatin1String("policy")).toString(QStringLiteral("accept")),
                   c.value(QLatin1String("dev")).toString(),
                   {}};
        const QString klucz = Klucz(l.rodzina, l.tabela, l.nazwa);
        // Where an IPv4 datagram coming in to this PC passes: prerouting and input of ip and inet, and the
        // ingress of a device.
        const bool ip = l.rodzina == QLatin1String("ip") || l.rodzina == QLatin1String("inet");
        if ((ip && (l.hak == QLatin1String("prerouting") || l.hak == QLatin1String("input"))) ||
            ((ip || l.rodzina == QLatin1String("netdev")) && l.hak == QLatin1String("ingress") &&
             (l.urzadzenie.isEmpty() || interfejs.isEmpty() || l.urzadzenie == interfejs))) {
            bazowe.append(klucz);
        }
        lancuchy.insert(klucz, l);
    }
    for (const QJsonValue& w : wpisy) {
        const QJsonObject r = w.toObject().value(QLatin1String("rule")).toObject();
        const auto l = lancuchy.find(Klucz(r.value(QLatin1String("family")).toString(),
                                           r.value(QLatin1String("table")).toString(),
                                           r.value(QLatin1String("chain")).toString()));
        if (!r.isEmpty() && l != lancuchy.end()) {
            l->reguly.append(
                {r.value(QLatin1String("expr")).toArray(), r.value(QLatin1String("handle")).toInteger()});
        }
    }
    // Every chain the datagram passes must let it through: one that drops it is enough to lose the hub's
    // answers, and an accept ends only its own chain.
    TOcena ocena(lancuchy, zbiory, d);
    QString niepewne, nieznane;
    for (const QString& klucz : bazowe) {
        const TLancuch& l = lancuchy[klucz];
        TWyniki w = ocena.Bazowy(l);
        if (!l.urzadzenie.isEmpty() && l.urzadzenie != interfejs && !w.odrzuca.isEmpty()) {
            // A device's own chain, and the hub's interface not known: it may or may not be the one.
            w.odrzucaNaPewno = false;
        }
        if (w.odrzucaNaPewno) {
            const QString naprawa = Polecenie(zapora, l.rodzina, l.tabela, l.nazwa, port, podsiec);
            return {
                badanie,
                TStanBadania::Problem,
                przedmiot,
                Tekst(QStringLiteral("the firewall drops UDP %1 coming in (%2), so the hub's answers never "
                                     "arrive")
                          .arg(port)
                          .arg(w.odrzuca),
                      QStringLiteral("zapora odrzuca przychodzące UDP %1 (%2), więc odpowiedzi "
                                     "rejestratora nie docierają")
                          .arg(port)
                          .arg(w.odrzuca)),
                {naprawa, naprawa}};
        }
        if (niepewne.isEmpty() && !w.odrzuca.isEmpty()) {
            niepewne = w.odrzuca;
        }
        if (nieznane.isEmpty()) {
            nieznane = w.nieznane;
        }
    }
    if (!niepewne.isEmpty() || !nieznane.isEmpty()) {
        const QString co = !nieznane.isEmpty() ? nieznane : niepewne;
        const QString en = !nieznane.isEmpty()
                               ? QStringLiteral("this check cannot judge %1").arg(co)
                               : QStringLiteral("%1 drops UDP %2 from some senders, interfaces or rates only")
                                     .arg(co)
                                     .arg(port);
        const QString pl = !nieznane.isEmpty()
                               ? QStringLiteral("ta kontrola nie umie ocenić: %1").arg(co)
                               : QStringLiteral("%1 odrzuca UDP %2 tylko od niektórych nadawców, interfejsów "
                                                "lub powyżej pewnej częstości")
                                     .arg(co)
                                     .arg(port);
        return {
            badanie, TStanBadania::Nieznany, przedmiot,
            Tekst(
                QStringLiteral("whether the firewall lets UDP %1 in could not be told: %2").arg(port).arg(en),
                QStringLiteral("nie wiadomo, czy zapora przepuszcza UDP %1: %2").arg(port).arg(pl)),
            Tekst(QStringLiteral("look at the rule yourself: sudo nft -a list ruleset"),
                  QStringLiteral("sprawdź tę regułę sam: sudo nft -a list ruleset"))};
    }
    return {
        badanie,
        TStanBadania::Dobrze,
        przedmiot,
        d.podsiec
            ? Tekst(
                  QStringLiteral("the firewall lets UDP %1 in from %2%3 (the network the hub is "
                                 "looked for on)")
                      .arg(port)
                      .arg(podsiec, interfejs.isEmpty() ? QString() : QStringLiteral(" over ") + interfejs),
                  QStringLiteral("zapora przepuszcza UDP %1 z sieci %2%3 (tej, w której szukany jest "
                                 "rejestrator)")
                      .arg(port)
                      .arg(podsiec, interfejs.isEmpty() ? QString() : QStringLiteral(" przez ") + interfejs))
            : Tekst(QStringLiteral("the firewall lets UDP %1 in").arg(port),
                    QStringLiteral("zapora przepuszcza UDP %1").arg(port)),
        {}};
}

TWynikBadania ZbadajZapore(const TKorzenie& k, quint16 port, const QString& podsiec,
                           const QString& interfejs) {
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
    return OcenRegulyNft(nft.readAllStandardOutput(), port, podsiec, zapora, interfejs);
}
