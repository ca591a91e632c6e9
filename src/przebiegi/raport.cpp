/*
 * Gathers a hub's state into TDaneRaportu and renders it. ZbierzDaneRaportu reads the identity,
 * the clock, the network record and the sensor list in turn. DodajWizyte adds what a visit
 * recorded. CsvRaportu writes the data as a Polish spreadsheet and JsonRaportu as an object with
 * English keys. Staleness is judged the same way everywhere, by OdczytNieaktualny against the
 * report's creation time and d.maxWiekMin, so the CSV column, the JSON flag and the summary count
 * agree.
 */
#include "raport.h"

#include "czas.h"
#include "dekodery.h"
#include "porty.h"
#include "protokol.h"
#include "rodzaje_czujnikow.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace {

QString TekstCzasu(TDateTime c) {
    // A zero or negative time stands for "not read" and prints as an empty string, both in the CSV
    // and in the JSON clock.
    return c > 0.0 ? TekstCzasuIsoStrefa(DataCzasDoQt(c)) : QString();
}

bool Dhcp(const TDaneRaportu& d) {
    // DHCP counts only when the network record was read and its flag is exactly 1.
    return d.siec && d.siec->ip_from_dhcp == 1;
}

QString Tr(const char* tekst) {
    return QCoreApplication::translate("TRodzajeCzujnikow", tekst);
}

// A value for a spreadsheet in Polish: a number with a decimal comma, stays a number; a mark is the word the
// PDF shows for it, a value the sensor does not measure is left empty.
QString PomiarCsv(const TWierszCzujnika& w, double v) {
    // An unread row puts the "no reading" word in all four values, whatever the fields hold.
    if (!w.odczytany || v == BRAK_ODCZYTU) {
        return PoleCsv(Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "brak odczytu")), TPoleCsv::Tekst);
    }
    if (v == BLAD_CZUJNIKA) {
        return PoleCsv(Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "błąd czujnika")), TPoleCsv::Tekst);
    }
    if (v == CZUJNIK_ZGUBIONY) {
        return PoleCsv(Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "czujnik zgubiony")), TPoleCsv::Tekst);
    }
    // A value the sensor does not measure gives an empty cell; CsvRaportu leaves its unit empty
    // too.
    if (v == BRAK_WILGOTNOSCI) {
        return {};
    }
    // Fifteen significant digits, then a decimal comma: -5.3 becomes "-5,3". It is passed as a
    // number, so the leading minus is not escaped as a formula.
    return PoleCsv(QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')), TPoleCsv::Liczba);
}

QString Adres(const uint8_t* b) {
    // The four bytes are printed in stored order, b[0] first.
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

} // namespace

QString TekstCzasuIsoStrefa(const QDateTime& czas) {
    if (!czas.isValid()) {
        return {};
    }
    // A local time prints no offset in ISO form; the same moment at its own offset does.
    return czas.toOffsetFromUtc(czas.offsetFromUtc()).toString(Qt::ISODate);
}

QString TekstWersji(int firmware) {
    return QString::number(firmware);
}

bool OdczytNieaktualny(const TWierszCzujnika& w, const QDateTime& chwila, int maxWiekMin) {
    // A row without a reading or without a reading time is never stale: such a sensor is counted
    // as silent instead.
    if (!w.odczytany || w.czas_odczytu <= 0.0) {
        return false;
    }
    const QDateTime czas = DataCzasDoQt(w.czas_odczytu);
    // With maxWiekMin 120, a reading 121 minutes before `chwila` gives 7260 > 7200 seconds and is
    // stale; one exactly 120 minutes old is not. An invalid converted time is never stale.
    return czas.isValid() && czas.secsTo(chwila) > qint64(maxWiekMin) * 60;
}

void DodajWizyte(TDaneRaportu& d, const TWizyta& w) {
    d.obiekt = w.obiekt;
    d.klient = w.klient;
    d.instalator = w.instalator;
    d.sparowane = w.sparowane;
    d.usuniete = w.usuniete;
    d.pomiary = w.pomiary;
    d.odbior = w.odbior;
    // The staleness limit is taken from the acceptance run's thresholds only when the visit has a
    // run; otherwise `d` keeps the value it had.
    if (w.odbior) {
        d.maxWiekMin = w.odbior->progi.maxWiekMin;
    }
}

