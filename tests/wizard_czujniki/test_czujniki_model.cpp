#include "czas.h"
#include "czujniki_model.h"
#include "strona_czujniki.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>

Q_DECLARE_METATYPE(TWierszCzujnika)

// The sensor table on its own: what each cell says, the marks a row gets, the names, and the model's
// contract. Run under two system languages: nothing here may depend on which.
class TestCzujnikiModel : public QObject {
    Q_OBJECT

  private slots:
    void komorki_data();
    void komorki();
    void czasMiesciSieWKolumnie();
    void nazwy();
    void kontraktModelu();
};

namespace {

TWierszCzujnika Wiersz(int32_t nr, uint8_t rodzaj, double p1, double p2, int wiekMin, int sygnal) {
    TWierszCzujnika w;
    w.nr_seryjny = nr;
    w.rodzaj = rodzaj;
    w.pomiar1 = p1;
    w.pomiar2 = p2;
    w.pomiar3 = -12.3;
    w.pomiar4 = 7;
    w.czas_odczytu = DataCzasZQt(QDateTime::currentDateTime().addSecs(-60 * wiekMin));
    w.sygnal = sygnal;
    w.bateria = 85;
    return w;
}

QString Liczba(double v) {
    return QLocale::system().toString(v, 'g', 15);
}

} // namespace

void TestCzujnikiModel::komorki_data() {
    QTest::addColumn<TWierszCzujnika>("wiersz");
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<QString>("wartosci");
    QTest::addColumn<QString>("uwagi");
    // A value holds together: its number, unit and label are joined by no-break spaces.
    const auto razem = [](QString t) { return t.replace(QLatin1Char(' '), QChar(0x00A0)); };
    // Every row's third value and byte 5 are -12.3 and 7: shown, named by their place, where the kind has
    // them.
    const QString dalsze = "; " + razem("Pomiar 3: " + Liczba(-12.3)) + "; " + razem("Pomiar 4: 7");
    const QString piaty = "; " + razem("Pomiar 4: 7");
    QTest::newRow("temperatura i wilgotnosc, swiezy")
        << Wiersz(4711, 0, 21.5, 48, 5, 92) << "Temperatura i wilgotność"
        << razem(Liczba(21.5) + " °C") + "; " + razem("48 %") + dalsze << "";
    QTest::newRow("licznik bez jednostki") << Wiersz(4712, 4, 1234567, -400000, 5, 92) << "Licznik"
                                           << "1234567" + piaty << "";
    QTest::newRow("licznik z drugim bajtem") << Wiersz(4712, 4, 1234567, 40, 5, 92) << "Licznik"
                                             << "1234567; " + razem("Pomiar 2: 40") + piaty << "";
    QTest::newRow("wartosc skalowana")
        << Wiersz(4713, 6, 12.34, -400000, 5, 92) << "Wartość skalowana" << Liczba(12.34) + piaty << "";
    // The second value of a two-state input is its state again: shown once.
    QTest::newRow("wejscie dwustanowe") << Wiersz(4714, 9, 1, 1, 5, 92) << "Wejście dwustanowe"
                                        << "1" + piaty << "";
    QTest::newRow("stary odczyt: trzy tygodnie")
        << Wiersz(4715, 0, 21.5, 48, 21 * 24 * 60, 92) << "Temperatura i wilgotność"
        << razem(Liczba(21.5) + " °C") + "; " + razem("48 %") + dalsze << "stary odczyt";
    QTest::newRow("na granicy wieku jeszcze swiezy")
        << Wiersz(4716, 0, 21.5, 48, 59, 92) << "Temperatura i wilgotność"
        << razem(Liczba(21.5) + " °C") + "; " + razem("48 %") + dalsze << "";
    QTest::newRow("sygnal zero") << Wiersz(4717, 0, 21.5, 48, 5, 0) << "Temperatura i wilgotność"
                                 << razem(Liczba(21.5) + " °C") + "; " + razem("48 %") + dalsze
                                 << "brak sygnału";
    QTest::newRow("stary i bez sygnalu")
        << Wiersz(4718, 0, -200000, 48, 400, 0) << "Temperatura i wilgotność"
        << razem("błąd czujnika") + "; " + razem("48 %") + dalsze << "stary odczyt, brak sygnału";
    // A listed sensor that did not answer: no kind, no values, no time, and the row says why.
    TWierszCzujnika milczy = Wiersz(4719, 0, -100000, -100000, 0, 0);
    milczy.odczytany = false;
    QTest::newRow("czujnik nie odpowiedzial") << milczy << ""
                                              << ""
                                              << "brak odczytu";
}

