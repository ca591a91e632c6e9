/*
 * Carries out each command of the companion on one shared TKontekstPolecenia. Wykonaj builds the
 * context with failures buffered. WykonajKomende checks the report file, sets up the link from
 * --port or --lan, finds the LAN hub when the command needs one, and dispatches to the command's
 * step, turning socket errors into a network failure. Each step reads or writes through the link
 * and returns an exit status, printing tab-separated text or one JSON document to `out`. Write
 * steps first call WybierzRejestrator so that each write checks the same serial number. Failures
 * go through the context's Blad, BladZapisu and Porazka, which set the code Wykonaj puts in the
 * closing JSON error document.
 */
#include "polecenia.h"

#include "doktor.h"
#include "kontekst_polecenia.h"
#include "pakiet.h"
#include "polecenia_nazw.h"

#include "adres_staly.h"
#include "blad_gniazda.h"
#include "czas.h"
#include "czujniki.h"
#include "dekodery.h"
#include "kody.h"
#include "kolizja_pan.h"
#include "komendy.h"
#include "komunikacja.h"
#include "koniec_parowania.h"
#include "kopie_sieci.h"
#include "nazwy_czujnikow.h"
#include "odkrywanie_hubow.h"
#include "porty.h"
#include "powod_portu.h"
#include "raport.h"
#include "raport_plik.h"
#include "rodzaje_czujnikow.h"
#include "sygnaly.h"
#include "tekst_wpisany.h"
#include "zapisy.h"
#include "zmiana_sieci.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The length of one search tick in pair. New sensors are looked for once per tick, and the wait
// between ticks is cut into 50 ms sleeps so that a signal or a closed output is noticed quickly.
constexpr int TAKT_PAROWANIA_MS = 2000;

