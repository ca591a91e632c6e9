// The wizard's language: chosen from the desktop's settings or --jezyk, and the translations it loads.
#include "jezyk.h"
#include "proces.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

// Qt Test runs each `*_data` slot to build a table, then runs its paired slot once per row. The
// `QFETCH` and `QTEST` names in each slot must match the column names added by its `_data` slot.
class TestJezyk : public QObject {
    Q_OBJECT

  private slots:
    void jezykPulpitu_data();
    void jezykPulpitu();
    void opcja_data();
    void opcja();
    void tlumaczenia_data();
    void tlumaczenia();
    void bladProgramu_data();
    void bladProgramu();
};

// Columns follow the order in which the variables are consulted: LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG. An empty cell means the variable is removed, not set to an empty string.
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
    // A language the wizard does not speak: English, which more of such desktops read than Polish.
    QTest::newRow("niemiecki: angielski") << ""
                                          << ""
                                          << ""
                                          << "de_DE.UTF-8"
                                          << "en";
    // Precedence traced: LC_MESSAGES en_US outranks LANG pl_PL, giving "en". In the next row,
    // LC_ALL pl_PL outranks both en_US entries, giving "pl".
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
    // LANGUAGE "de:en_GB:pl" is walked left to right. de is skipped as unknown, en_GB yields "en"
    // before pl is reached, and LANG's Polish is never used.
    QTest::newRow("LANGUAGE: pierwszy znany z listy") << "de:en_GB:pl"
                                                      << ""
                                                      << ""
                                                      << "pl_PL.UTF-8"
                                                      << "en";
    // When LANGUAGE names no known language, these three rows expect the choice to fall through to
    // LANG, exactly as if LANGUAGE were absent.
    QTest::newRow("LANGUAGE bez znanego, angielski LANG") << "de:fr"
                                                          << ""
                                                          << ""
                                                          << "en_US.UTF-8"
                                                          << "en";
    QTest::newRow("LANGUAGE bez znanego, polski LANG") << "de:fr"
                                                       << ""
                                                       << ""
                                                       << "pl_PL.UTF-8"
                                                       << "pl";
    QTest::newRow("LANGUAGE bez znanego, niemiecki LANG") << "de:fr"
                                                          << ""
                                                          << ""
                                                          << "de_DE.UTF-8"
                                                          << "en";
    // A value with an @modifier and no encoding still yields its language part, here "en".
    QTest::newRow("z modyfikatorem") << ""
                                     << ""
                                     << ""
                                     << "en_IE@euro"
                                     << "en";
    // "C" and no locale at all name no language: the texts' own, Polish, and LANGUAGE counts for nothing.
    QTest::newRow("C: polski") << ""
                               << "C"
                               << ""
                               << "en_US.UTF-8"
                               << "pl";
    QTest::newRow("C.UTF-8 z LANGUAGE: polski") << "en"
                                                << ""
                                                << ""
                                                << "C.UTF-8"
                                                << "pl";
    // POSIX in LC_MESSAGES outranks the English LANG and counts like C, so the list in LANGUAGE is
    // ignored.
    QTest::newRow("POSIX w LC_MESSAGES z LANGUAGE: polski") << "en_GB"
                                                            << ""
                                                            << "POSIX"
                                                            << "en_GB.UTF-8"
                                                            << "pl";
    QTest::newRow("bez zmiennych z LANGUAGE: polski") << "en"
                                                      << ""
                                                      << ""
                                                      << ""
                                                      << "pl";
    // With all four variables unset, this row depends on `main` having cleared them before the
    // application object was built.
    QTest::newRow("bez zmiennych: polski") << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "pl";
}

