#include "polecenia.h"

#include "adres_staly.h"
#include "blad_gniazda.h"
#include "czas.h"
#include "czujniki.h"
#include "dekodery.h"
#include "kody.h"
#include "komunikacja.h"
#include "kopie_sieci.h"
#include "odkrywanie_hubow.h"
#include "porty.h"
#include "powod_portu.h"
#include "raport.h"
#include "raport_plik.h"
#include "sygnaly.h"
#include "zapisy.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>

namespace {

constexpr int TAKT_PAROWANIA_MS = 2000;

std::atomic<bool> przerwano{false};

extern "C" void PrzerwijParowanie(int) {
    przerwano = true;
}

struct TKontekst {
    const TZlecenie& z;
    TFkomunikacja& k;
    QTextStream& out;
    QTextStream& err;
    TParamTrans t;
    uint8_t adres;
    TWybranyRejestrator wybrany;

    int Blad(int32_t kod, const QString& co) {
        err << "veltra-cli: " << z.komenda << ": " << co << ": " << NazwaKodu(kod) << " (" << kod
            << "): " << OpisKodu(kod) << Qt::endl;
        return WYJSCIE_CENTRALA;
    }

    // The serial number every write of this run checks: --serial, else the one the hub on the port gives
    // now, read once so that a hub put on the cable later is told apart. None on the LAN, where the envelope
    // names the hub. False (reported) when the hub does not give it or gives another.
    bool WybierzRejestrator() {
        if (z.lan) {
            return true;
        }
        if (wybrany) {
            const TWynikZapisu w = SprawdzRejestrator(k, t, *wybrany);
            if (!w.potwierdzony()) {
                BladZapisu(w, QStringLiteral("checking the hub"));
                return false;
            }
            return true;
        }
        uint32_t nr = 0;
        const int32_t kod = OdczytajNumerRejestratora(k, t, nr);
        if (kod != KOD_OK) {
            Blad(kod, QStringLiteral("reading the identity"));
            err << "veltra-cli: " << z.komenda << ": nothing was sent" << Qt::endl;
            return false;
        }
        wybrany = nr;
        return true;
    }

    // The hub's serial number: --lan's, else the one chosen by WybierzRejestrator.
    uint32_t NumerRejestratora() const { return z.lan ? *z.lan : wybrany.value_or(0); }

    // A write flow that did not end confirmed; `co` names the write.
    int BladZapisu(const TWynikZapisu& w, const QString& co) {
        // After the write went out the chosen hub may hold it; the check after it could not confirm it.
        const QString nic = w.wyslany ? co + QStringLiteral(" was sent but is not confirmed")
                                      : QStringLiteral("nothing was sent");
        switch (w.etap) {
        case TEtapZapisu::InnyRejestrator:
            err << "veltra-cli: " << z.komenda << ": another hub answers: the hub on the port is "
                << *w.numerRejestratora << ", not " << wybrany.value_or(0) << "; " << nic << Qt::endl;
            return WYJSCIE_CENTRALA;
        case TEtapZapisu::BrakOdpowiedzi:
            Blad(w.kod, QStringLiteral("the hub did not answer the identity check before ") + co);
            err << "veltra-cli: " << z.komenda << ": " << nic << Qt::endl;
            return WYJSCIE_CENTRALA;
        case TEtapZapisu::Zmieniony:
            err << "veltra-cli: " << z.komenda
                << ": the hub's settings have changed since they were read; nothing was written; read them "
                   "again"
                << Qt::endl;
            return WYJSCIE_CENTRALA;
        case TEtapZapisu::Zapis:
            return Blad(w.kod, co);
        case TEtapZapisu::OdczytZwrotny:
            return Blad(w.kod, QStringLiteral("reading back after ") + co);
        case TEtapZapisu::Kopia:
            if (w.kod != KOD_OK) {
                Blad(w.kod, w.kopia);
            } else {
                err << "veltra-cli: " << z.komenda << ": keeping a copy of the record: " << w.kopia
                    << Qt::endl;
            }
            err << "veltra-cli: " << z.komenda << ": no copy of the record on the hub, so nothing was written"
                << Qt::endl;
            return WYJSCIE_CENTRALA;
        case TEtapZapisu::Niezgodny:
        case TEtapZapisu::Potwierdzony:
            break;
        }
        err << "veltra-cli: " << z.komenda << ": " << co << ": the hub does not read back what was sent"
            << Qt::endl;
        return WYJSCIE_CENTRALA;
    }