TPodsumowanieRaportu PodsumujRaport(const TDaneRaportu& d) {
    TPodsumowanieRaportu p;
    p.czujniki = d.czujniki.size();
    p.sparowane = d.sparowane.size();
    p.usuniete = d.usuniete.size();
    for (const TWierszCzujnika& w : d.czujniki) {
        // A silent sensor (unread, or signal 0) is counted only here and is left out of the
        // signal, battery and staleness counts.
        if (!w.odczytany || w.sygnal == 0) {
            ++p.milczace;
            continue;
        }
        // Each comparison adds 1 or 0. The same 20/50 grading applies to battery percent as to
        // signal.
        p.slabySygnal += PoziomWskaznika(w.sygnal) == TPoziom::Niski;
        p.niskaBateria += PoziomWskaznika(w.bateria) == TPoziom::Niski;
        p.nieaktualne += OdczytNieaktualny(w, d.utworzony, d.maxWiekMin);
    }
    return p;
}

TPoziom PoziomWskaznika(int wartosc) {
    // 20 and below is low, 21 to 50 medium, 51 and above good: 20 gives Niski, 50 gives Sredni, 51
    // gives Dobry.
    return wartosc <= 20 ? TPoziom::Niski : wartosc <= 50 ? TPoziom::Sredni : TPoziom::Dobry;
}

QJsonValue WartoscJson(double v) {
    const QString tekst = TekstPomiaru(v);
    bool liczba = false;
    // The text is tested by parsing it. A mark such as "sensor-error" does not parse and stays a
    // string, while any real value goes out as a JSON number.
    tekst.toDouble(&liczba);
    return liczba ? QJsonValue(v) : QJsonValue(tekst);
}

QString TekstPomiaru(double v) {
    if (v == BRAK_ODCZYTU) {
        return QStringLiteral("no-reading");
    }
    if (v == BLAD_CZUJNIKA) {
        return QStringLiteral("sensor-error");
    }
    if (v == BRAK_WILGOTNOSCI) {
        return QStringLiteral("absent");
    }
    if (v == CZUJNIK_ZGUBIONY) {
        return QStringLiteral("sensor-lost");
    }
    return QString::number(v, 'g', 15);
}

int32_t OdczytajTozsamosc(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, TTozsamoscRejestratora& r) {
    // The extended soft request carries both the model and the firmware. The type and firmware are
    // filled only on success, so a failing call leaves them as they were.
    const int32_t kod = k.OdczytajSoftSentaroPonow(r.soft, r.numer, adres, t, TYP_SOFT_ROZSZERZONY);
    if (kod == KOD_OK) {
        r.typ = NazwaModelu(RodzajCentrali(r.soft), WariantCentrali(r.soft));
        // The firmware version is the low 16 bits of the soft word.
        r.firmware = static_cast<int>(r.soft & 0xFFFF);
    }
    return kod;
}

int32_t ZbierzDaneRaportu(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, TDaneRaportu& d,
                          QString& co) {
    // The creation time is taken first; every later staleness check measures against it.
    d.utworzony = QDateTime::currentDateTime();
    d.lan = t.PrzezSiec();
    TTozsamoscRejestratora tozsamosc;
    // The identity is always asked at ADRES_IDENTYFIKACJI, whatever `adres` is. Failure here ends
    // the report, with `co` naming the step for the caller's message.
    const int32_t kod = OdczytajTozsamosc(k, ADRES_IDENTYFIKACJI, t, tozsamosc);
    if (kod != KOD_OK) {
        co = QStringLiteral("reading the identity");
        return kod;
    }
    d.numer = tozsamosc.numer;
    d.typ = tozsamosc.typ;
    d.firmware = tozsamosc.firmware;
    // On the LAN the connection lists every address the link holds for the number in t.predkosc,
    // comma separated; on a serial port it is the port's path.
    d.polaczenie = d.lan ? k.AdresyCentrali(static_cast<uint32_t>(t.predkosc)).join(QStringLiteral(", "))
                         : SciezkaPortu(t.port);
    TDateTime zegar = 0.0;
    // A failed clock read does not end the report: it stores 0, which prints as empty.
    d.zegarRejestratora = k.OdczytajCzasCentralkiRadiowejPonow(zegar, adres, t) == KOD_OK ? zegar : 0.0;
    // The PC time is taken right after the hub clock read, so the two can be compared for drift.
    d.zegarPC = QDateTime::currentDateTime();
    eth_config_t siec{};
    // A failed network read leaves `siec` unset, which gives empty CSV cells and a null "network"
    // in the JSON.
    if (k.OdczytajETHVEltraPonow(siec, adres, t) == KOD_OK) {
        d.siec = siec;
    }
    const TPrzebiegListy lista = OdczytajListeCzujnikow(k, adres, t);
    // The pass's verdict follows its last reading; only a radio memory that could not be read leaves no row.
    if (lista.kodPamieci != KOD_OK) {
        co = QStringLiteral("reading the sensor list");
        return lista.kodPamieci;
    }
    d.czujniki = lista.wiersze;
    return KOD_OK;
}

