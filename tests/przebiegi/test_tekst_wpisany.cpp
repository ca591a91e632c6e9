// Text a person types is taken in without what would command a terminal or reorder a report, and with
// everything else of it: letters of any script, emoji and their joiners.

#include "tekst_wpisany.h"

#include <QTest>

class TestTekstWpisany : public QObject {
    Q_OBJECT

  private slots:
    void czyszczenie_data() {
        QTest::addColumn<QString>("wpisany");
        QTest::addColumn<QString>("zachowany");
        QTest::newRow("Polish letters") << "Chłodnia Łódź"
                                        << "Chłodnia Łódź";
        QTest::newRow("terminal title and colour") << "\x1b]0;pwned\x07\x1b[31mHala\x1b[0m"
                                                   << "]0;pwned[31mHala[0m";
        QTest::newRow("C1 control, DEL") << QStringLiteral("A\u009b2JB\u007fC") << "A2JBC";
        QTest::newRow("right-to-left override") << QStringLiteral("Hala \u202Egpj.exe") << "Hala gpj.exe";
        QTest::newRow("embeddings and pop") << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd") << "abcd";
        QTest::newRow("isolates") << QStringLiteral("\u2066a\u2067b\u2068c\u2069") << "abc";
        QTest::newRow("line breaks and tabs fold") << " Hala\r\n3\tzimna\r "
                                                   << "Hala 3 zimna";
        QTest::newRow("bare CR") << "Hala\r3"
                                 << "Hala 3";
        QTest::newRow("only controls") << "\x1b\x07\x01"
                                       << "";
        QTest::newRow("marks stay") << QStringLiteral("a\u200Fb\u200Ec") << QStringLiteral("a\u200Fb\u200Ec");
        QTest::newRow("Hebrew and Arabic stay") << QStringLiteral("מחסן مخزن") << QStringLiteral("מחסן مخزن");
        QTest::newRow("CJK stays") << QStringLiteral("冷库 2") << QStringLiteral("冷库 2");
        // A family emoji is three emoji held together by zero width joiners.
        QTest::newRow("emoji with joiners")
            << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 dom")
            << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 dom");
        QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + "a" + QChar(0xDC00) << "a";
    }

    void czyszczenie() {
        QFETCH(QString, wpisany);
        QTEST(OczyscTekstWpisany(wpisany), "zachowany");
    }
};

QTEST_GUILESS_MAIN(TestTekstWpisany)
#include "test_tekst_wpisany.moc"