void TestCzujnikiModel::komorki() {
    QFETCH(TWierszCzujnika, wiersz);
    QFETCH(QString, rodzaj);
    QFETCH(QString, wartosci);
    QFETCH(QString, uwagi);
    TMemCzujniki model;
    model.Wypelnij({wiersz});
    const auto komorka = [&model](int k, int rola = Qt::DisplayRole) { return model.index(0, k).data(rola); };
    QCOMPARE(komorka(TMemCzujniki::KolRodzaj).toString(), rodzaj);
    QCOMPARE(komorka(TMemCzujniki::KolWartosci).toString(), wartosci);
    QCOMPARE(komorka(TMemCzujniki::KolUwagi).toString(), uwagi);
    // A mark is an icon and words, never a colour alone.
    QCOMPARE(komorka(TMemCzujniki::KolUwagi, Qt::DecorationRole).value<QIcon>().isNull(), uwagi.isEmpty());
    QCOMPARE(komorka(TMemCzujniki::KolUwagi, Qt::ToolTipRole).toString().isEmpty(), uwagi.isEmpty());
    QCOMPARE(komorka(TMemCzujniki::KolCzasOdczytu).toString(),
             wiersz.odczytany
                 ? DataCzasDoQt(wiersz.czas_odczytu).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                 : QString());
}

// What the grid must show whole, on the two lines of its row at most, in its own face and style: the fixed
// time form (whatever the system's language), every kind's name, the widest values of each kind, the marks
// beside their icon, and every title on its one line.
void TestCzujnikiModel::czasMiesciSieWKolumnie() {
    TMemCzujniki model;
    const auto wiersz = [](uint8_t rodzaj, double p1, double p2, double p3, double p4, int sygnal) {
        TWierszCzujnika w = Wiersz(4711, rodzaj, p1, p2, 0, sygnal);
        w.pomiar3 = p3;
        w.pomiar4 = p4;
        // The widest digits in most faces, in the longest month and hour.
        w.czas_odczytu = DataCzasZQt(QDateTime(QDate(2088, 8, 28), QTime(20, 58, 58)));
        return w;
    };
    // Values as wide as a site gives them (the third value is a node number over ten, byte 5 a percentage).
    TWierszCzujnika stary = wiersz(0, -27.5, 100, 7.7, 12, 0);
    stary.czas_odczytu = DataCzasZQt(QDateTime::currentDateTime().addDays(-30));
    TWierszCzujnika milczy = Wiersz(4712, 0, 0, 0, 0, 0);
    milczy.odczytany = false;
    model.Wypelnij({wiersz(0, -27.5, 100, 7.7, 12, 92), wiersz(4, 9999999, 40, 0, 100, 92),
                    wiersz(6, -3276.8, 0, 0, 100, 92), wiersz(9, 1, 1, 0, 100, 92), stary, milczy});
    QTableView siatka;
    siatka.setModel(&model);
    TStronaCzujnikow::UstawSiatkeCzujnikow(&siatka);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                .match(model.index(0, TMemCzujniki::KolCzasOdczytu).data().toString())
                .hasMatch());
    // The item view leaves a margin of the focus frame plus one on each side of the text.
    const int margines =
        2 * (siatka.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &siatka) + 1);
    const int ikona = siatka.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &siatka) + 4;
    const int wysokosc = siatka.verticalHeader()->defaultSectionSize();
    const QFontMetrics m(siatka.font());
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int k = 0; k < TMemCzujniki::LiczbaKolumn; ++k) {
            const QString tekst = model.index(r, k).data().toString();
            int szerokosc = siatka.columnWidth(k) - margines;
            if (!model.index(r, k).data(Qt::DecorationRole).value<QIcon>().isNull()) {
                szerokosc -= ikona;
            }
            // Broken only where the text allows; no word wider than the column, no third line.
            const QRect zajete = m.boundingRect(QRect(0, 0, szerokosc, 1000), Qt::TextWordWrap, tekst);
            QVERIFY2(zajete.width() <= szerokosc && zajete.height() <= wysokosc - 4,
                     qPrintable(QStringLiteral("\"%1\" needs %2 x %3 px of %4 x %5 (%6)")
                                    .arg(tekst)
                                    .arg(zajete.width())
                                    .arg(zajete.height())
                                    .arg(szerokosc)
                                    .arg(wysokosc - 4)
                                    .arg(QLocale::system().name())));
        }
    }
    for (int k = 0; k < TMemCzujniki::LiczbaKolumn; ++k) {
        const QString tytul = model.headerData(k, Qt::Horizontal).toString();
        QVERIFY2(QFontMetrics(siatka.horizontalHeader()->font()).horizontalAdvance(tytul) + margines <=
                     siatka.columnWidth(k),
                 qPrintable(tytul));
    }
    // Wider values than these end in "…" in the cell; its tooltip has every one, a line each.
    TWierszCzujnika szeroki = wiersz(0, -27.5, 100, -123.4, 100, 92);
    model.Wypelnij({szeroki});
    QCOMPARE(
        model.index(0, TMemCzujniki::KolWartosci).data(Qt::ToolTipRole).toString().split(QLatin1Char('\n')),
        model.index(0, TMemCzujniki::KolWartosci).data().toString().split(QStringLiteral("; ")));
    QCOMPARE(
        model.index(0, TMemCzujniki::KolWartosci).data(Qt::ToolTipRole).toString().count(QLatin1Char('\n')),
        3);
}