QString PoleCsv(QString pole, TPoleCsv rodzaj) {
    // A spreadsheet takes a cell that starts with one of these for a formula (OWASP's CSV injection); a
    // number the program wrote, a temperature of -5,3 among them, must stay a number it can compute with.
    static const QString formula = QStringLiteral("=+-@\t\r");
    // Only text cells are escaped, and only by their first character: "=SUM(A1)" becomes
    // "'=SUM(A1)".
    if (rodzaj == TPoleCsv::Tekst && !pole.isEmpty() && formula.contains(pole.front())) {
        pole.prepend(QLatin1Char('\''));
    }
    // RFC 4180 with ';' as the separator; a lone CR ends a row in some readers as LF does.
    static const QString cytuj = QStringLiteral(";\"\r\n");
    // Quoting comes after the apostrophe, so an escaped field is quoted as a whole. For example,
    // a"b;c becomes "a""b;c".
    if (std::any_of(pole.cbegin(), pole.cend(), [](QChar z) { return cytuj.contains(z); })) {
        pole.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + pole + QLatin1Char('"');
    }
    return pole;
}

QByteArray CsvRaportu(const TDaneRaportu& d) {
    // The report's language is the PDF's; only the JSON keeps English keys for scripts.
    const QStringList naglowek{"Czas raportu",
                               "Numer rejestratora",
                               "Typ rejestratora",
                               "Soft",
                               "Połączenie",
                               "Zegar rejestratora",
                               "Zegar komputera",
                               "DHCP",
                               "Adres IP",
                               "Maska podsieci",
                               "Brama domyślna",
                               "PAN ID",
                               "Obiekt",
                               "Klient",
                               "Instalator",
                               "Numer czujnika",
                               "Nazwa",
                               "Rodzaj",
                               "Nazwa rodzaju",
                               "Pomiar 1",
                               "Jednostka 1",
                               "Pomiar 2",
                               "Jednostka 2",
                               "Pomiar 3",
                               "Jednostka 3",
                               "Pomiar 4",
                               "Jednostka 4",
                               "Czas odczytu",
                               "Sygnał",
                               "Bateria",
                               "Stary odczyt",
                               "Dodany podczas wizyty"};
    const auto tekst = [](const QString& t) { return PoleCsv(t, TPoleCsv::Tekst); };
    const auto liczba = [](qint64 v) { return PoleCsv(QString::number(v), TPoleCsv::Liczba); };
    const auto takNie = [](bool tak) { return tak ? QStringLiteral("tak") : QStringLiteral("nie"); };
    QStringList hub{
        tekst(TekstCzasuIsoStrefa(d.utworzony)), liczba(d.numer),     tekst(d.typ),
        tekst(TekstWersji(d.firmware)),          tekst(d.polaczenie), tekst(TekstCzasu(d.zegarRejestratora)),
        tekst(TekstCzasuIsoStrefa(d.zegarPC))};
    if (d.siec) {
        // Under DHCP the record's mask and gateway are not what the hub uses.
        const QString brak = QStringLiteral("—");
        hub << takNie(Dhcp(d)) << tekst(Adres(d.siec->ip)) << tekst(Dhcp(d) ? brak : Adres(d.siec->subnet))
            << tekst(Dhcp(d) ? brak : Adres(d.siec->gateway)) << liczba(d.siec->pan_id_radio);
    } else {
        hub << QString() << QString() << QString() << QString() << QString();
    }
    hub << tekst(d.obiekt) << tekst(d.klient) << tekst(d.instalator);
    // The UTF-8 byte order mark lets a spreadsheet read the Polish letters correctly; rows end in
    // CRLF as RFC 4180 expects.
    QByteArray csv = "\xEF\xBB\xBF" + naglowek.join(QLatin1Char(';')).toUtf8() + "\r\n";
    for (const TWierszCzujnika& w : d.czujniki) {
        // Each sensor row repeats the hub's columns, so the file is one flat table. A hub with no
        // sensors gives the header line alone.
        QStringList wiersz = hub;
        wiersz << liczba(w.nr_seryjny) << tekst(d.nazwy.value(w.nr_seryjny))
               << (w.odczytany ? liczba(w.rodzaj) : QString())
               << (w.odczytany ? tekst(NazwaRodzaju(w.rodzaj)) : QString());
        const QList<QString> jednostki = JednostkiPomiarow(w.rodzaj);
        const double v[] = {w.pomiar1, w.pomiar2, w.pomiar3, w.pomiar4};
        for (int i = 0; i < 4; ++i) {
            // A unit is written only beside a real value or a mark. An unread row, or a value the
            // sensor does not measure, leaves the unit cell empty.
            const bool zJednostka = w.odczytany && v[i] != BRAK_WILGOTNOSCI;
            wiersz << PomiarCsv(w, v[i]) << (zJednostka ? tekst(jednostki[i]) : QString());
        }
        wiersz << tekst(TekstCzasuOdczytu(w, TekstCzasuIsoStrefa)) << liczba(w.sygnal) << liczba(w.bateria)
               << takNie(OdczytNieaktualny(w, d.utworzony, d.maxWiekMin))
               << takNie(d.sparowane.contains(w.nr_seryjny));
        csv += wiersz.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    return csv;
}

QJsonObject JsonCzujnika(const TWierszCzujnika& w) {
    QJsonArray wartosci;
    for (const double v : {w.pomiar1, w.pomiar2, w.pomiar3, w.pomiar4}) {
        wartosci.append(w.odczytany ? WartoscJson(v) : QJsonValue(QStringLiteral("no-reading")));
    }
    QJsonArray jednostki;
    for (const QString& j : JednostkiPomiarow(w.rodzaj)) {
        jednostki.append(w.odczytany && !j.isNull() ? QJsonValue(j) : QJsonValue());
    }
    const QString czas = TekstCzasuOdczytu(w, TekstCzasuIsoStrefa);
    return {{"serial", w.nr_seryjny},
            {"kind", w.odczytany ? QJsonValue(w.rodzaj) : QJsonValue()},
            {"kind_name", w.odczytany ? QJsonValue(NazwaRodzajuAng(w.rodzaj)) : QJsonValue()},
            {"values", wartosci},
            {"units", jednostki},
            {"time", czas.isEmpty() ? QJsonValue() : QJsonValue(czas)},
            {"signal", w.sygnal},
            {"battery", w.bateria}};
}

QJsonObject JsonRaportu(const TDaneRaportu& d) {
    QJsonArray czujniki;
    for (const TWierszCzujnika& w : d.czujniki) {
        QJsonObject czujnik = JsonCzujnika(w);
        // A sensor without a name gets a JSON null, not an empty string, so scripts can tell
        // "unnamed" from "named blank".
        czujnik[QStringLiteral("name")] =
            d.nazwy.contains(w.nr_seryjny) ? QJsonValue(d.nazwy.value(w.nr_seryjny)) : QJsonValue();
        // Besides what JsonCzujnika gives, each sensor gets fields that depend on the whole
        // report: its name, staleness against the report time, and whether it was paired on this
        // visit.
        czujnik[QStringLiteral("stale")] = OdczytNieaktualny(w, d.utworzony, d.maxWiekMin);
        czujnik[QStringLiteral("paired_now")] = d.sparowane.contains(w.nr_seryjny);
        czujniki.append(czujnik);
    }
    const auto numery = [](const QList<int32_t>& lista) {
        QJsonArray a;
        for (const int32_t nr : lista) {
            a.append(nr);
        }
        return a;
    };
    QJsonValue siec;
    if (d.siec) {
        // Under DHCP the record's mask and gateway are not what the hub uses.
        siec = QJsonObject{{"dhcp", Dhcp(d)},
                           {"ip", Adres(d.siec->ip)},
                           {"mask", Dhcp(d) ? QJsonValue() : QJsonValue(Adres(d.siec->subnet))},
                           {"gateway", Dhcp(d) ? QJsonValue() : QJsonValue(Adres(d.siec->gateway))},
                           {"pan_id", d.siec->pan_id_radio}};
    }
    const TPodsumowanieRaportu p = PodsumujRaport(d);
    // The hub serial goes out as a double, which holds every uint32 value exactly.
    QJsonObject o{
        {"report_time", TekstCzasuIsoStrefa(d.utworzony)},
        {"site", d.obiekt},
        {"customer", d.klient},
        {"installer", d.instalator},
        {"summary", QJsonObject{{"sensors", p.czujniki},
                                {"weak_signal", p.slabySygnal},
                                {"low_battery", p.niskaBateria},
                                {"stale", p.nieaktualne},
                                {"silent", p.milczace},
                                {"paired", p.sparowane},
                                {"removed", p.usuniete},
                                {"stale_after_min", d.maxWiekMin}}},
        {"hub", QJsonObject{{"serial", double(d.numer)},
                            {"type", d.typ},
                            {"firmware", d.firmware},
                            {"version", TekstWersji(d.firmware)},
                            {"connection", d.lan ? QStringLiteral("lan") : QStringLiteral("serial")},
                            {"address", d.polaczenie}}},
        {"clock",
         QJsonObject{{"hub", TekstCzasu(d.zegarRejestratora)}, {"pc", TekstCzasuIsoStrefa(d.zegarPC)}}},
        {"network", siec},
        {"sensors", czujniki},
        {"paired_now", numery(d.sparowane)},
        {"removed_now", numery(d.usuniete)}};
    // The "survey" key appears only when placements were measured; a report without them has no
    // such key rather than an empty array.
    if (!d.pomiary.isEmpty()) {
        QJsonArray pomiary;
        for (const TPomiarNaMiejscu& m : d.pomiary) {
            pomiary.append(QJsonObject{{"sensor", m.czujnik},
                                       {"time", TekstCzasuIsoStrefa(m.kiedy)},
                                       {"samples", m.liczba},
                                       {"signal_min", m.minSygnal},
                                       {"signal_median", m.medianaSygnalu},
                                       {"signal_max", m.maxSygnal}});
        }
        o[QStringLiteral("survey")] = pomiary;
    }
    if (d.odbior) {
        QJsonArray werdykty;
        // The run passes only with no missing sensor and every verdict a pass. One missing sensor
        // fails it even when every listed sensor passed, while unexpected sensors do not affect
        // it.
        bool zaliczony = d.odbior->brakujace.isEmpty();
        for (const TWerdyktCzujnika& w : d.odbior->czujniki) {
            zaliczony = zaliczony && w.zaliczony;
            // The same shape as the CLI's acceptance run, so one script reads both.
            werdykty.append(
                QJsonObject{{"serial", w.czujnik},
                            {"verdict", w.zaliczony ? "pass" : "fail"},
                            {"reasons", QJsonArray::fromStringList(w.kody)},
                            {"min_signal", w.minSygnal < 0 ? QJsonValue() : QJsonValue(w.minSygnal)},
                            {"battery", w.bateria < 0 ? QJsonValue() : QJsonValue(w.bateria)},
                            {"age_s", w.wiekS < 0 ? QJsonValue() : QJsonValue(w.wiekS)}});
        }
        // A negative signal, battery or age in a verdict means it was not known, and is written as
        // null.
        o[QStringLiteral("acceptance")] = QJsonObject{{"time", TekstCzasuIsoStrefa(d.odbior->kiedy)},
                                                      {"seconds", d.odbior->sekundy},
                                                      {"passed", zaliczony},
                                                      {"sensors", werdykty},
                                                      {"missing", numery(d.odbior->brakujace)},
                                                      {"unexpected", numery(d.odbior->nieoczekiwane)}};
    }
    return o;
}