    void Json(const QJsonObject& o) { out << QJsonDocument(o).toJson(QJsonDocument::Compact) << Qt::endl; }
};

QString TekstCzasu(TDateTime c) {
    const QDateTime dt = DataCzasDoQt(c);
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QString TekstWartosci(const QJsonValue& v) {
    return v.isString() ? v.toString() : QString::number(v.toDouble(), 'g', 15);
}

int Porty(TKontekst& c) {
    QJsonArray lista;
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

int Odkryj(TKontekst& c) {
    QList<TRejestratorLAN> znalezione;
    try {
        znalezione = SzukajRejestratorowLAN(c.k);
    } catch (const TBladGniazda& e) {
        c.err << "veltra-cli: discover: " << OpisBleduGniazda(e) << Qt::endl;
        return WYJSCIE_CENTRALA;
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
    if (znalezione.isEmpty()) {
        c.err << "veltra-cli: discover: no hub answered" << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    return WYJSCIE_OK;
}

int Info(TKontekst& c) {
    uint32_t data = 0, nr = 0;
    const int32_t kod = c.k.OdczytajSoftSentaroPonow(data, nr, c.adres, c.t, 14);
    if (kod != KOD_OK) {
        return c.Blad(kod, QStringLiteral("reading the identity"));
    }
    const QString typ = NazwaModelu(RodzajCentrali(data), WariantCentrali(data));
    if (c.z.json) {
        c.Json({{"serial", double(nr)},
                {"type", typ},
                {"firmware", int(data & 0xFFFF)},
                {"soft_word", double(data)}});
    } else {
        c.out << "serial: " << nr << "\ntype: " << typ << "\nfirmware: " << (data & 0xFFFF)
              << "\nsoft word: 0x" << QString::number(data, 16).rightJustified(8, QLatin1Char('0')) << '\n';
    }
    return WYJSCIE_OK;
}

int Czujniki(TKontekst& c) {
    QByteArray blok;
    const int32_t kod = c.k.OdczytajPamiecRadioSentaroPonow(blok, c.adres, c.t);
    if (kod != KOD_OK) {
        return c.Blad(kod, QStringLiteral("reading the radio memory"));
    }
    QJsonArray lista;
    QSet<uint16_t> widziane;
    for (const uint16_t nr : CzujnikiZPamieci(blok)) {
        if (widziane.contains(nr)) {
            continue;
        }
        widziane.insert(nr);
        TDanePAVO d;
        QByteArray r;
        const bool ok = c.k.odczytRadioSentaroPonow(r, d, c.adres, nr, c.t) == KOD_OK;
        const QJsonValue brak(QStringLiteral("no-reading"));
        QJsonArray wartosci;
        for (const double v : {d.temperatura, d.wilg, d.pom3, double(d.AlarmVOLMA)}) {
            wartosci.append(ok ? WartoscJson(v) : brak);
        }
        const QJsonObject w{{"serial", nr},       {"kind", ok ? QJsonValue(d.status) : QJsonValue()},
                            {"values", wartosci}, {"time", TekstCzasu(d.czas_odczytu)},
                            {"signal", d.sygnal}, {"battery", d.bateria}};
        if (c.z.json) {
            lista.append(w);
        } else {
            c.out << nr << '\t' << (ok ? QString::number(d.status) : QStringLiteral("-"));
            for (const auto& v : wartosci) {
                c.out << '\t' << TekstWartosci(v);
            }
            c.out << '\t' << w["time"].toString() << '\t' << d.sygnal << '\t' << d.bateria << '\n';
        }
    }
    if (c.z.json) {
        c.Json({{"sensors", lista}});
    }
    return WYJSCIE_OK;
}

int Usun(TKontekst& c) {
    if (!c.WybierzRejestrator()) {
        return WYJSCIE_CENTRALA;
    }
    // A removal of a sensor the hub does not hold would be reported done, as the memory then lacks it.
    QByteArray blok;
    const int32_t kod = c.k.OdczytajPamiecRadioSentaroPonow(blok, c.adres, c.t);
    if (kod != KOD_OK) {
        c.Blad(kod, QStringLiteral("reading the radio memory"));
        c.err << "veltra-cli: remove: nothing was sent" << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    if (!CzujnikiZPamieci(blok).contains(c.z.czujnik)) {
        c.err << "veltra-cli: remove: sensor " << c.z.czujnik << " is not registered in hub "
              << c.NumerRejestratora() << "; nothing was sent" << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    const TWynikZapisu w = UsunCzujnikRejestratora(c.k, c.adres, c.t, c.z.czujnik, c.wybrany);
    if (!w.potwierdzony()) {
        if (w.etap == TEtapZapisu::Niezgodny) {
            c.err << "veltra-cli: remove: sensor " << c.z.czujnik << " is still listed by the hub"
                  << Qt::endl;
            return WYJSCIE_CENTRALA;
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

int Restart(TKontekst& c) {
    if (!c.WybierzRejestrator()) {
        return WYJSCIE_CENTRALA;
    }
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

int Status(TKontekst& c) {
    int32_t status = 0, typSMS = 0;
    const int32_t kod = c.k.OdczytajStatusLANVeltraPonow(status, typSMS, c.adres, c.t);
    if (kod != KOD_OK) {
        return c.Blad(kod, QStringLiteral("reading the network status"));
    }
    if (c.z.json) {
        c.Json({{"status", status}, {"typSMS", typSMS}});
    } else {
        c.out << "status: " << status << "\ntypSMS: " << typSMS << '\n';
    }
    return WYJSCIE_OK;
}

int Zegar(TKontekst& c) {
    TDateTime czas = 0.0;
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

// One field of the network record as `net --restore` shows a change; secrets are named, never shown.
struct TPoleRekordu {
    const char* nazwa;
    size_t przesuniecie;
    size_t rozmiar;
    enum { Adres, Liczba, Tekst, Tajne } rodzaj;
};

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
static_assert(sizeof POLA_REKORDU / sizeof POLA_REKORDU[0] == 18);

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
    return QStringLiteral("(hidden)");
}

// The fields `nowy` changes against `stary`, as "field: old -> new" lines (or JSON objects).
QJsonArray ZmianyRekordu(const eth_config_t& stary, const eth_config_t& nowy) {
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

int KopieSieci(TKontekst& c) {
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
int RekordDoPrzywrocenia(TKontekst& c, eth_config_t& rekord) {
    QString blad;
    if (!CzytajKopieSieci(*c.z.przywroc, rekord, blad)) {
        c.err << "veltra-cli: net: " << blad << "; nothing was sent" << Qt::endl;
        return WYJSCIE_UZYCIE;
    }
    const auto opis = OpisKopiiSieci(*c.z.przywroc);
    // --serial names the hub meant; a copy from another one is refused even with --force.
    if (c.z.serial && !opis) {
        c.err << "veltra-cli: net: " << *c.z.przywroc << " is not named SERIAL-yyyyMMdd-HHmmss.bin, so it "
              << "cannot be checked against --serial " << *c.z.serial << "; nothing was sent" << Qt::endl;
        return WYJSCIE_UZYCIE;
    }
    if (c.z.serial && opis->numer != *c.z.serial) {
        c.err << "veltra-cli: net: " << *c.z.przywroc << " is a copy from hub " << opis->numer
              << ", not from hub " << *c.z.serial << " that --serial names; nothing was sent" << Qt::endl;
        return WYJSCIE_UZYCIE;
    }
    if (!opis && !c.z.wymus) {
        c.err << "veltra-cli: net: " << *c.z.przywroc
              << " is not named SERIAL-yyyyMMdd-HHmmss.bin, so its hub is unknown; --force writes it anyway"
              << Qt::endl;
        return WYJSCIE_UZYCIE;
    }
    return WYJSCIE_OK;
}

int Siec(TKontekst& c) {
    if (c.z.kopie) {
        return KopieSieci(c);
    }
    eth_config_t kopia{};
    if (c.z.przywroc) {
        const int wynik = RekordDoPrzywrocenia(c, kopia);
        if (wynik != WYJSCIE_OK) {
            return wynik;
        }
    }
    if ((c.z.przywroc || c.z.zmieniaSiec()) && !c.WybierzRejestrator()) {
        return WYJSCIE_CENTRALA;
    }
    if (c.z.przywroc) {
        const auto opis = OpisKopiiSieci(*c.z.przywroc);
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
    const eth_config_t odczytany = e;
    if (c.z.przywroc) {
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
        if (NowyAdresStaly(odczytany, e) && !c.z.wymus) {
            const QList<TProblemAdresu> problemy = SprawdzAdresStaly(e);
            if (!problemy.isEmpty()) {
                for (const TProblemAdresu p : problemy) {
                    c.err << "veltra-cli: net: " << OpisProblemuAdresuAng(p) << Qt::endl;
                }
                c.err << "veltra-cli: net: this fixed address cannot work; --force writes it anyway; nothing "
                         "was written"
                      << Qt::endl;
                return WYJSCIE_UZYCIE;
            }
        }
        if (!zmiany.isEmpty() || !c.z.przywroc) {
            const TWynikZapisu w = ZapiszRekordSieci(c.k, c.adres, c.t, odczytany, e, c.wybrany);
            if (!w.kopia.isEmpty() && w.etap != TEtapZapisu::Kopia) {
                wynik[QStringLiteral("backup")] = w.kopia;
                if (!c.z.json) {
                    c.out << "backup: " << w.kopia << '\n';
                }
            }
            if (!w.potwierdzony()) {
                c.out.flush();
                return c.BladZapisu(w, QStringLiteral("writing the network record"));
            }
        }
    }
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
void SzukajNowych(TKontekst& c, const QSet<uint16_t>& znane, QList<uint16_t>& nowe) {
    const auto znany = [&](int32_t nr) {
        return znane.contains(uint16_t(nr)) || nowe.contains(uint16_t(nr));
    };
    SprawdzNoweCzujniki(c.k, c.adres, c.t, znany, nullptr, [&](int32_t nr) {
        nowe.append(uint16_t(nr));
        if (!c.z.json) {
            c.out << "new sensor: " << nr << Qt::endl;
        }
    });
}

int Paruj(TKontekst& c) {
    if (!c.WybierzRejestrator()) {
        return WYJSCIE_CENTRALA;
    }
    QByteArray blok;
    int32_t kod = c.k.OdczytajPamiecRadioSentaroPonow(blok, c.adres, c.t);
    if (kod != KOD_OK) {
        return c.Blad(kod, QStringLiteral("reading the radio memory"));
    }
    const QList<uint16_t> przed = CzujnikiZPamieci(blok);
    const QSet<uint16_t> znane(przed.begin(), przed.end());

    przerwano = false;
    // Ended by the terminal, the session or a service manager alike: the hub must not stay searching, even
    // when the signal comes while the search is being switched on.
    const auto poprzedni = std::signal(SIGINT, PrzerwijParowanie);
    const auto poprzedniTerm = std::signal(SIGTERM, PrzerwijParowanie);
    const auto poprzedniHup = std::signal(SIGHUP, PrzerwijParowanie);
    const TWynikZapisu start = RozpocznijParowanie(c.k, c.adres, c.t, c.z.ws, c.wybrany);
    if (!start.potwierdzony()) {
        std::signal(SIGINT, poprzedni);
        std::signal(SIGTERM, poprzedniTerm);
        std::signal(SIGHUP, poprzedniHup);
        return c.BladZapisu(start, QStringLiteral("starting the search"));
    }
    // Whoever reads the list has gone (`pair | head -n 1`): the search ends as on a signal.
    const auto* plikWyjscia = qobject_cast<const QFileDevice*>(c.out.device());
    const auto wyjscieZamkniete = [&] {
        return c.out.status() != QTextStream::Ok || (plikWyjscia && OdbiorcaOdszedl(plikWyjscia->handle()));
    };
    QList<uint16_t> nowe;
    const QDeadlineTimer koniec(c.z.sekundy * 1000);
    while (!przerwano && !wyjscieZamkniete()) {
        QDeadlineTimer takt(TAKT_PAROWANIA_MS);
        SzukajNowych(c, znane, nowe);
        if (koniec.hasExpired()) {
            break;
        }
        while (!przerwano && !wyjscieZamkniete() && !takt.hasExpired() && !koniec.hasExpired()) {
            TFkomunikacja::Czekaj(50);
        }
    }
    const TWynikZapisu koniecSzukania = ZakonczParowanie(c.k, c.adres, c.t, false, c.wybrany);
    std::signal(SIGINT, poprzedni);
    std::signal(SIGTERM, poprzedniTerm);
    std::signal(SIGHUP, poprzedniHup);
    if (c.z.json) {
        QJsonArray lista;
        for (const uint16_t nr : nowe) {
            lista.append(nr);
        }
        c.Json({{"new_sensors", lista}});
    }
    if (!koniecSzukania.potwierdzony()) {
        return c.BladZapisu(koniecSzukania, QStringLiteral("ending the search"));
    }
    // The hub was checked just now, before the end of the search.
    const TWynikZapisu restart = UruchomPonownieRejestrator(c.k, c.adres, c.t, std::nullopt);
    if (!restart.potwierdzony()) {
        return c.BladZapisu(restart, QStringLiteral("restarting after the search"));
    }
    return WYJSCIE_OK;
}

int Raport(TKontekst& c) {
    TDaneRaportu dane;
    QString co;
    const int32_t kod = ZbierzDaneRaportu(c.k, c.adres, c.t, dane, co);
    if (kod != KOD_OK) {
        return c.Blad(kod, co);
    }
    if (c.z.json) {
        c.Json(JsonRaportu(dane));
        return WYJSCIE_OK;
    }
    QString blad;
    if (!ZapiszRaport(dane, c.z.plikRaportu, blad)) {
        c.err << "veltra-cli: report: " << blad << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    c.out << "report: " << c.z.plikRaportu << " (hub " << dane.numer << ", " << dane.czujniki.size()
          << " sensors)\n";
    return WYJSCIE_OK;
}

// The hub's address, from --hub-ip or a discovery; WYJSCIE_OK when exactly one address answers as the hub.
int ZnajdzCentraleLAN(TKontekst& c, uint32_t nr) {
    if (c.z.ipCentrali) {
        c.k.DodajAdresCentrali(nr, TekstIPv4(c.z.ipCentrali->data()));
        return WYJSCIE_OK;
    }
    const QList<TRejestratorLAN> huby = SzukajRejestratorowLAN(c.k);
    const auto hub = std::find_if(huby.cbegin(), huby.cend(),
                                  [nr](const TRejestratorLAN& h) { return h.nrSeryjny == nr; });
    if (hub == huby.cend()) {
        c.err << "veltra-cli: " << c.z.komenda << ": hub " << nr << " did not answer the discovery"
              << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    if (hub->zdublowany()) {
        // Every device that claims the serial would receive the broadcast writes.
        c.err << "veltra-cli: " << c.z.komenda << ": two devices answer as hub " << nr << " ("
              << hub->adresyNumeru.join(QStringLiteral(", ")) << "); nothing will be written" << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    return WYJSCIE_OK;
}

} // namespace

QList<TWierszPortu> ListaPortow() {
    QList<TWierszPortu> wiersze;
    for (const TOpisPortu& opis : PodajOpisyPortow()) {
        const int indeks = IndeksPortu(opis.nazwa);
        const QString powod =
            opis.sondowany ? OpisPowoduPortu(SprawdzPort(indeks), NazwaPortu(indeks)) : QString();
        wiersze.append({indeks, NazwaPortu(indeks), opis.sondowany, powod});
    }
    return wiersze;
}

int Wykonaj(const TZlecenie& z, TFkomunikacja& k, QTextStream& wyjscie, QTextStream& bledy) {
    TKontekst c{z, k, wyjscie, bledy, {}, z.AdresCentrali(), z.serial};
    if (z.port) {
        // A device path the system does not list (a pseudo-terminal, say) is offered the way tests offer one.
        const QByteArray dodatkowe = qgetenv("VELTRA_PORTS");
        qputenv("VELTRA_PORTS", z.port->toLocal8Bit() + (dodatkowe.isEmpty() ? "" : ":" + dodatkowe));
        PodajNazwyPortow();
        c.t.port = IndeksPortu(*z.port);
        c.t.predkosc = PREDKOSC_115200;
        if (c.t.port < 0) {
            bledy << "veltra-cli: no serial port " << *z.port << Qt::endl;
            return WYJSCIE_CENTRALA;
        }
    } else if (z.lan) {
        c.t.port = PORT_UDP;
        c.t.predkosc = static_cast<int32_t>(*z.lan);
    }
    try {
        if (z.lan && z.potrzebujeCentrali()) {
            const int znaleziona = ZnajdzCentraleLAN(c, *z.lan);
            if (znaleziona != WYJSCIE_OK) {
                return znaleziona;
            }
        }
        const QString& kom = z.komenda;
        if (kom == "ports")
            return Porty(c);
        if (kom == "discover")
            return Odkryj(c);
        if (kom == "info")
            return Info(c);
        if (kom == "sensors")
            return Czujniki(c);
        if (kom == "remove")
            return Usun(c);
        if (kom == "restart")
            return Restart(c);
        if (kom == "status")
            return Status(c);
        if (kom == "clock")
            return Zegar(c);
        if (kom == "net")
            return Siec(c);
        if (kom == "pair")
            return Paruj(c);
        if (kom == "report")
            return Raport(c);
    } catch (const TBladGniazda& e) {
        bledy << "veltra-cli: " << z.komenda << ": network error: " << OpisBleduGniazda(e) << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    bledy << "veltra-cli: unknown command " << z.komenda << Qt::endl;
    return WYJSCIE_UZYCIE;
}
