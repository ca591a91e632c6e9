// The report built from a visit the test fills in: what the visit measured and judged shows in the PDF
// and the JSON, the summary counts what it must, and the CSV reads back in a spreadsheet's Polish form.

#include "czas.h"
#include "raport.h"
#include "raport_plik.h"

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
            QCOMPARE(pole("sensor_serial").toInt(), w.nr_seryjny);
            if (!w.odczytany) {
                QCOMPARE(pole("value1"), QStringLiteral("no-reading"));
                continue;
            }
            bool liczba = false;
            QCOMPARE(pl.toDouble(pole("value1"), &liczba), w.pomiar1);
            QVERIFY(liczba);
            QCOMPARE(pl.toDouble(pole("value2")), w.pomiar2);
            QCOMPARE(pole("stale"), QLatin1String(w.nr_seryjny == 4 ? "yes" : "no"));
            QCOMPARE(pole("paired_now"), QLatin1String(w.nr_seryjny == 6 ? "yes" : "no"));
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
