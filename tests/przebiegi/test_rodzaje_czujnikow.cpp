// The kind table read against the link's own decoding: each row comes from the simulated hub, so a table
// that gave a value the wrong meaning or unit shows here.

#include "czujniki.h"
#include "lacze_na_pty.h"
#include "rodzaje_czujnikow.h"

#include <QTest>

class TestRodzajeCzujnikow : public QObject, TLaczeNaPty {
    Q_OBJECT

    TWierszCzujnika Odczytaj(const hubsim::Sensor& c) {
        // Every slot is emptied with 0xFFFF and only slot 0 holds the serial, so a list pass can
        // yield exactly one row.
        for (int i = 0; i < 64; ++i) {
            hub->setSlot(i, 0xFFFF);
        }
        hub->setSensor(c);
        hub->setSlot(0, c.serial);
        const TPrzebiegListy p = OdczytajListeCzujnikow(*kom, 1, t);
        if (p.wiersze.size() != 1) {
            // A default row has a serial other than 4711, so the caller's first comparison fails
            // instead of reading a wrong row.
            return {};
        }
        return p.wiersze.first();
    }

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    void wartosciZJednostkami_data() {
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<int>("wartosc");
        QTest::addColumn<int>("bajt");
        QTest::addColumn<int>("licznik");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("ang");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QStringList>("jednostki");
        // A value holds together: its number, unit and label are joined by no-break spaces.
        const auto razem = [](QString t) { return t.replace(QLatin1Char(' '), QChar(0x00A0)); };
        // The third value (77, so 7,7) and byte 5 (9) are set in every row: each kind shows what it has of
        // them.
        const QString dalsze = "; " + razem("Pomiar 3: 7,7") + "; " + razem("Pomiar 4: 9");
        // Kinds that do not use the third value still show byte 5.
        const QString piaty = "; " + razem("Pomiar 4: 9");
        // Temperature kinds give °C and % for the first two values and plain empty units for the
        // other two.
        const QStringList temperatury{"°C", "%", "", ""};
        QTest::newRow("temperatura i wilgotnosc")
            << 0 << 234 << 55 << 0 << "Temperatura i wilgotność"
            << "temperature-humidity" << razem("23,4 °C") + "; " + razem("55 %") + dalsze << temperatury;
        // Kind 3 is expected under the same name and units as kind 0; 234 and -95 read in tenths,
        // as 23,4 and -9,5.
        QTest::newRow("inny rodzaj to temperatura")
            << 3 << -95 << 40 << 0 << "Temperatura i wilgotność"
            << "temperature-humidity" << razem("-9,5 °C") + "; " + razem("40 %") + dalsze << temperatury;
        // A humidity byte of 0 drops the humidity part, and the rest follows straight after the
        // temperature.
        QTest::newRow("wilgotnosc zero nie jest pokazana")
            << 0 << 215 << 0 << 0 << "Temperatura i wilgotność"
            << "temperature-humidity" << razem("21,5 °C") + dalsze << temperatury;
        // -3000 is expected to read as a sensor error, not as a number, while humidity is still
        // shown.
        QTest::newRow("blad czujnika temperatury")
            << 0 << -3000 << 50 << 0 << "Temperatura i wilgotność"
            << "temperature-humidity" << razem("błąd czujnika") + "; " + razem("50 %") + dalsze
            << temperatury;
        // The counter's own value is shown with no unit; byte 11 at 0 is left out and the third
        // unit is null, meaning no meaning.
        QTest::newRow("licznik") << 4 << 0 << 0 << 1234567 << "Licznik"
                                 << "counter"
                                 << "1234567" + piaty << QStringList{"", "", QString(), ""};
        // A nonzero byte 11 appears as the second value with its label.
        QTest::newRow("licznik z bajtem 11")
            << 4 << 0 << 40 << 1234567 << "Licznik"
            << "counter"
            << "1234567; " + razem("Pomiar 2: 40") + piaty << QStringList{"", "", QString(), ""};
        // 1234 reads in hundredths, as 12,34.
        QTest::newRow("wartosc skalowana") << 6 << 1234 << 2 << 0 << "Wartość skalowana"
                                           << "scaled-value"
                                           << "12,34" + piaty << QStringList{"", QString(), QString(), ""};
        QTest::newRow("wejscie dwustanowe") << 9 << 0 << 1 << 0 << "Wejście dwustanowe"
                                            << "two-state-input"
                                            << "1" + piaty << QStringList{"", QString(), QString(), ""};
    }

    void wartosciZJednostkami() {
        QFETCH(int, rodzaj);
        QFETCH(int, wartosc);
        QFETCH(int, bajt);
        QFETCH(int, licznik);
        QFETCH(QString, nazwa);
        QFETCH(QString, ang);
        QFETCH(QString, tekst);
        QFETCH(QStringList, jednostki);
        hubsim::Sensor c;
        c.serial = 4711;
        c.kind = static_cast<uint8_t>(rodzaj);
        c.value = static_cast<int16_t>(wartosc);
        c.humidity = static_cast<uint8_t>(bajt);
        c.counter = licznik;
        c.third = 77;
        c.aux = 9;
        const TWierszCzujnika w = Odczytaj(c);
        QCOMPARE(w.nr_seryjny, 4711);
        QCOMPARE(NazwaRodzaju(w.rodzaj), nazwa);
        QCOMPARE(NazwaRodzajuAng(w.rodzaj), ang);
        // The Polish locale gives the decimal comma seen in the rows.
        QCOMPARE(TekstWartosci(w, QLocale(QLocale::Polish, QLocale::Poland)), tekst);
        const QList<QString> j = JednostkiPomiarow(w.rodzaj);
        QCOMPARE(j.size(), 4);
        for (int i = 0; i < 4; ++i) {
            // A null unit (no meaning) and an empty one (a plain number) are different answers.
            QCOMPARE(j[i].isNull(), jednostki[i].isNull());
            QCOMPARE(j[i], jednostki[i]);
        }
    }

    void bezOdczytuNicNiePokazuje() {
        TWierszCzujnika w;
        w.pomiar1 = 21.5;
        w.odczytany = false;
        // A row that was not read shows nothing, even with a value set.
        QCOMPARE(TekstWartosci(w), QString());
    }

    void separatorJezyka() {
        TWierszCzujnika w;
        w.pomiar1 = 21.5;
        w.pomiar2 = 48;
        w.pomiar3 = 7.7;
        w.pomiar4 = 9;
        // The C locale gives a decimal point; a default row is expected to take the temperature
        // kind's units and labels.
        QCOMPARE(TekstWartosci(w, QLocale::c()),
                 QStringLiteral("21.5\u00A0°C; 48\u00A0%; Pomiar\u00A03:\u00A07.7; Pomiar\u00A04:\u00A09"));
    }
};

QTEST_GUILESS_MAIN(TestRodzajeCzujnikow)
#include "test_rodzaje_czujnikow.moc"
