// The report built from a visit the test fills in: what the visit measured and judged shows in the PDF
// and the JSON, the summary counts what it must, and the CSV reads back in a spreadsheet's Polish form.

#include "czas.h"
#include "raport.h"
#include "raport_plik.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

TWierszCzujnika Wiersz(int32_t nr, double p1, double p2, int wiekMin, int sygnal, int bateria,
                       const QDateTime& teraz) {
    TWierszCzujnika w;
    w.nr_seryjny = nr;
    w.pomiar1 = p1;
    w.pomiar2 = p2;
    w.czas_odczytu = DataCzasZQt(teraz.addSecs(-60 * wiekMin));
    w.sygnal = sygnal;
    w.bateria = bateria;
    return w;
}

// The records of a CSV as a spreadsheet reads them (RFC 4180 with ';'): a quoted field may hold ';', a
// doubled quote, CR and LF; outside quotes CRLF, LF or a bare CR ends a record.
QList<QStringList> RekordyCsv(const QString& tekst) {
    QList<QStringList> rekordy;
    QStringList rekord{QString()};
    bool wCudzyslowie = false;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar z = tekst[i];
        if (wCudzyslowie) {
            if (z == QLatin1Char('"') && i + 1 < tekst.size() && tekst[i + 1] == QLatin1Char('"')) {
                rekord.last() += z;
                ++i;
            } else if (z == QLatin1Char('"')) {
                wCudzyslowie = false;
            } else {
                rekord.last() += z;
            }
        } else if (z == QLatin1Char('"')) {
            wCudzyslowie = true;
        } else if (z == QLatin1Char(';')) {
            rekord << QString();
        } else if (z == QLatin1Char('\r') || z == QLatin1Char('\n')) {
            if (z == QLatin1Char('\r') && i + 1 < tekst.size() && tekst[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            rekordy << rekord;
            rekord = QStringList{QString()};
        } else {
            rekord.last() += z;
        }
    }
    if (rekord != QStringList{QString()}) {
        rekordy << rekord;
    }
    return rekordy;
}

// The PDF's text, page by page, as pdftotext gives it.
QStringList StronyPdf(const QString& plik) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList strony =
        QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0x00A0), QLatin1Char(' ')).split('\f');
    while (!strony.isEmpty() && strony.last().trimmed().isEmpty()) {
        strony.removeLast();
    }
    return strony;
}

