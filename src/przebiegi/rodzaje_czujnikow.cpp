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
    switch (rodzaj) {
    case RodzajLicznik:
    case RodzajSkalowany:
    case RodzajDwustanowy:
        return {{1, QString()}};
    default:
        return {{1, QStringLiteral("°C")}, {2, QStringLiteral("%")}};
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
            // A humidity the sensor does not measure: nothing to say about it.
            continue;
        }
        if (v == BRAK_ODCZYTU) {
            teksty << Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "brak odczytu"));
        } else if (v == BLAD_CZUJNIKA) {
            teksty << Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "błąd czujnika"));
        } else if (v == CZUJNIK_ZGUBIONY) {
            teksty << Tr(QT_TRANSLATE_NOOP("TRodzajeCzujnikow", "czujnik zgubiony"));
        } else if (v < -300.0) {
            continue;
        } else {
            const QString liczba = l.toString(v, 'g', 15);
            teksty << (z.jednostka.isEmpty() ? liczba : liczba + QChar(0x00A0) + z.jednostka);
        }
    }
    return teksty.join(QStringLiteral("; "));
}