void TestCzujnikiModel::nazwy() {
    TMemCzujniki model;
    model.Wypelnij({Wiersz(4711, 0, 21.5, 48, 5, 92), Wiersz(4712, 0, 20, 40, 5, 92)});
    QSignalSpy zmiany(&model, &TMemCzujniki::NazwaZmieniona);
    model.UstawNazwy({{4712, QStringLiteral("Chłodnia 2")}, {9999, QStringLiteral("nie ma go")}});
    QCOMPARE(model.index(0, TMemCzujniki::KolNazwa).data().toString(), QString());
    QCOMPARE(model.index(1, TMemCzujniki::KolNazwa).data().toString(), QStringLiteral("Chłodnia 2"));
    // Names given from outside are not edits.
    QCOMPARE(zmiany.count(), 0);
    QVERIFY(model.flags(model.index(0, TMemCzujniki::KolNazwa)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, TMemCzujniki::KolNrSeryjny)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, TMemCzujniki::KolNrSeryjny), QStringLiteral("1")));

    QVERIFY(model.setData(model.index(0, TMemCzujniki::KolNazwa), QStringLiteral("  Magazyn  ")));
    QCOMPARE(zmiany.count(), 1);
    QCOMPARE(zmiany.at(0).at(0).toInt(), 4711);
    QCOMPARE(zmiany.at(0).at(1).toString(), QStringLiteral("Magazyn"));
    QCOMPARE(model.index(0, TMemCzujniki::KolNazwa).data(Qt::EditRole).toString(), QStringLiteral("Magazyn"));
    // The same name again is no change; an empty one clears it and says so.
    QVERIFY(model.setData(model.index(0, TMemCzujniki::KolNazwa), QStringLiteral("Magazyn")));
    QCOMPARE(zmiany.count(), 1);
    QVERIFY(model.setData(model.index(1, TMemCzujniki::KolNazwa), QString()));
    QCOMPARE(zmiany.count(), 2);
    QCOMPARE(zmiany.at(1).at(0).toInt(), 4712);
    QCOMPARE(zmiany.at(1).at(1).toString(), QString());
    QVERIFY(!model.Nazwy().contains(4712));
    // A new list pass keeps the names.
    model.Wypelnij({Wiersz(4711, 0, 22, 48, 1, 92)});
    QCOMPARE(model.index(0, TMemCzujniki::KolNazwa).data().toString(), QStringLiteral("Magazyn"));
}

void TestCzujnikiModel::kontraktModelu() {
    TMemCzujniki model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TWierszCzujnika cichy;
    cichy.nr_seryjny = 4712;
    cichy.odczytany = false;
    model.Wypelnij({{4711, 21.5, 48, -12.3, 7, 45000.5, 92, 85}, cichy});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), int(TMemCzujniki::LiczbaKolumn));
    QCOMPARE(model.index(1, TMemCzujniki::KolNrSeryjny).data().toString(), QStringLiteral("4712"));
    // A sensor that did not answer shows its number and why nothing else: no kind, value or signal.
    for (int k = TMemCzujniki::KolRodzaj; k < TMemCzujniki::KolUwagi; ++k) {
        QCOMPARE(model.index(1, k).data().toString(), QString());
    }
    QCOMPARE(model.index(1, TMemCzujniki::KolUwagi).data().toString(), QStringLiteral("brak odczytu"));
    model.setData(model.index(0, TMemCzujniki::KolNazwa), QStringLiteral("Hala"));
    model.UstawNazwy({{4712, QStringLiteral("Biuro")}});
    model.UstawMaxWiekMin(1);
    QCOMPARE(model.NumerySeryjne(), (QSet<int32_t>{4711, 4712}));
    model.Wypelnij({});
    QCOMPARE(model.rowCount(), 0);
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplikacja(argc, argv);
    TestCzujnikiModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_czujniki_model.moc"