// A TDateTime that does not convert to a valid QDateTime gives an empty string, so nothing is
// printed for it rather than a wrong date.
QString TekstCzasu(TDateTime c) {
    const QDateTime dt = DataCzasDoQt(c);
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

// Strings pass as they are. Numbers are printed in 'g' form with up to 15 significant digits, so
// 21.5 prints as "21.5" and 3 as "3", without trailing zeros.
QString TekstWartosci(const QJsonValue& v) {
    return v.isString() ? v.toString() : QString::number(v.toDouble(), 'g', 15);
}

// One field of the hub's network record: its byte offset and size within eth_config_t, and how its
// bytes are shown (a dotted address, a one-byte number, a Latin-1 string, or hidden).
struct TPoleRekordu {
    const char* nazwa;
    size_t przesuniecie;
    size_t rozmiar;
    enum { Adres, Liczba, Tekst, Tajne } rodzaj;
};

// The fields in the order a restore lists its changes. The names are the ones the change lines and
// the JSON "field" values use.
const TPoleRekordu POLA_REKORDU[] = {
    {"ip", offsetof(eth_config_t, ip), 4, TPoleRekordu::Adres},
    {"gateway", offsetof(eth_config_t, gateway), 4, TPoleRekordu::Adres},
    {"mask", offsetof(eth_config_t, subnet), 4, TPoleRekordu::Adres},
    {"ftp_address", offsetof(eth_config_t, ftp_addr), 4, TPoleRekordu::Adres},
    {"ftp_user", offsetof(eth_config_t, ftp_user), 32, TPoleRekordu::Tekst},
    {"ftp_password", offsetof(eth_config_t, ftp_pass), 32, TPoleRekordu::Tajne},
    {"pin", offsetof(eth_config_t, senkavir_pin), 2, TPoleRekordu::Tajne},
    {"ftp", offsetof(eth_config_t, ftp), 1, TPoleRekordu::Liczba},
    {"dhcp", offsetof(eth_config_t, ip_from_dhcp), 1, TPoleRekordu::Liczba},
    {"ftp_with_dns", offsetof(eth_config_t, ftp_with_dns), 1, TPoleRekordu::Liczba},
    {"ftp2_address", offsetof(eth_config_t, ftp_dovrask_ip), 4, TPoleRekordu::Adres},
    {"ftp2_user", offsetof(eth_config_t, ftp_dovrask_user), 32, TPoleRekordu::Tekst},
    {"ftp2_password", offsetof(eth_config_t, ftp_dovrask_pass), 32, TPoleRekordu::Tajne},
    {"bus_address", offsetof(eth_config_t, adres_rs_centrali), 1, TPoleRekordu::Liczba},
    {"pan_id", offsetof(eth_config_t, pan_id_radio), 1, TPoleRekordu::Liczba},
    {"wifi_user", offsetof(eth_config_t, wifi_user), 32, TPoleRekordu::Tekst},
    {"wifi_password", offsetof(eth_config_t, wifi_pass), 32, TPoleRekordu::Tajne},
    {"reserved", offsetof(eth_config_t, res), 1, TPoleRekordu::Liczba},
};
// Ties the table to its count of rows, so a field added or taken away must be accounted for here
// too.
static_assert(sizeof POLA_REKORDU / sizeof POLA_REKORDU[0] == 18);

// Reads the field's bytes straight from the record at its offset. A Liczba shows only its first
// byte. A Tekst ends at the first zero byte or at its size, whichever comes first, so a 32-byte
// name filled to the end is still cut within the field.
QString TekstPola(const TPoleRekordu& p, const eth_config_t& e) {
    const auto* b = reinterpret_cast<const uint8_t*>(&e) + p.przesuniecie;
    switch (p.rodzaj) {
    case TPoleRekordu::Adres:
        return TekstIPv4(b);
    case TPoleRekordu::Liczba:
        return QString::number(b[0]);
    case TPoleRekordu::Tekst:
        return QString::fromLatin1(reinterpret_cast<const char*>(b),
                                   int(qstrnlen(reinterpret_cast<const char*>(b), uint(p.rozmiar))));
    case TPoleRekordu::Tajne:
        break;
    }
    // Secrets fall out of the switch and are shown only as "(hidden)", both as the old value and
    // as the new one.
    return QStringLiteral("(hidden)");
}

// The fields `nowy` changes against `stary`, as "field: old -> new" lines (or JSON objects).
QJsonArray ZmianyRekordu(const eth_config_t& stary, const eth_config_t& nowy) {
    // The comparison is byte by byte over each field's size. A changed secret is therefore still
    // listed, though both of its values stay hidden. Bytes outside the table's fields are never
    // compared.
    QJsonArray zmiany;
    for (const TPoleRekordu& p : POLA_REKORDU) {
        const auto* a = reinterpret_cast<const uint8_t*>(&stary) + p.przesuniecie;
        const auto* b = reinterpret_cast<const uint8_t*>(&nowy) + p.przesuniecie;
        if (std::memcmp(a, b, p.rozmiar) != 0) {
            zmiany.append(
                QJsonObject{{"field", p.nazwa}, {"from", TekstPola(p, stary)}, {"to", TekstPola(p, nowy)}});
        }
    }
    return zmiany;
}

// Anything at the path, a dangling link too.
bool Istnieje(const QString& plik) {
    // exists() follows links and is false for a link that points to nothing; isSymLink catches
    // that case, so such a path still counts as taken.
    const QFileInfo wpis(plik);
    return wpis.exists() || wpis.isSymLink();
}

// A file the user named that a command would replace: refused unless --force, and left as it is.
int OdmowaIstniejacego(TKontekstPolecenia& c, const QString& plik, const QString& coZrobiono) {
    // The caller's `coZrobiono` ends the message with what the command has done so far. Porazka
    // sets the code that --json reports.
    c.err << "veltra-cli: " << c.z.komenda << ": " << plik
          << " already exists and was left as it is; --force replaces it; " << coZrobiono << Qt::endl;
    return c.Porazka(TWynik::PlikIstnieje);
}

int KopieSieci(TKontekstPolecenia& c) {
    // Lists the network record copies kept on this computer: in text, one line per copy with
    // serial, time and path; in JSON, a "backups" array. An empty list is still a success.
    QJsonArray lista;
    for (const TKopiaSieci& k : ListaKopiiSieci()) {
        const QString czas = k.czas.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        if (c.z.json) {
            lista.append(QJsonObject{{"serial", double(k.numer)}, {"time", czas}, {"file", k.sciezka}});
        } else {
            c.out << k.numer << '\t' << czas << '\t' << k.sciezka << '\n';
        }
    }
    if (c.z.json) {
        c.Json({{"backups", lista}});
    }
    return WYJSCIE_OK;
}

// The record to restore, refused for another hub than the one its file name carries unless forced.
int RekordDoPrzywrocenia(TKontekstPolecenia& c, eth_config_t& rekord) {
    QString blad;
    // The copy is read before any check against the hub, so a file that cannot be read stops the
    // command before the link is used.
    if (!CzytajKopieSieci(*c.z.przywroc, rekord, blad)) {
        c.err << "veltra-cli: net: " << blad << "; nothing was sent" << Qt::endl;
        return WYJSCIE_UZYCIE;
    }
    // OpisKopiiSieci gives the serial that the file name carries, and is empty when the name does
    // not follow the pattern.
    const auto opis = OpisKopiiSieci(*c.z.przywroc);
    // --serial names the hub meant; a copy from another one is refused even with --force.
    if (c.z.serial && !opis) {
        c.err << "veltra-cli: net: " << *c.z.przywroc << " is not named SERIAL-yyyyMMdd-HHmmss.bin, so it "
              << "cannot be checked against --serial " << *c.z.serial << "; nothing was sent" << Qt::endl;
        return WYJSCIE_UZYCIE;
    }
    // `opis` is set here, because an empty one with --serial has already returned.
    if (c.z.serial && opis->numer != *c.z.serial) {
        c.err << "veltra-cli: net: " << *c.z.przywroc << " is a copy from hub " << opis->numer
              << ", not from hub " << *c.z.serial << " that --serial names; nothing was sent" << Qt::endl;
        return WYJSCIE_UZYCIE;
    }
    // Without --serial, a copy whose name carries no serial needs --force. A named copy is checked
    // against the hub's own serial later, in Siec, once the hub has been chosen.
    if (!opis && !c.z.wymus) {
        c.err << "veltra-cli: net: " << *c.z.przywroc
              << " is not named SERIAL-yyyyMMdd-HHmmss.bin, so its hub is unknown; --force writes it anyway"
              << Qt::endl;
        return WYJSCIE_UZYCIE;
    }
    return WYJSCIE_OK;
}

void SzukajNowych(TKontekstPolecenia& c, const QSet<uint16_t>& znane, QList<uint16_t>& nowe) {
    // A sensor counts as known when it was registered before the search or has already been
    // reported in this one, so each new sensor is appended and printed only once.
    const auto znany = [&](int32_t nr) {
        return znane.contains(uint16_t(nr)) || nowe.contains(uint16_t(nr));
    };
    // The last callback appends each number it is given and, in text mode, prints it at once, so a
    // reader sees sensors as they come.
    SprawdzNoweCzujniki(c.k, c.adres, c.t, znany, nullptr, [&](int32_t nr) {
        nowe.append(uint16_t(nr));
        if (!c.z.json) {
            c.out << "new sensor: " << nr << Qt::endl;
        }
    });
}

int ZnajdzCentraleLAN(TKontekstPolecenia& c, uint32_t nr) {
    // With --hub-ip the address is registered for the serial directly, and no discovery is run.
    if (c.z.ipCentrali) {
        c.k.DodajAdresCentrali(nr, TekstIPv4(c.z.ipCentrali->data()));
        return WYJSCIE_OK;
    }
    // Otherwise a discovery runs, and the hub must be among the answers with the serial from
    // --lan.
    const QList<TRejestratorLAN> huby = SzukajRejestratorowLAN(c.k);
    const auto hub = std::find_if(huby.cbegin(), huby.cend(),
                                  [nr](const TRejestratorLAN& h) { return h.nrSeryjny == nr; });
    if (hub == huby.cend()) {
        c.err << "veltra-cli: " << c.z.komenda << ": hub " << nr << " did not answer the discovery"
              << Qt::endl;
        return c.Porazka(TWynik::BrakHuba);
    }
    // zdublowany means more than one address answered with this serial; the addresses are listed
    // so the operator can tell them apart.
    if (hub->zdublowany()) {
        // Every device that claims the serial would receive the broadcast writes.
        c.err << "veltra-cli: " << c.z.komenda << ": two devices answer as hub " << nr << " ("
              << hub->adresyNumeru.join(QStringLiteral(", ")) << "); nothing will be written" << Qt::endl;
        return c.Porazka(TWynik::PowtorzonyNumer);
    }
    return WYJSCIE_OK;
}

} // namespace

