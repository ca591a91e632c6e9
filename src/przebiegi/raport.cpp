#include "raport.h"

#include "czas.h"
#include "dekodery.h"
#include "porty.h"
#include "protokol.h"

#include <QJsonArray>
#include <QStringList>

namespace {

QString TekstCzasu(TDateTime c) {
    return c > 0.0 ? TekstCzasuIso(DataCzasDoQt(c)) : QString();
}

QString Adres(const uint8_t* b) {
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

// RFC 4180: a field with a separator, a quote or a line break is quoted, its quotes doubled.
QString PoleCsv(QString pole) {
    if (pole.contains(QLatin1Char(',')) || pole.contains(QLatin1Char('"')) ||
        pole.contains(QLatin1Char('\n'))) {
        pole.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + pole + QLatin1Char('"');
    }
    return pole;
}

} // namespace

TPoziom PoziomWskaznika(int wartosc) {
    return wartosc <= 20 ? TPoziom::Niski : wartosc <= 50 ? TPoziom::Sredni : TPoziom::Dobry;
}

QJsonValue WartoscJson(double v) {
    const QString tekst = TekstPomiaru(v);
    bool liczba = false;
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
    const int32_t kod = k.OdczytajSoftSentaroPonow(r.soft, r.numer, adres, t, TYP_SOFT_ROZSZERZONY);
    if (kod == KOD_OK) {
        r.typ = NazwaModelu(RodzajCentrali(r.soft), WariantCentrali(r.soft));
        r.firmware = static_cast<int>(r.soft & 0xFFFF);
    }
    return kod;
}

int32_t ZbierzDaneRaportu(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, TDaneRaportu& d,
                          QString& co) {
    d.utworzony = QDateTime::currentDateTime();
    d.lan = t.PrzezSiec();
    TTozsamoscRejestratora tozsamosc;
    const int32_t kod = OdczytajTozsamosc(k, ADRES_IDENTYFIKACJI, t, tozsamosc);
    if (kod != KOD_OK) {
        co = QStringLiteral("reading the identity");
        return kod;
    }
    d.numer = tozsamosc.numer;
    d.typ = tozsamosc.typ;
    d.firmware = tozsamosc.firmware;
    d.polaczenie = d.lan ? k.AdresyCentrali(static_cast<uint32_t>(t.predkosc)).join(QStringLiteral(", "))
                         : SciezkaPortu(t.port);
    TDateTime zegar = 0.0;
    d.zegarRejestratora = k.OdczytajCzasCentralkiRadiowejPonow(zegar, adres, t) == KOD_OK ? zegar : 0.0;
    d.zegarPC = QDateTime::currentDateTime();
    eth_config_t siec{};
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

QByteArray CsvRaportu(const TDaneRaportu& d) {
    const QStringList naglowek{"report_time", "hub_serial", "hub_type",      "firmware",     "connection",
                               "hub_clock",   "pc_clock",   "dhcp",          "ip",           "mask",
                               "gateway",     "pan_id",     "sensor_serial", "kind",         "value1",
                               "value2",      "value3",     "value4",        "reading_time", "signal",
                               "battery",     "paired_now"};
    QStringList hub{d.utworzony.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                    QString::number(d.numer),
                    d.typ,
                    QString::number(d.firmware),
                    d.polaczenie,
                    TekstCzasu(d.zegarRejestratora),
                    d.zegarPC.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))};
    if (d.siec) {
        hub << (d.siec->ip_from_dhcp == 1 ? "yes" : "no") << Adres(d.siec->ip) << Adres(d.siec->subnet)
            << Adres(d.siec->gateway) << QString::number(d.siec->pan_id_radio);
    } else {
        hub << QString() << QString() << QString() << QString() << QString();
    }
    QByteArray csv = naglowek.join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (const TWierszCzujnika& w : d.czujniki) {
        QStringList wiersz = hub;
        wiersz << QString::number(w.nr_seryjny) << (w.odczytany ? QString::number(w.rodzaj) : QString());
        for (const double v : {w.pomiar1, w.pomiar2, w.pomiar3, w.pomiar4}) {
            wiersz << (w.odczytany ? TekstPomiaru(v) : QStringLiteral("no-reading"));
        }
        wiersz << TekstCzasuOdczytu(w) << QString::number(w.sygnal) << QString::number(w.bateria)
               << (d.sparowane.contains(w.nr_seryjny) ? "yes" : "no");
        for (QString& pole : wiersz) {
            pole = PoleCsv(pole);
        }
        csv += wiersz.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return csv;
}

QJsonObject JsonCzujnika(const TWierszCzujnika& w) {
    QJsonArray wartosci;
    for (const double v : {w.pomiar1, w.pomiar2, w.pomiar3, w.pomiar4}) {
        wartosci.append(w.odczytany ? WartoscJson(v) : QJsonValue(QStringLiteral("no-reading")));
    }
    const QString czas = TekstCzasuOdczytu(w);
    return {{"serial", w.nr_seryjny}, {"kind", w.odczytany ? QJsonValue(w.rodzaj) : QJsonValue()},
            {"values", wartosci},     {"time", czas.isEmpty() ? QJsonValue() : QJsonValue(czas)},
            {"signal", w.sygnal},     {"battery", w.bateria}};
}

QJsonObject JsonRaportu(const TDaneRaportu& d) {
    QJsonArray czujniki;
    for (const TWierszCzujnika& w : d.czujniki) {
        QJsonObject czujnik = JsonCzujnika(w);
        czujnik[QStringLiteral("paired_now")] = d.sparowane.contains(w.nr_seryjny);
        czujniki.append(czujnik);
    }
    QJsonArray sparowane;
    for (const int32_t nr : d.sparowane) {
        sparowane.append(nr);
    }
    QJsonValue siec;
    if (d.siec) {
        siec = QJsonObject{{"dhcp", d.siec->ip_from_dhcp == 1},
                           {"ip", Adres(d.siec->ip)},
                           {"mask", Adres(d.siec->subnet)},
                           {"gateway", Adres(d.siec->gateway)},
                           {"pan_id", d.siec->pan_id_radio}};
    }
    return {{"report_time", d.utworzony.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
            {"hub", QJsonObject{{"serial", double(d.numer)},
                                {"type", d.typ},
                                {"firmware", d.firmware},
                                {"connection", d.lan ? QStringLiteral("lan") : QStringLiteral("serial")},
                                {"address", d.polaczenie}}},
            {"clock", QJsonObject{{"hub", TekstCzasu(d.zegarRejestratora)},
                                  {"pc", d.zegarPC.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))}}},
            {"network", siec},
            {"sensors", czujniki},
            {"paired_now", sparowane}};
}
