#include "czujniki_model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLocale>
#include <QTest>

// The sensor table on its own: the display text of the measured values, and the model's contract.
class TestCzujnikiModel : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void tekstPomiaru_data();
    void tekstPomiaru();
    void kontraktModelu();
};

void TestCzujnikiModel::initTestCase() {
    // The expected texts below are those of the system locale the test is run in.
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
}

void TestCzujnikiModel::tekstPomiaru_data() {
    QTest::addColumn<double>("pomiar");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("-300 jest pokazane") << -300.0 << "-300";
    QTest::newRow("tuz ponizej -300") << -300.0001 << "";
    QTest::newRow("brak odczytu") << -100000.0 << "";
    QTest::newRow("blad czujnika") << -200000.0 << "";
    QTest::newRow("brak wilgotnosci") << -400000.0 << "";
    QTest::newRow("czujnik zgubiony") << -500000.0 << "";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("przecinek systemu") << 21.5 << "21,5";
    QTest::newRow("najkrotsza postac") << 0.1 + 0.2 << "0,3";
    QTest::newRow("pietnascie cyfr") << 1.0 / 3.0 << "0,333333333333333";
    QTest::newRow("bez separatora tysiecy") << 1234567.25 << "1234567,25";
    QTest::newRow("duzy licznik") << 2147483647.0 << "2147483647";
    QTest::newRow("ujemna") << -12.3 << "-12,3";
}

void TestCzujnikiModel::tekstPomiaru() {
    QFETCH(double, pomiar);
    QFETCH(QString, tekst);
    QCOMPARE(TMemCzujniki::memczujnikiCalcFields(pomiar), tekst);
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
    QCOMPARE(model.index(0, TMemCzujniki::KolPomiar3).data().toString(), QStringLiteral("-12,3"));
    QCOMPARE(model.index(1, TMemCzujniki::KolNrSeryjny).data().toString(), QStringLiteral("4712"));
    QCOMPARE(model.index(1, TMemCzujniki::KolSygnal).data().toString(), QString());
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