// Whether any font on this system has a glyph for `kod`, as fontconfig (which Qt asks) says.
bool FontMaZnak(uint kod) {
    QProcess p;
    p.start(QStringLiteral("fc-list"),
            {QStringLiteral(":charset=%1").arg(kod, 0, 16), QStringLiteral("family")});
    p.waitForFinished(30000);
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

class TestRaportWizyty : public QObject {
    Q_OBJECT

    TDaneRaportu dane;
    QTemporaryDir katalog;

  private slots:
    void init() {
        dane = {};
        dane.utworzony = QDateTime::currentDateTime();
        dane.zegarPC = dane.utworzony;
        dane.numer = 12345;
        dane.typ = QStringLiteral("KLD-02-HD");
        dane.firmware = 258;
        const QDateTime t = dane.utworzony;
        TWierszCzujnika cichy;
        cichy.nr_seryjny = 5;
        cichy.odczytany = false;
        dane.czujniki = {Wiersz(1, -12.5, 81, 5, 90, 90, t), Wiersz(2, 3.25, 40, 5, 15, 90, t),
                         Wiersz(3, 4, 40, 5, 90, 10, t),     Wiersz(4, 4, 40, 90, 90, 90, t),
                         Wiersz(6, 4, 40, 5, 0, 90, t),      cichy};
        TWizyta w;
        w.obiekt = QStringLiteral("Chłodnia Łódź");
        w.klient = QStringLiteral("Firma Żuraw");
        w.instalator = QStringLiteral("Jan Kowalski");
        w.sparowane = {6};
        w.usuniete = {77, 78};
        w.pomiary = {{2, t, 12, 10, 15, 22}};
        TWynikOdbioru o;
        o.kiedy = t;
        o.sekundy = 120;
        o.progi.maxWiekMin = 30;
        o.czujniki = {
            {1, true, {}, {}, 90, 90, 60},
            {2, false, {QStringLiteral("słaby sygnał (15)")}, {QStringLiteral("low-signal")}, 15, 90, 60}};
        o.brakujace = {99};
        w.odbior = o;
        DodajWizyte(dane, w);
    }

    void podsumowanie() {
        // The acceptance run's thresholds decide what is stale: 90 minutes is over its 30.
        QCOMPARE(dane.maxWiekMin, 30);
        const TPodsumowanieRaportu p = PodsumujRaport(dane);
        QCOMPARE(p.czujniki, 6);
        QCOMPARE(p.slabySygnal, 1);
        QCOMPARE(p.niskaBateria, 1);
        QCOMPARE(p.nieaktualne, 1);
        // Signal 0 and no reading: silent, and counted as nothing else.
        QCOMPARE(p.milczace, 2);
        QCOMPARE(p.sparowane, 1);
        QCOMPARE(p.usuniete, 2);
    }

    void json() {
        const QJsonObject o = JsonRaportu(dane);
        QCOMPARE(o["site"].toString(), QStringLiteral("Chłodnia Łódź"));
        QCOMPARE(o["customer"].toString(), QStringLiteral("Firma Żuraw"));
        QCOMPARE(o["installer"].toString(), QStringLiteral("Jan Kowalski"));
        QCOMPARE(o["summary"]["stale"].toInt(), 1);
        QCOMPARE(o["summary"]["silent"].toInt(), 2);
        QCOMPARE(o["removed_now"].toArray(), (QJsonArray{77, 78}));
        // One sensor failed and one expected was missing: the run did not pass.
        QCOMPARE(o["acceptance"]["passed"].toBool(), false);
        QCOMPARE(o["acceptance"]["missing"].toArray(), QJsonArray{99});
        const QJsonObject slaby = o["acceptance"]["sensors"][1].toObject();
        QCOMPARE(slaby["serial"].toInt(), 2);
        QCOMPARE(slaby["verdict"].toString(), QStringLiteral("fail"));
        QCOMPARE(slaby["reasons"].toArray(), QJsonArray{QStringLiteral("low-signal")});
        QCOMPARE(o["survey"].toArray().size(), 1);
        QCOMPARE(o["survey"][0]["signal_median"].toInt(), 15);
        QCOMPARE(o["hub"]["version"].toString(), QStringLiteral("258"));
    }

    // Read as a Polish spreadsheet would: ';' between fields, a decimal comma.
    void csvWracaDoWartosci() {
        QByteArray csv = CsvRaportu(dane);
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        csv.remove(0, 3);
        const QList<QByteArray> linie = csv.trimmed().split('\n');
        QCOMPARE(linie.size(), 1 + dane.czujniki.size());
        const QStringList naglowek = QString::fromUtf8(linie[0].trimmed()).split(QLatin1Char(';'));
        const QLocale pl(QLocale::Polish, QLocale::Poland);
        for (int i = 0; i < dane.czujniki.size(); ++i) {
            const QStringList r = QString::fromUtf8(linie[i + 1].trimmed()).split(QLatin1Char(';'));
            QCOMPARE(r.size(), naglowek.size());
            const TWierszCzujnika& w = dane.czujniki[i];
            const auto pole = [&](const char* nazwa) { return r[naglowek.indexOf(QLatin1String(nazwa))]; };
            QCOMPARE(pole("Numer czujnika").toInt(), w.nr_seryjny);
            if (!w.odczytany) {
                QCOMPARE(pole("Pomiar 1"), QStringLiteral("brak odczytu"));
                continue;
            }
            // A negative temperature the program wrote stays a number the spreadsheet computes with.
            bool liczba = false;
            QCOMPARE(pl.toDouble(pole("Pomiar 1"), &liczba), w.pomiar1);
            QVERIFY(liczba);
            QCOMPARE(pl.toDouble(pole("Pomiar 2")), w.pomiar2);
            QCOMPARE(pole("Nazwa rodzaju"), QStringLiteral("Temperatura i wilgotność"));
            QCOMPARE(pole("Jednostka 1"), QStringLiteral("°C"));
            QCOMPARE(pole("Stary odczyt"), QLatin1String(w.nr_seryjny == 4 ? "tak" : "nie"));
            QCOMPARE(pole("Dodany podczas wizyty"), QLatin1String(w.nr_seryjny == 6 ? "tak" : "nie"));
        }
        // The header is the PDF's language; the JSON alone keeps English keys.
        QVERIFY2(naglowek.contains(QStringLiteral("Obiekt")) && naglowek.contains(QStringLiteral("Sygnał")),
                 qPrintable(naglowek.join(';')));
    }

    void poleCsv_data() {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<bool>("liczba");
        QTest::addColumn<QString>("zapisane");
        QTest::newRow("formula") << "=1+1" << false << "'=1+1";
        QTest::newRow("plus") << "+48 600 100 200" << false << "'+48 600 100 200";
        QTest::newRow("minus typed") << "-5+3" << false << "'-5+3";
        QTest::newRow("at") << "@SUM(A1)" << false << "'@SUM(A1)";
        QTest::newRow("tab first") << "\t=1" << false << "'\t=1";
        QTest::newRow("CR first") << "\r=1" << false << "\"'\r=1\"";
        QTest::newRow("bare CR inside") << "Hala\r3" << false << "\"Hala\r3\"";
        QTest::newRow("LF inside") << "Hala\n3" << false << "\"Hala\n3\"";
        QTest::newRow("separator") << "Hala 3; rampa" << false << "\"Hala 3; rampa\"";
        QTest::newRow("quotes") << "rampa \"B\"" << false << "\"rampa \"\"B\"\"\"";
        QTest::newRow("link formula with ; and quotes")
            << "=HYPERLINK(\"http://x\";\"y\")" << false << "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\"";
        QTest::newRow("sign inside") << "Hala A=B-C" << false << "Hala A=B-C";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("Polish") << "Chłodnia Łódź" << false << "Chłodnia Łódź";
        QTest::newRow("negative number") << "-5,3" << true << "-5,3";
        QTest::newRow("number") << "1234" << true << "1234";
    }

    // OWASP's rule: text a spreadsheet would run is kept as text, a number the program wrote stays one.
    void poleCsv() {
        QFETCH(QString, pole);
        QFETCH(bool, liczba);
        QTEST(PoleCsv(pole, liczba ? TPoleCsv::Liczba : TPoleCsv::Tekst), "zapisane");
    }

    // Typed fields and a name that a spreadsheet would run reach it as text, in the rows they belong to.
    void csvWstrzykniecie() {
        dane.obiekt = QStringLiteral("=1+1");
        dane.klient = QStringLiteral("Firma\rŻuraw");
        dane.instalator = QStringLiteral("@SUM(A1)");
        dane.nazwy = {{1, QStringLiteral("=HYPERLINK(\"http://x\";\"y\")")}, {2, QStringLiteral("-2+3")}};
        QByteArray csv = CsvRaportu(dane);
        csv.remove(0, 3);
        const QList<QStringList> rekordy = RekordyCsv(QString::fromUtf8(csv));
        QCOMPARE(rekordy.size(), 1 + dane.czujniki.size());
        const QStringList naglowek = rekordy[0];
        for (int i = 1; i < rekordy.size(); ++i) {
            const QStringList& r = rekordy[i];
            QCOMPARE(r.size(), naglowek.size());
            const auto pole = [&](const char* nazwa) {
                return r[naglowek.indexOf(QString::fromUtf8(nazwa))];
            };
            QCOMPARE(pole("Obiekt"), QStringLiteral("'=1+1"));
            QCOMPARE(pole("Klient"), QStringLiteral("Firma\rŻuraw"));
            QCOMPARE(pole("Instalator"), QStringLiteral("'@SUM(A1)"));
            const int nr = pole("Numer czujnika").toInt();
            if (nr == 1) {
                QCOMPARE(pole("Nazwa"), QStringLiteral("'=HYPERLINK(\"http://x\";\"y\")"));
                QCOMPARE(pole("Pomiar 1"), QStringLiteral("-12,5"));
            }
            if (nr == 2) {
                QCOMPARE(pole("Nazwa"), QStringLiteral("'-2+3"));
            }
        }
    }

    // A character no font here can draw is named at the end of the PDF with where it stands; one the
    // fallback font draws is not.
    void pdfZnakiBezKsztaltu() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("fc-list")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) or fc-list (fontconfig) is not installed");
        }
        if (!FontMaZnak(0x0628)) {
            QSKIP("DejaVu Sans (fonts-dejavu-core, a dependency of the package) is not installed");
        }
        dane.obiekt = QStringLiteral("Hala \U0001F600");
        dane.nazwy = {{1, QStringLiteral("冷库")}, {2, QStringLiteral("مخزن")}};
        const QString plik = katalog.filePath(QStringLiteral("znaki.pdf"));
        QString blad;
        QVERIFY2(ZapiszRaport(dane, plik, blad), qPrintable(blad));
        const QString t = StronyPdf(plik).join('\n').simplified();
        const QString uwaga = t.mid(t.indexOf(QStringLiteral("Znaki poza czcionką raportu")));
        bool brakuje = false;
        for (const uint kod : {0x51B7u, 0x5E93u, 0x1F600u}) {
            const QString nazwa = QStringLiteral("U+%1").arg(kod, 4, 16, QLatin1Char('0')).toUpper();
            brakuje = brakuje || !FontMaZnak(kod);
            QVERIFY2(uwaga.contains(nazwa) == !FontMaZnak(kod), qPrintable(nazwa + ": " + uwaga));
        }
        QCOMPARE(t.contains(QStringLiteral("Znaki poza czcionką raportu")), brakuje);
        if (!FontMaZnak(0x51B7)) {
            QVERIFY2(uwaga.contains(QStringLiteral("czujnik 1")), qPrintable(uwaga));
        }
        if (!FontMaZnak(0x1F600)) {
            QVERIFY2(uwaga.contains(QStringLiteral("Obiekt")), qPrintable(uwaga));
        }
        // Arabic is in DejaVu Sans, not in Open Sans: drawn by the fallback, not named.
        QVERIFY2(!uwaga.contains(QStringLiteral("U+0628")) && !uwaga.contains(QStringLiteral("czujnik 2")),
                 qPrintable(uwaga));
        QProcess czcionki;
        czcionki.start(QStringLiteral("pdffonts"), {plik});
        QVERIFY(czcionki.waitForFinished(30000));
        QVERIFY(czcionki.readAllStandardOutput().contains("DejaVuSans"));
    }

    // Whatever the number of sensors, the signature lines never stand alone on the last page, and the
    // footers count the pages there are.
    void podpisNigdySam() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/deps.sh installs it");
        }
        const QString plik = katalog.filePath(QStringLiteral("podpis.pdf"));
        const QList<TWierszCzujnika> poczatek = dane.czujniki;
        // About 49 rows fill a page: these counts put the end of the table at every place of one.
        for (int n = 30; n < 80; ++n) {
            dane.czujniki = poczatek;
            for (int i = 0; i < n; ++i) {
                dane.czujniki << Wiersz(100 + i, 4, 40, 5, 90, 90, dane.utworzony);
            }
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(PdfRaportu(dane));
            f.close();
            const QStringList strony = StronyPdf(plik);
            QVERIFY(strony.size() >= 2);
            QString reszta;
            for (const QString& linia : strony.last().split('\n')) {
                if (!linia.contains(QStringLiteral("podpis")) &&
                    !linia.contains(QStringLiteral("Rejestrator nr"))) {
                    reszta += linia.trimmed();
                }
            }
            QVERIFY2(!reszta.isEmpty(),
                     qPrintable(QStringLiteral("%1 sensors: %2").arg(n).arg(strony.last())));
            QVERIFY2(strony.last().contains(QStringLiteral("Strona %1 z %1").arg(strony.size())),
                     qPrintable(QStringLiteral("%1 sensors: %2").arg(n).arg(strony.last())));
        }
    }

    void pdf() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/deps.sh installs it");
        }
        const QString plik = katalog.filePath(QStringLiteral("raport.pdf"));
        QString blad;
        QVERIFY2(ZapiszRaport(dane, plik, blad), qPrintable(blad));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {plik, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString t =
            QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0x00A0), QLatin1Char(' '));
        for (const char* napis : {"Chłodnia Łódź", "Jan Kowalski", "Odbiór instalacji", "NIEZALICZONY",
                                  "słaby sygnał (15)", "Brakujące:", "Pomiary na miejscu", "mediana 15",
                                  "77, 78", "-12,5 °C; 81 %", "Soft:", "Strona 1 z"}) {
            QVERIFY2(t.contains(QString::fromUtf8(napis)), napis);
        }
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplikacja(argc, argv);
    TestRaportWizyty test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_raport_wizyty.moc"
