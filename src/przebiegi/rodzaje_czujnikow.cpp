#include "rodzaje_czujnikow.h"

#include "rekordy.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

enum : uint8_t { RodzajLicznik = 4, RodzajSkalowany = 6, RodzajDwustanowy = 9 };

double Pomiar(const TWierszCzujnika& w, int ktory) {
    switch (ktory) {
    case 1:
        return w.pomiar1;
    case 2:
        return w.pomiar2;
    case 3:
        return w.pomiar3;
    default:
        return w.pomiar4;
    }
}

QString Tr(const char* tekst) {
    return QCoreApplication::translate("TRodzajeCzujnikow", tekst);
}

} // namespace

QList<TZnaczeniePomiaru> ZnaczeniaPomiarow(uint8_t rodzaj) {
    // The fourth value is the reading's byte 5 for every kind; a counter's second is its byte 11. A two-state
    // input's second value is its state again, and a scaled value's second is set to nothing: neither shows.
    switch (rodzaj) {
    case RodzajLicznik:
        return {{1, QString()}, {2, QString()}, {4, QString()}};
    case RodzajSkalowany:
    case RodzajDwustanowy:
        return {{1, QString()}, {4, QString()}};
    default:
        return {{1, QStringLiteral("°C")}, {2, QStringLiteral("%")}, {3, QString()}, {4, QString()}};
    }
}

QString NazwaRodzaju(uint8_t rodzaj) {
    switch (rodzaj) {
    case RodzajLicznik:
        return Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "Licznik"));
    case RodzajSkalowany:
        return Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "Wartość skalowana"));
    case RodzajDwustanowy:
        return Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "Wejście dwustanowe"));
    default:
        return Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "Temperatura i wilgotność"));
    }
}

QString NazwaRodzajuAng(uint8_t rodzaj) {
    switch (rodzaj) {
    case RodzajLicznik:
        return QStringLiteral("counter");
    case RodzajSkalowany:
        return QStringLiteral("scaled-value");
    case RodzajDwustanowy:
        return QStringLiteral("two-state-input");
    default:
        return QStringLiteral("temperature-humidity");
    }
}

QList<QString> JednostkiPomiarow(uint8_t rodzaj) {
    QList<QString> jednostki(4);
    for (const TZnaczeniePomiaru& z : ZnaczeniaPomiarow(rodzaj)) {
        // A unitless value still means something: "" tells it from the null of a meaningless one.
        jednostki[z.pomiar - 1] = z.jednostka.isNull() ? QStringLiteral("") : z.jednostka;
    }
    return jednostki;
}

QString TekstWartosci(const TWierszCzujnika& w, const QLocale& jezyk) {
    if (!w.odczytany) {
        return {};
    }
    QLocale l = jezyk;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    QStringList teksty;
    for (const TZnaczeniePomiaru& z : ZnaczeniaPomiarow(w.rodzaj)) {
        const double v = Pomiar(w, z.pomiar);
        if (v == BRAK_WILGOTNOSCI) {
            // A humidity (or a byte) the sensor does not give: nothing to say about it.
            continue;
        }
        QString tekst;
        if (v == BRAK_ODCZYTU) {
            tekst = Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "brak odczytu"));
        } else if (v == BLAD_CZUJNIKA) {
            tekst = Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "błąd czujnika"));
        } else if (v == CZUJNIK_ZGUBIONY) {
            tekst = Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "czujnik zgubiony"));
        } else if (v < -300.0) {
            continue;
        } else {
            const QString liczba = l.toString(v, 'g', 15);
            tekst = z.jednostka.isEmpty() ? liczba : liczba + QChar(0x00A0) + z.jednostka;
        }
        // The kind names its own first value; any other without a unit would be a bare number.
        if (z.jednostka.isEmpty() && z.pomiar != 1) {
            tekst = Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "Pomiar %1:")).arg(z.pomiar) +
                    QLatin1Char(' ') + tekst;
        }
        teksty << tekst.replace(QLatin1Char(' '), QChar(0x00A0));
    }
    return teksty.join(QStringLiteral("; "));
}