void TestJezyk::jezykPulpitu() {
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    // Every variable is either written or removed on each run, so no value carries over from the
    // previous row.
    const std::pair<const char*, QString> zmienne[] = {
        {"LANGUAGE", language}, {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
    for (const auto& [nazwa, wartosc] : zmienne) {
        if (wartosc.isEmpty()) {
            qunsetenv(nazwa);
        } else {
            qputenv(nazwa, wartosc.toUtf8());
        }
    }
    // `JezykPulpitu` is called after the environment changes, so the rows require it to read the
    // variables at call time rather than rely on the locale Qt read at start-up.
    QTEST(JezykPulpitu(), "jezyk");
}

void TestJezyk::opcja_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("jezyk");
    // The error's text, in the desktop's language; empty where there is none.
    QTest::addColumn<QString>("blad");
    // Both messages list the accepted codes pl and en. The expected text is chosen by the desktop
    // language, not by the rejected value.
    const QString angielski = QStringLiteral("--jezyk: give one of the languages: pl, en");
    const QString polski = QStringLiteral("--jezyk: podaj jeden z języków: pl, en");
    QTest::newRow("en") << "en_GB.UTF-8" << QStringList{"veltraConfigTool", "--jezyk", "en"} << "en"
                        << "";
    QTest::newRow("pl przy angielskim pulpicie")
        << "en_GB.UTF-8" << QStringList{"veltraConfigTool", "--jezyk", "pl"} << "pl"
        << "";
    // An unrelated option leaves the choice to the desktop: LANG en_GB gives "en" and no error.
    QTest::newRow("bez opcji: pulpit")
        << "en_GB.UTF-8" << QStringList{"veltraConfigTool", "--log", "x"} << "en"
        << "";
    // An unknown or missing `--jezyk` value gives an empty language and an error text that follows
    // `jezykPulpitu`'s rules: German falls back to English, and C falls back to Polish.
    QTest::newRow("nieznany jezyk, angielski pulpit")
        << "en_GB.UTF-8" << QStringList{"veltraConfigTool", "--jezyk", "de"} << "" << angielski;
    QTest::newRow("brak jezyka, angielski pulpit")
        << "en_GB.UTF-8" << QStringList{"veltraConfigTool", "--jezyk"} << "" << angielski;
    QTest::newRow("nieznany jezyk, niemiecki pulpit")
        << "de_DE.UTF-8" << QStringList{"veltraConfigTool", "--jezyk", "de"} << "" << angielski;
    QTest::newRow("nieznany jezyk, polski pulpit")
        << "pl_PL.UTF-8" << QStringList{"veltraConfigTool", "--jezyk", "de"} << "" << polski;
    QTest::newRow("brak jezyka, pulpit C")
        << "C" << QStringList{"veltraConfigTool", "--jezyk"} << "" << polski;
}

void TestJezyk::opcja() {
    QFETCH(QString, lang);
    QFETCH(QStringList, argumenty);
    // Only LANG stays set, so the language of the error in each row follows LANG alone.
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", lang.toUtf8());
    // `przyczyna` starts empty, so rows expecting "" confirm that a valid choice leaves it empty.
    QString przyczyna;
    QTEST(WybierzJezyk(argumenty, przyczyna), "jezyk");
    QTEST(przyczyna, "blad");
}

void TestJezyk::tlumaczenia_data() {
    QTest::addColumn<QString>("jezyk");
    QTest::addColumn<QString>("dalej");
    QTest::addColumn<QString>("anuluj");
    // The source texts are Polish: the "pl" row expects them unchanged, and the "en" row expects
    // their English translations.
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
    // The translators are installed on the application instance. The row fails at once if loading
    // reports false.
    QVERIFY(ZaladujTlumaczenia(*QCoreApplication::instance(), jezyk));
    // The first lookup uses the wizard's own context and the second uses Qt's, so one row checks
    // both translation sources in the same language.
    const QString dalej = QCoreApplication::translate("TStronaSieci", "Dalej >");
    const QString anuluj = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // Gone with their owner, the translators leave the next row to start from the source texts.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
    // This confirms the cleanup took effect. The translated values were already captured in
    // `dalej` and `anuluj`, so the comparisons below still see them.
    QCOMPARE(QCoreApplication::translate("TStronaSieci", "Dalej >"), QStringLiteral("Dalej >"));
    QTEST(dalej, "dalej");
    QTEST(anuluj, "anuluj");
}

void TestJezyk::bladProgramu_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("bledy");
    // Each row expects exactly one line on the error stream: the program name, the message, and a
    // newline. A German desktop gets the English text.
    QTest::newRow("angielski pulpit") << "en_GB.UTF-8"
                                      << "veltraConfigTool: --jezyk: give one of the languages: pl, en\n";
    QTest::newRow("niemiecki pulpit") << "de_DE.UTF-8"
                                      << "veltraConfigTool: --jezyk: give one of the languages: pl, en\n";
    QTest::newRow("polski pulpit") << "pl_PL.UTF-8"
                                   << "veltraConfigTool: --jezyk: podaj jeden z języków: pl, en\n";
}

// The program itself, started with a language it does not speak on a session without a runtime folder (su, a
// service): the one line of its error, in the desktop's language, and no note from Qt's start before it.
void TestJezyk::bladProgramu() {
    QFETCH(QString, lang);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these variables leaves LANG as the only locale source. QT_LOGGING_RULES is dropped
    // so that an inherited rule cannot change what Qt logs into the captured error stream.
    for (const char* zmienna : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "XDG_RUNTIME_DIR", "QT_LOGGING_RULES"}) {
        env.remove(QString::fromLatin1(zmienna));
    }
    env.insert(QStringLiteral("LANG"), lang);
    // The offscreen platform lets the program start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELTRA_NO_SYSTEM_PORTS"), QStringLiteral("1"));
    const TWynikProcesu wynik = UruchomProces(QStringLiteral(WIZARD_EXE),
                                              {QStringLiteral("--jezyk"), QStringLiteral("de")}, env, 30000);
    // The row expects exit code 2 for a rejected `--jezyk`. The error stream is compared whole, so
    // any extra line printed before the error fails the row.
    QCOMPARE(wynik.kod, 2);
    QTEST(QString::fromUtf8(wynik.bledy), "bledy");
}

// A plain `QCoreApplication` is enough here, because these tests only translate strings and start
// the wizard as a separate process.
int main(int argc, char* argv[]) {
    // Qt reads the system locale once, at the start: the rows without variables are a session without them.
    for (const char* zmienna : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        qunsetenv(zmienna);
    }
    QCoreApplication aplikacja(argc, argv);
    TestJezyk test;
    // Passing `argc` and `argv` on lets Qt Test's own command-line options, such as running a
    // single function or row, take effect.
    return QTest::qExec(&test, argc, argv);
}
#include "test_jezyk.moc"
