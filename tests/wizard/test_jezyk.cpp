// The wizard's language: chosen from the desktop's settings or --jezyk, and the translations it loads.
#include "jezyk.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

class TestJezyk : public QObject {
    Q_OBJECT

  private slots:
    void jezykPulpitu_data();
    void jezykPulpitu();
    void opcja_data();
    void opcja();
    void tlumaczenia_data();
    void tlumaczenia();
};

void TestJezyk::jezykPulpitu_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("jezyk");
    QTest::newRow("angielski pulpit") << ""
                                      << ""
                                      << ""
                                      << "en_GB.UTF-8"
                                      << "en";
    QTest::newRow("polski pulpit") << ""
                                   << ""
                                   << ""
                                   << "pl_PL.UTF-8"
                                   << "pl";
    QTest::newRow("niemiecki: polski") << ""
                                       << ""
                                       << ""
                                       << "de_DE.UTF-8"
                                       << "pl";
    QTest::newRow("LC_MESSAGES przed LANG") << ""
                                            << ""
                                            << "en_US.UTF-8"
                                            << "pl_PL.UTF-8"
                                            << "en";
    QTest::newRow("LC_ALL przed LC_MESSAGES") << ""
                                              << "pl_PL.UTF-8"
                                              << "en_US.UTF-8"
                                              << "en_US.UTF-8"
                                              << "pl";
    QTest::newRow("LANGUAGE: pierwszy znany z listy") << "de:en_GB:pl"
                                                      << ""
                                                      << ""
                                                      << "pl_PL.UTF-8"
                                                      << "en";
    QTest::newRow("LANGUAGE bez znanego") << "de:fr"
                                          << ""
                                          << ""
                                          << "en_US.UTF-8"
                                          << "en";
    QTest::newRow("z modyfikatorem") << ""
                                     << ""
                                     << ""
                                     << "en_IE@euro"
                                     << "en";
    QTest::newRow("C: polski") << ""
                               << "C"
                               << ""
                               << "en_US.UTF-8"
                               << "pl";
}

void TestJezyk::jezykPulpitu() {
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    const std::pair<const char*, QString> zmienne[] = {
        {"LANGUAGE", language}, {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
    for (const auto& [nazwa, wartosc] : zmienne) {
        if (wartosc.isEmpty()) {
            qunsetenv(nazwa);
        } else {
            qputenv(nazwa, wartosc.toUtf8());
        }
    }
    QTEST(JezykPulpitu(), "jezyk");
}

void TestJezyk::opcja_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("jezyk");
    QTest::addColumn<bool>("blad");
    QTest::newRow("en") << QStringList{"veltraConfigTool", "--jezyk", "en"} << "en" << false;
    QTest::newRow("pl przy angielskim pulpicie")
        << QStringList{"veltraConfigTool", "--jezyk", "pl"} << "pl" << false;
    QTest::newRow("bez opcji: pulpit") << QStringList{"veltraConfigTool", "--log", "x"} << "en" << false;
    QTest::newRow("nieznany jezyk") << QStringList{"veltraConfigTool", "--jezyk", "de"} << "" << true;
    QTest::newRow("brak jezyka") << QStringList{"veltraConfigTool", "--jezyk"} << "" << true;
}

void TestJezyk::opcja() {
    QFETCH(QStringList, argumenty);
    QFETCH(bool, blad);
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "en_GB.UTF-8");
    QString przyczyna;
    QTEST(WybierzJezyk(argumenty, przyczyna), "jezyk");
    QCOMPARE(!przyczyna.isEmpty(), blad);
}

void TestJezyk::tlumaczenia_data() {
    QTest::addColumn<QString>("jezyk");
    QTest::addColumn<QString>("dalej");
    QTest::addColumn<QString>("anuluj");
    QTest::newRow("pl") << "pl"
                        << "Dalej >"
                        << "Anuluj";
    QTest::newRow("en") << "en"
                        << "Next >"
                        << "Cancel";
}

// The wizard's own texts from the package, Qt's buttons from Qt's translations, in the same language.
void TestJezyk::tlumaczenia() {
    QFETCH(QString, jezyk);
    QVERIFY(ZaladujTlumaczenia(*QCoreApplication::instance(), jezyk));
    const QString dalej = QCoreApplication::translate("TStronaSieci", "Dalej >");
    const QString anuluj = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // Gone with their owner, the translators leave the next row to start from the source texts.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
    QCOMPARE(QCoreApplication::translate("TStronaSieci", "Dalej >"), QStringLiteral("Dalej >"));
    QTEST(dalej, "dalej");
    QTEST(anuluj, "anuluj");
}

QTEST_GUILESS_MAIN(TestJezyk)
#include "test_jezyk.moc"