int Porty(TKontekstPolecenia& c) {
    QJsonArray lista;
    // One row per port the system describes. A reason is given only for a probed port, and in JSON
    // an empty reason becomes null.
    for (const auto& p : ListaPortow()) {
        if (c.z.json) {
            lista.append(QJsonObject{{"index", p.indeks},
                                     {"device", p.urzadzenie},
                                     {"probed", p.sondowany},
                                     {"reason", p.powod.isEmpty() ? QJsonValue() : QJsonValue(p.powod)}});
        } else {
            c.out << p.indeks << '\t' << p.urzadzenie << '\t' << (p.sondowany ? "probed" : "not-probed")
                  << (p.powod.isEmpty() ? QString() : '\t' + p.powod) << '\n';
        }
    }
    if (c.z.json) {
        c.Json({{"ports", lista}});
    }
    return WYJSCIE_OK;
}

int Odkryj(TKontekstPolecenia& c) {
    QList<TRejestratorLAN> znalezione;
    try {
        // A socket error during the search is reported as a network failure, before anything is
        // printed.
        znalezione = SzukajRejestratorowLAN(c.k);
    } catch (const TBladGniazda& e) {
        c.err << "veltra-cli: discover: " << OpisBleduGniazda(e) << Qt::endl;
        return c.Porazka(TWynik::Siec);
    }
    QJsonArray huby;
    for (const TRejestratorLAN& hub : znalezione) {
        if (c.z.json) {
            huby.append(QJsonObject{{"serial", double(hub.nrSeryjny)},
                                    {"firmware", int(hub.wersja)},
                                    {"model", hub.model},
                                    {"ip", hub.adres}});
        } else {
            c.out << QString::number(hub.nrSeryjny) << '\t' << QString::number(hub.wersja) << '\t'
                  << hub.model << '\t' << hub.adres << '\n';
        }
    }
    if (c.z.json) {
        c.Json({{"hubs", huby}});
    }
    // An empty search still prints its empty list (in JSON, a "hubs" array), and only then fails
    // with BrakHuba. In JSON mode Wykonaj then adds the error document after it.
    if (znalezione.isEmpty()) {
        c.err << "veltra-cli: discover: no hub answered" << Qt::endl;
        return c.Porazka(TWynik::BrakHuba);
    }
    return WYJSCIE_OK;
}

int Info(TKontekstPolecenia& c) {
    TTozsamoscRejestratora r;
    // One identity read; any failure of it goes through Blad, which may name a port problem
    // instead of the link's code.
    const int32_t kod = OdczytajTozsamosc(c.k, c.adres, c.t, r);
    if (kod != KOD_OK) {
        return c.Blad(kod, QStringLiteral("reading the identity"));
    }
    if (c.z.json) {
        c.Json({{"serial", double(r.numer)},
                {"type", r.typ},
                {"firmware", r.firmware},
                {"soft_word", double(r.soft)}});
    } else {
        // The soft word is shown as 8 hex digits padded with zeros; for example 0x1a2b prints as
        // 0x00001a2b.
        c.out << "serial: " << r.numer << "\ntype: " << r.typ << "\nfirmware: " << r.firmware
              << "\nsoft word: 0x" << QString::number(r.soft, 16).rightJustified(8, QLatin1Char('0')) << '\n';
    }
    return WYJSCIE_OK;
}

int Czujniki(TKontekstPolecenia& c) {
    const TPrzebiegListy lista = OdczytajListeCzujnikow(c.k, c.adres, c.t);
    // Only a failed memory read stops the listing. Names are looked up after it, and a sensor
    // without a name gets null in JSON and "-" in text.
    if (lista.kodPamieci != KOD_OK) {
        return c.Blad(lista.kodPamieci, QStringLiteral("reading the radio memory"));
    }
    const QHash<int32_t, QString> nazwy = NazwyDoListy(c.k, c.t, c.z.lan, c.postep);
    QJsonArray wiersze;
    for (const TWierszCzujnika& w : lista.wiersze) {
        QJsonObject o = JsonCzujnika(w);
        const QString nazwa = nazwy.value(w.nr_seryjny);
        o[QStringLiteral("name")] = nazwa.isEmpty() ? QJsonValue() : QJsonValue(nazwa);
        // What the grid's "Uwagi" says of the row, as far as the row tells it without a limit of age.
        QStringList uwagi;
        // A row never read gets "no-reading"; a read row with a signal of 0 gets "no-signal"; any
        // other row gets no note.
        if (!w.odczytany) {
            uwagi << QStringLiteral("no-reading");
        } else if (w.sygnal == 0) {
            uwagi << QStringLiteral("no-signal");
        }
        o[QStringLiteral("notes")] = QJsonArray::fromStringList(uwagi);
        if (c.z.json) {
            wiersze.append(o);
            continue;
        }
        // The text row begins with the serial, then the kind's number and name, or "-" for both
        // when the row was never read. The values follow, then time, signal, battery, notes joined
        // by commas, and name.
        c.out << w.nr_seryjny << '\t' << (w.odczytany ? QString::number(w.rodzaj) : QStringLiteral("-"))
              << '\t' << (w.odczytany ? NazwaRodzajuAng(w.rodzaj) : QStringLiteral("-"));
        const QJsonArray wartosci = o["values"].toArray();
        const QJsonArray jednostki = o["units"].toArray();
        for (qsizetype i = 0; i < wartosci.size(); ++i) {
            const QString jednostka = jednostki.at(i).toString();
            // A unit goes only with a number: a mark such as sensor-error has none.
            const bool liczba = wartosci.at(i).isDouble() && !jednostka.isEmpty();
            c.out << '\t' << TekstWartosci(wartosci.at(i))
                  << (liczba ? QLatin1Char(' ') + jednostka : QString());
        }
        c.out << '\t' << (o["time"].isNull() ? QStringLiteral("-") : o["time"].toString()) << '\t' << w.sygnal
              << '\t' << w.bateria << '\t' << (uwagi.isEmpty() ? QStringLiteral("-") : uwagi.join(','))
              << '\t' << (nazwa.isEmpty() ? QStringLiteral("-") : nazwa) << '\n';
    }
    if (c.z.json) {
        c.Json({{"sensors", wiersze}});
    }
    return WYJSCIE_OK;
}

