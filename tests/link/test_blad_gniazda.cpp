/*
 * Checks the texts TBladGniazda gives for each kind of LAN socket failure. what() must open with a
 * Polish sentence, contain the hint on what to check, and end with the system's detail in
 * brackets. OpisBleduGniazda must give the English line with the same detail appended. The other
 * two cases cover an empty detail, which adds no bracket, and an error built from a plain string,
 * whose kind is Inny and whose text passes through unchanged.
 */
#include "blad_gniazda.h"

#include <QTest>

// Registering the enum lets it serve as a QTest data column and be read back with QFETCH in
// teksty.
Q_DECLARE_METATYPE(TRodzajBleduGniazda)

// What the operator reads when the LAN path fails: a Polish sentence on what failed and what to check,
// the system's own detail after it; the command line gets the same in English.
class TestBladGniazda : public QObject {
    Q_OBJECT
  private slots:
    void teksty_data() {
        QTest::addColumn<TRodzajBleduGniazda>("rodzaj");
        QTest::addColumn<QString>("polski");
        QTest::addColumn<QString>("sprawdz");
        QTest::addColumn<QString>("angielski");
        // The "sprawdz" column is only looked for somewhere in the text, so a leading fragment of
        // the hint is enough.
        QTest::newRow("port held") << TRodzajBleduGniazda::PortZajety
                                   << "Port UDP 9966 jest zajęty przez inny program."
                                   << "Zamknij drugą kopię"
                                   << "UDP port 9966 is in use by another program";
        QTest::newRow("bind failed") << TRodzajBleduGniazda::Otwarcie
                                     << "Nie można otworzyć portu UDP 9966 do komunikacji z rejestratorem"
                                     << "Sprawdź, czy karta sieciowa"
                                     << "cannot open UDP port 9966";
        QTest::newRow("send failed") << TRodzajBleduGniazda::Wysylanie
                                     << "Nie można wysłać zapytania do rejestratora przez sieć LAN."
                                     << "Sprawdź, czy przewód sieciowy"
                                     << "cannot send to the LAN";
        QTest::newRow("receive failed")
            << TRodzajBleduGniazda::Odbior << "Nie można odebrać odpowiedzi rejestratora przez sieć LAN."
            << "Sprawdź połączenie sieciowe"
            << "cannot receive from the LAN";
    }

    void teksty() {
        QFETCH(TRodzajBleduGniazda, rodzaj);
        QFETCH(QString, polski);
        QFETCH(QString, sprawdz);
        QFETCH(QString, angielski);
        const QString szczegoly = QStringLiteral("Unable to send a message");
        // The port number given here is the 9966 that each expected sentence names.
        const TBladGniazda blad(rodzaj, 9966, szczegoly);
        const QString tekst = QString::fromStdString(blad.what());
        QVERIFY2(tekst.startsWith(polski), qPrintable(tekst));
        QVERIFY2(tekst.contains(sprawdz), qPrintable(tekst));
        // The system's own words come last, so that a support call can still name the cause.
        QVERIFY2(tekst.endsWith(QStringLiteral("(Szczegóły: Unable to send a message)")), qPrintable(tekst));
        // The detail must occur only inside the closing bracket, never already woven into the
        // Polish sentence before "(Szczegóły".
        QVERIFY2(!tekst.left(tekst.indexOf(QStringLiteral("(Szczegóły"))).contains(szczegoly),
                 qPrintable(tekst));
        // The English form is sentence, space, detail in round brackets, e.g. "cannot send to the
        // LAN (Unable to send a message)".
        QCOMPARE(OpisBleduGniazda(blad), angielski + QStringLiteral(" (Unable to send a message)"));
        QCOMPARE(blad.rodzaj(), rodzaj);
    }

    void bezSzczegolowBezNawiasu() {
        // With an empty detail, what() is exactly the Polish sentence and its hint, with no empty
        // "(Szczegóły: )" left at the end.
        const TBladGniazda blad(TRodzajBleduGniazda::PortZajety, 9966, QString());
        QCOMPARE(
            QString::fromStdString(blad.what()),
            QStringLiteral("Port UDP 9966 jest zajęty przez inny program. Zamknij drugą kopię kreatora lub "
                           "program, który go używa, i spróbuj ponownie."));
    }

    // A text thrown by hand keeps its words in both languages.
    void tekstWlasny() {
        // Built from a bare std::string, the error has no port or detail, so both texts are that
        // string as given.
        const TBladGniazda blad(std::string("Nie można związać portu 9966"));
        QCOMPARE(blad.rodzaj(), TRodzajBleduGniazda::Inny);
        QCOMPARE(OpisBleduGniazda(blad), QStringLiteral("Nie można związać portu 9966"));
    }
};

QTEST_GUILESS_MAIN(TestBladGniazda)
#include "test_blad_gniazda.moc"