int Usun(TKontekstPolecenia& c) {
    // The hub is fixed first, so that the memory read and the removal go to the same serial.
    if (!c.WybierzRejestrator()) {
        return WYJSCIE_CENTRALA;
    }
    // A removal of a sensor the hub does not hold would be reported done, as the memory then lacks it.
    QByteArray blok;
    // The radio memory is read before anything is sent, because removing a sensor the hub does not
    // hold would come back as done.
    const int32_t kod = c.k.OdczytajPamiecRadioSentaroPonow(blok, c.adres, c.t);
    if (kod != KOD_OK) {
        c.Blad(kod, QStringLiteral("reading the radio memory"));
        c.err << "veltra-cli: remove: nothing was sent" << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    if (!CzujnikiZPamieci(blok).contains(c.z.czujnik)) {
        c.err << "veltra-cli: remove: sensor " << c.z.czujnik << " is not registered in hub "
              << c.NumerRejestratora() << "; nothing was sent" << Qt::endl;
        return c.Porazka(TWynik::NieZarejestrowany);
    }
    // `wybrany` is passed in so that the removal checks the serial chosen above.
    const TWynikZapisu w = UsunCzujnikRejestratora(c.k, c.adres, c.t, c.z.czujnik, c.wybrany);
    if (!w.potwierdzony()) {
        // The hub answered but still lists the sensor. This gets its own message rather than
        // BladZapisu's generic line that the hub does not read back what was sent.
        if (w.etap == TEtapZapisu::Niezgodny) {
            c.err << "veltra-cli: remove: sensor " << c.z.czujnik << " is still listed by the hub"
                  << Qt::endl;
            return c.Porazka(TWynik::NiePotwierdzony);
        }
        return c.BladZapisu(w, QStringLiteral("removing sensor %1").arg(c.z.czujnik));
    }
    if (c.z.json) {
        c.Json({{"removed", c.z.czujnik}});
    } else {
        c.out << "sensor " << c.z.czujnik << " removed\n";
    }
    return WYJSCIE_OK;
}

int Nazwij(TKontekstPolecenia& c) {
    if (!c.WybierzRejestrator()) {
        return WYJSCIE_CENTRALA;
    }
    // The naming step gets the link, the hub's serial, the streams, the code to set and a callback
    // to the context's Blad, so it reports hub failures as every other command does.
    TPolecenieNazwy p{
        c.k,   c.adres, c.t,        c.NumerRejestratora(),
        c.out, c.err,   c.kodBledu, [&c](int32_t kod, const QString& co) { return c.Blad(kod, co); }};
    return NazwijCzujnik(c.z, p);
}

int Restart(TKontekstPolecenia& c) {
    if (!c.WybierzRejestrator()) {
        return WYJSCIE_CENTRALA;
    }
    // The restart is a checked write: it goes to the chosen hub only, and its outcome is told by
    // BladZapisu when it is not confirmed.
    const TWynikZapisu w = UruchomPonownieRejestrator(c.k, c.adres, c.t, c.wybrany);
    if (!w.potwierdzony()) {
        return c.BladZapisu(w, QStringLiteral("restarting"));
    }
    if (c.z.json) {
        c.Json({{"restarted", true}});
    } else {
        c.out << "hub restarted\n";
    }
    return WYJSCIE_OK;
}

int Status(TKontekstPolecenia& c) {
    int32_t status = 0, typSMS = 0;
    // A read only, so no hub is chosen and no serial is checked.
    const int32_t kod = c.k.OdczytajStatusLANVeltraPonow(status, typSMS, c.adres, c.t);
    if (kod != KOD_OK) {
        return c.Blad(kod, QStringLiteral("reading the network status"));
    }
    if (c.z.json) {
        // "typSMS" goes after one more release; the manual page says so.
        c.Json({{"status", status}, {"sms_type", typSMS}, {"typSMS", typSMS}});
    } else {
        c.out << "status: " << status << "\ntypSMS: " << typSMS << '\n';
    }
    return WYJSCIE_OK;
}

int Zegar(TKontekstPolecenia& c) {
    TDateTime czas = 0.0;
    // With --set the write returns the hub's time after setting it; otherwise the clock is only
    // read, and no hub has to be chosen.
    if (c.z.ustawZegar) {
        if (!c.WybierzRejestrator()) {
            return WYJSCIE_CENTRALA;
        }
        const TWynikZapisu w = UstawZegarRejestratora(c.k, c.adres, c.t, c.wybrany);
        if (!w.potwierdzony()) {
            return c.BladZapisu(w, QStringLiteral("setting the clock"));
        }
        czas = w.czasRejestratora;
    } else {
        const int32_t kod = c.k.OdczytajCzasCentralkiRadiowejPonow(czas, c.adres, c.t);
        if (kod != KOD_OK) {
            return c.Blad(kod, QStringLiteral("reading the clock"));
        }
    }
    // A time of 0.0 means the hub's clock holds no date. The exit carries no catalogue code, so
    // with --json Wykonaj falls back to the generic failure code.
    if (czas == 0.0) {
        c.err << "veltra-cli: clock: the hub's clock holds no valid date" << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    if (c.z.json) {
        c.Json({{"hub", TekstCzasu(czas)}});
    } else {
        c.out << "hub: " << TekstCzasu(czas) << '\n';
    }
    return WYJSCIE_OK;
}

// A hub on the network with the PAN ID, a hub whose PAN ID could not be read, or a network that could not be
// searched: each stops the write until the operator has looked (--force).
int KolizjaPan(TKontekstPolecenia& c, const TDecyzjaSieci& decyzja, uint8_t pan) {
    // Each of the three causes prints its own line. A failed search and hubs whose PAN ID could
    // not be read also go into jsonBledu, so the error document carries them.
    const TKolizjaPan& kolizja = decyzja.kolizja;
    if (!kolizja.kolizje.isEmpty()) {
        c.err << "veltra-cli: net: hub " << NumeryKolizji(kolizja) << " on this network already uses PAN ID "
              << pan << "; sensors may join the wrong hub" << Qt::endl;
    }
    if (kolizja.blad) {
        c.jsonBledu[QStringLiteral("search_error")] = OpisBleduGniazda(*kolizja.blad);
        c.err << "veltra-cli: net: the network could not be searched: " << OpisBleduGniazda(*kolizja.blad)
              << "; a hub there may already use PAN ID " << pan << Qt::endl;
    }
    if (!kolizja.nieodczytane.isEmpty()) {
        QJsonArray nieodczytane;
        for (const TNieodczytanyRejestrator& r : kolizja.nieodczytane) {
            nieodczytane.append(QJsonObject{{"serial", qint64(r.numer)},
                                            {"addresses", QJsonArray::fromStringList(r.adresy)}});
        }
        c.jsonBledu[QStringLiteral("unchecked")] = nieodczytane;
        c.err << "veltra-cli: net: the PAN ID of hub " << OpisNieodczytanych(kolizja)
              << " could not be read; it may already use PAN ID " << pan << Qt::endl;
    }
    // Niepelna picks the advice: when not every hub could be checked, the operator is asked to
    // check the PAN IDs before forcing.
    c.err << "veltra-cli: net: "
          << (kolizja.Niepelna() ? "check the PAN ID of the hubs on this network, then --force writes it"
                                 : "--force writes it anyway")
          << "; nothing was written" << Qt::endl;
    // decyzja.Wynik() picks which outcome of the catalogue names this refusal.
    return c.Porazka(decyzja.Wynik());
}

// One field of the network record as `net --restore` shows a change; secrets are named, never shown.
int Siec(TKontekstPolecenia& c) {
    // Listing the kept copies touches nothing on the hub.
    if (c.z.kopie) {
        return KopieSieci(c);
    }
    eth_config_t kopia{};
    // The copy is read and checked against --serial before any hub is chosen, so a wrong file
    // sends nothing.
    if (c.z.przywroc) {
        const int wynik = RekordDoPrzywrocenia(c, kopia);
        if (wynik != WYJSCIE_OK) {
            return wynik;
        }
    }
    // A plain read needs no chosen hub; a restore or a change does, because it writes.
    if ((c.z.przywroc || c.z.zmieniaSiec()) && !c.WybierzRejestrator()) {
        return WYJSCIE_CENTRALA;
    }
    if (c.z.przywroc) {
        const auto opis = OpisKopiiSieci(*c.z.przywroc);
        // Compared against the hub actually chosen: the one --serial names, or the one read now.
        // --force allows a copy from another hub.
        if (opis && !c.z.wymus && opis->numer != c.NumerRejestratora()) {
            c.err << "veltra-cli: net: " << *c.z.przywroc << " is a copy from hub " << opis->numer
                  << ", and this hub is " << c.NumerRejestratora()
                  << "; --force writes it anyway; nothing was sent" << Qt::endl;
            return WYJSCIE_CENTRALA;
        }
    }
    eth_config_t e{};
    int32_t kod = c.k.OdczytajETHVEltraPonow(e, c.adres, c.t);
    if (kod != KOD_OK) {
        return c.Blad(kod, QStringLiteral("reading the network record"));
    }
    // The record as read is kept apart: the change list compares against it, and it is handed to
    // ZmienUstawieniaSieci beside the new record.
    const eth_config_t odczytany = e;
    if (c.z.przywroc) {
        // A restore replaces the whole record. Otherwise only the options given change their
        // fields; for example, --ip alone leaves mask, gateway, DHCP and PAN ID as read.
        e = kopia;
    } else {
        if (c.z.dhcp) {
            e.ip_from_dhcp = *c.z.dhcp ? 1 : 0;
        }
        const auto kopiuj = [](const std::optional<std::array<uint8_t, 4>>& z, uint8_t* cel) {
            if (z) {
                std::memcpy(cel, z->data(), 4);
            }
        };
        kopiuj(c.z.ip, e.ip);
        kopiuj(c.z.maska, e.subnet);
        kopiuj(c.z.brama, e.gateway);
        if (c.z.pan) {
            e.pan_id_radio = *c.z.pan;
        }
    }
    QJsonObject wynik;
    if (c.z.przywroc || c.z.zmieniaSiec()) {
        // For a restore, the changes are printed and flushed before the write, so they are seen
        // even if the write then fails.
        const QJsonArray zmiany = ZmianyRekordu(odczytany, e);
        if (c.z.przywroc) {
            wynik[QStringLiteral("changes")] = zmiany;
            if (!c.z.json) {
                for (const auto& zmiana : zmiany) {
                    const QJsonObject z = zmiana.toObject();
                    c.out << "change " << z["field"].toString() << ": " << z["from"].toString() << " -> "
                          << z["to"].toString() << '\n';
                }
                if (zmiany.isEmpty()) {
                    c.out << "no change: the hub holds this record\n";
                }
                c.out.flush();
            }
        }
        // A restore that changes nothing writes nothing. A change made by options is written even
        // when it equals what was read.
        if (!zmiany.isEmpty() || !c.z.przywroc) {
            const TDecyzjaSieci decyzja = ZmienUstawieniaSieci(c.k, c.adres, c.t, c.NumerRejestratora(),
                                                               {odczytany}, e, c.wybrany, c.z.wymus);
            // Address problems stop the command before any write, with one line per problem.
            if (!decyzja.problemyAdresu.isEmpty()) {
                for (const TProblemAdresu p : decyzja.problemyAdresu) {
                    c.err << "veltra-cli: net: " << OpisProblemuAdresuAng(p) << Qt::endl;
                }
                c.err << "veltra-cli: net: this fixed address cannot work; --force writes it anyway; nothing "
                         "was written"
                      << Qt::endl;
                return c.Porazka(decyzja.Wynik());
            }
            // No write result and no address problem means the PAN ID check stopped the write.
            if (!decyzja.zapis) {
                return KolizjaPan(c, decyzja, e.pan_id_radio);
            }
            const TWynikZapisu& w = *decyzja.zapis;
            // The backup's path is reported whenever a backup was made, except when the backup
            // step itself failed; in that case BladZapisu tells it.
            if (!w.kopia.isEmpty() && w.etap != TEtapZapisu::Kopia) {
                wynik[QStringLiteral("backup")] = w.kopia;
                if (!c.z.json) {
                    c.out << "backup: " << w.kopia << '\n';
                }
            }
            if (!w.potwierdzony()) {
                // Lines already printed to `out` are pushed out before the failure is handled.
                c.out.flush();
                return c.BladZapisu(w, QStringLiteral("writing the network record"));
            }
            // The hub goes on with the settings it started with until it restarts; nothing here restarts it.
            c.postep << "veltra-cli: net: written; the hub takes the new settings when it restarts "
                        "('veltra-cli restart')"
                     << Qt::endl;
        }
    }
    // The final print shows the record as written, or as read when nothing was written. In JSON it
    // joins the changes and the backup in one document.
    if (c.z.json) {
        wynik[QStringLiteral("dhcp")] = e.ip_from_dhcp == 1;
        wynik[QStringLiteral("ip")] = TekstIPv4(e.ip);
        wynik[QStringLiteral("mask")] = TekstIPv4(e.subnet);
        wynik[QStringLiteral("gateway")] = TekstIPv4(e.gateway);
        wynik[QStringLiteral("pan_id")] = e.pan_id_radio;
        c.Json(wynik);
    } else {
        c.out << "dhcp: " << (e.ip_from_dhcp == 1 ? "yes" : "no") << "\nip: " << TekstIPv4(e.ip)
              << "\nmask: " << TekstIPv4(e.subnet) << "\ngateway: " << TekstIPv4(e.gateway)
              << "\npan_id: " << e.pan_id_radio << '\n';
    }
    return WYJSCIE_OK;
}

// New sensors of one search tick: listed now, not before the search, and answering a reading.
int Paruj(TKontekstPolecenia& c) {
    if (!c.WybierzRejestrator()) {
        return WYJSCIE_CENTRALA;
    }
    QByteArray blok;
    int32_t kod = c.k.OdczytajPamiecRadioSentaroPonow(blok, c.adres, c.t);
    if (kod != KOD_OK) {
        return c.Blad(kod, QStringLiteral("reading the radio memory"));
    }
    // The sensors registered before the search form the known set; only other numbers count as
    // new.
    const QList<uint16_t> przed = CzujnikiZPamieci(blok);
    const QSet<uint16_t> znane(przed.begin(), przed.end());

    // Ended by the terminal, the session or a service manager alike: the hub must not stay searching, even
    // when the signal comes while the search is being switched on.
    TPrzerwanie przerwanie;
    const TWynikZapisu start = RozpocznijParowanie(c.k, c.adres, c.t, c.z.ws, c.wybrany);
    if (!start.potwierdzony()) {
        return c.BladZapisu(start, QStringLiteral("starting the search"));
    }
    c.postep << "veltra-cli: pair: searching for new " << (c.z.ws ? "WS " : "") << "sensors for "
             << c.z.sekundy.value_or(60) << " s; Ctrl+C ends the search early" << Qt::endl;
    // Whoever reads the list has gone (`pair | head -n 1`): the search ends as on a signal.
    const auto* plikWyjscia = qobject_cast<const QFileDevice*>(c.out.device());
    const auto wyjscieZamkniete = [&] {
        return c.out.status() != QTextStream::Ok || (plikWyjscia && OdbiorcaOdszedl(plikWyjscia->handle()));
    };
    QList<uint16_t> nowe;
    // The deadline comes from --seconds and is 60 by default, that is 60000 ms.
    const QDeadlineTimer koniec(c.z.sekundy.value_or(60) * 1000);
    // Each pass searches once, stops if the deadline has passed, reports the time left, then waits
    // until the 2000 ms tick ends. The wait is broken early by a signal, a closed output or the
    // deadline.
    while (!TPrzerwanie::Bylo() && !wyjscieZamkniete()) {
        QDeadlineTimer takt(TAKT_PAROWANIA_MS);
        SzukajNowych(c, znane, nowe);
        if (koniec.hasExpired()) {
            break;
        }
        // The seconds left are rounded up: 1500 ms left prints 2 s, and 999 ms prints 1 s.
        c.postep << "veltra-cli: pair: " << (koniec.remainingTime() + 999) / 1000 << " s left, "
                 << nowe.size() << " new so far" << Qt::endl;
        while (!TPrzerwanie::Bylo() && !wyjscieZamkniete() && !takt.hasExpired() && !koniec.hasExpired()) {
            TFkomunikacja::Czekaj(50);
        }
    }
    // Reached on every way out of the loop (deadline, signal or closed output), so the hub is
    // always told to end the search.
    const TKoniecParowania koniecSzukania = ZakonczSzukanieCzujnikow(c.k, c.adres, c.t, c.wybrany, true);
    // The signal handling is given back only after the hub has been told to end the search.
    przerwanie.Oddaj();
    QJsonArray lista;
    for (const uint16_t nr : nowe) {
        lista.append(nr);
    }
    // The sensors found are paired whatever comes after, so a failure's one JSON document names them too.
    c.jsonBledu.insert(QStringLiteral("new_sensors"), lista);
    if (!koniecSzukania.koniec.potwierdzony()) {
        const int blad = c.BladZapisu(koniecSzukania.koniec, QStringLiteral("ending the search"));
        // Even when the end was not confirmed, a restart may have been sent; the operator is told,
        // because a restart also ends a search.
        if (koniecSzukania.restart) {
            c.err << "veltra-cli: pair: the hub was told to restart all the same, which ends a search"
                  << Qt::endl;
        }
        return blad;
    }
    // Once the end is confirmed, the restart's outcome is checked as a failure of its own.
    if (!koniecSzukania.restart->potwierdzony()) {
        return c.BladZapisu(*koniecSzukania.restart, QStringLiteral("restarting after the search"));
    }
    if (c.z.json) {
        c.Json({{"new_sensors", lista}});
    }
    // The text summary is skipped when the reader has gone; the JSON document is written
    // regardless.
    if (!c.z.json && !wyjscieZamkniete()) {
        c.out << "search " << (TPrzerwanie::Bylo() ? "ended early" : "ended") << ": " << nowe.size()
              << " new sensor" << (nowe.size() == 1 ? "" : "s")
              << "; the hub left search mode and restarted\n";
    }
    return WYJSCIE_OK;
}

int Raport(TKontekstPolecenia& c) {
    TDaneRaportu dane;
    QString co;
    // ZbierzDaneRaportu sets `co` to the step that failed, so Blad can name it.
    const int32_t kod = ZbierzDaneRaportu(c.k, c.adres, c.t, dane, co);
    if (kod != KOD_OK) {
        return c.Blad(kod, co);
    }
    // The operator's typed texts are cleaned before they reach the report.
    dane.obiekt = OczyscTekstWpisany(c.z.obiekt);
    dane.klient = OczyscTekstWpisany(c.z.klient);
    dane.instalator = OczyscTekstWpisany(c.z.instalator);
    QString bladNazw;
    // Sensor names are read for the hub's serial. When they cannot be read, the report goes on
    // without them and only a progress line says so.
    dane.nazwy = CzytajNazwyCzujnikow(dane.numer, bladNazw);
    if (!bladNazw.isEmpty()) {
        c.postep << "veltra-cli: report: the report has no sensor names: " << bladNazw << Qt::endl;
    }
    // JSON mode writes no PDF; it prints the data and keeps it as the last report.
    if (c.z.json) {
        c.Json(JsonRaportu(dane));
        ZachowajOstatniRaport(dane);
        return WYJSCIE_OK;
    }
    QString blad;
    // The folder and an existing file were already checked in WykonajKomende before anything was
    // sent; --force is passed on here for the write itself.
    if (!ZapiszRaport(dane, c.z.plikRaportu, blad, c.z.wymus)) {
        c.err << "veltra-cli: report: " << blad << Qt::endl;
        return c.Porazka(TWynik::Plik);
    }
    c.out << "report: " << c.z.plikRaportu << " (hub " << dane.numer << ", " << dane.czujniki.size()
          << " sensors)\n";
    return WYJSCIE_OK;
}

int Doktor(TKontekstPolecenia& c) {
    const int wynik = WykonajDoktora(c.z.json, c.out);
    // Marks the status as the doctor's verdict, so a nonzero one gets no JSON error document.
    c.wynikJestOcena = true;
    return wynik;
}

int Pakiet(TKontekstPolecenia& c) {
    // An existing file, a dangling link included, is refused before the bundle is built, unless
    // --force is given.
    if (!c.z.wymus && Istnieje(c.z.plikPakietu)) {
        return OdmowaIstniejacego(c, c.z.plikPakietu, QStringLiteral("nothing was written"));
    }
    return WykonajPakiet(c.z.plikPakietu, c.z.json, c.out, c.err, c.kodBledu);
}

// The hub's address, from --hub-ip or a discovery; WYJSCIE_OK when exactly one address answers as the hub.

QList<TWierszPortu> ListaPortow() {
    QList<TWierszPortu> wiersze;
    // Each described port becomes its index and the name that index gives. Only probed ports are
    // checked for why they could not be used.
    for (const TOpisPortu& opis : PodajOpisyPortow()) {
        const int indeks = IndeksPortu(opis.nazwa);
        const QString powod =
            opis.sondowany ? OpisPowoduPortuPoAngielsku(SprawdzPort(indeks), NazwaPortu(indeks)) : QString();
        wiersze.append({indeks, NazwaPortu(indeks), opis.sondowany, powod});
    }
    return wiersze;
}

namespace {

// The link to the hub that --port or --lan names; false (reported) for a serial port that is not there.
bool UstawPolaczenie(TKontekstPolecenia& c) {
    const TZlecenie& z = c.z;
    // --lan sets a network link. With neither --lan nor --port the parameters stay as built, which
    // suits commands that talk to no hub.
    if (z.lan) {
        c.t = TParamTrans::DoSieci(*z.lan);
        return true;
    }
    if (!z.port) {
        return true;
    }
    // A path that names nothing is told as such, before the link reports a failed open.
    // Windows' own device names ("\\.\COM12") are no files: the port's index names them.
    if (QDir::isAbsolutePath(*z.port) && !QFileInfo::exists(*z.port) && IndeksPortu(*z.port) < 0) {
        c.BladPortu(TPowodPortu::Zniknal);
        return false;
    }
    // A device path the system does not list (a pseudo-terminal, say) is offered the way tests offer one.
    const QByteArray dodatkowe = qgetenv("VELTRA_PORTS");
    // The named port is put in front of whatever VELTRA_PORTS held, joined with ':', and the port
    // names are read again so that IndeksPortu can find it. For example, /dev/pts/3 with
    // VELTRA_PORTS=/dev/pts/4 gives "/dev/pts/3:/dev/pts/4".
    qputenv("VELTRA_PORTS", z.port->toLocal8Bit() + (dodatkowe.isEmpty() ? "" : ":" + dodatkowe));
    PodajNazwyPortow();
    c.t.port = IndeksPortu(*z.port);
    // The serial speed is always 115200.
    c.t.predkosc = PREDKOSC_115200;
    if (c.t.port < 0) {
        c.BladPortu(TPowodPortu::Zniknal);
        return false;
    }
    return true;
}

int WykonajKomende(TKontekstPolecenia& c) {
    const TZlecenie& z = c.z;
    // The report's folder and file are checked before the link is set up, so a report that could
    // not be saved sends nothing. JSON mode writes no file, so it skips the checks.
    if (!z.json && !z.plikRaportu.isEmpty()) {
        const QString brak = BrakujacyKatalog(z.plikRaportu);
        if (!brak.isEmpty()) {
            c.err << "veltra-cli: report: the folder " << brak << " does not exist, so " << z.plikRaportu
                  << " cannot be written; nothing was sent and no folder was made" << Qt::endl;
            return c.Porazka(TWynik::BrakKatalogu);
        }
        if (!z.wymus && Istnieje(z.plikRaportu)) {
            return OdmowaIstniejacego(c, z.plikRaportu, QStringLiteral("nothing was sent"));
        }
    }
    if (!UstawPolaczenie(c)) {
        return WYJSCIE_CENTRALA;
    }
    const TKomenda* komenda = ZnajdzKomende(z.komenda);
    // A name found in the table but without a step is refused the same way as an unknown one.
    if (!komenda || !komenda->wykonaj) {
        c.err << "veltra-cli: unknown command " << z.komenda << Qt::endl;
        return c.Porazka(TWynik::Uzycie);
    }
    try {
        // Only commands that need the hub run the LAN lookup, so a command without a hub does no
        // discovery.
        if (z.lan && z.potrzebujeCentrali()) {
            const int znaleziona = ZnajdzCentraleLAN(c, *z.lan);
            if (znaleziona != WYJSCIE_OK) {
                return znaleziona;
            }
        }
        return komenda->wykonaj(c);
    } catch (const TBladGniazda& e) {
        c.err << "veltra-cli: " << z.komenda << ": network error: " << OpisBleduGniazda(e) << Qt::endl;
        return c.Porazka(TWynik::Siec);
    }
}

// The lines of a failure as one message, without the program's name in front of each.
QString KomunikatBledu(const QString& tekst) {
    QStringList linie;
    for (QString linia : tekst.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // 12 is the length of "veltra-cli: ". For example, "veltra-cli: net: a\nveltra-cli: net:
        // b" becomes "net: a; net: b".
        if (linia.startsWith(QLatin1String("veltra-cli: "))) {
            linia.remove(0, 12);
        }
        linie << linia;
    }
    return linie.join(QLatin1String("; "));
}

} // namespace

QString BrakujacyKatalog(const QString& plik) {
    // Returns the absolute folder of the path when it is not an existing directory, else an empty
    // string. For example, "out/r.pdf" with no "out" folder gives that folder's absolute path.
    const QString katalog = QFileInfo(plik).absolutePath();
    return QFileInfo(katalog).isDir() ? QString() : katalog;
}

QByteArray JsonBledu(const QString& kod, const QString& komunikat, QJsonObject dodatki) {
    // "error" is inserted into the extras, replacing any key of that name; extras such as
    // "new_sensors" stay beside it in one document.
    dodatki.insert(QStringLiteral("error"), QJsonObject{{"code", kod}, {"message", komunikat}});
    return QJsonDocument(dodatki).toJson(QJsonDocument::Compact);
}

int Wykonaj(const TZlecenie& z, TFkomunikacja& k, QTextStream& wyjscie, QTextStream& bledy) {
    // Failures are gathered so that --json can repeat them where a script reads; they reach `bledy` as
    // written, once the command ends.
    QString tekstBledow;
    QTextStream bufor(&tekstBledow);
    // The context's err is the buffer, while postep writes straight to `bledy`. Progress lines
    // therefore appear at once, and failures come out together when the command ends.
    TKontekstPolecenia c{z, k, wyjscie, bufor, {}, z.AdresCentrali(), z.serial, bledy};
    const int wynik = WykonajKomende(c);
    bufor.flush();
    bledy << tekstBledow;
    bledy.flush();
    // An error document is written only for a failure with --json that is not a verdict. Its code
    // is the one reported last; otherwise the usage code for WYJSCIE_UZYCIE, else the generic
    // failure code.
    if (wynik != WYJSCIE_OK && z.json && !c.wynikJestOcena) {
        const QString kod = !c.kodBledu.isEmpty()     ? c.kodBledu
                            : wynik == WYJSCIE_UZYCIE ? KodWyniku(TWynik::Uzycie)
                                                      : KodWyniku(TWynik::Nieudany);
        wyjscie << JsonBledu(kod, KomunikatBledu(tekstBledow), c.jsonBledu) << Qt::endl;
    }
    return wynik;
}
