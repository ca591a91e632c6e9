// The report of the real wizard when the hub on the port is not the one the visit's work was done on: an
// acceptance run on one hub, then another hub put on the port, against the simulated hub whose serial number
// changes.

#include "etykieta_link.h"
#include "klik.h"
#include "kontrolka.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "strona_odbioru.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr uint32_t NR_INNEGO = 54321;

QString TekstPdf(const QString& sciezka) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {sciezka, QStringLiteral("-")});
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

} // namespace

class TestLinkRaportu : public QObject {
    Q_OBJECT

    TKreatorNaPty s;
    std::unique_ptr<TOdpowiadacz> op;
    QTemporaryDir ustawienia;
    QTemporaryDir dane;

    void OtworzListe() {
        Kliknij(Kontrolka<QWidget>(s.w, "Imageczujniki"));
        Kliknij(Kontrolka<QWidget>(s.w, "lbDalejFunkcje"));
        auto* siatka = Kontrolka<QTableView>(s.w, "JvDBGrid2");
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(siatka->model()->rowCount(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
    }

    // "Zapisz raport" on the sensor page into `plik`; the wizard's one box afterwards.
    QString Raport(const QString& plik) {
        const int przed = op->teksty.size();
        op->plik = s.katalog.filePath(plik);
        Kliknij(Kontrolka<QWidget>(s.w, "LabelRaportCzujniki"));
        [&] { QTRY_COMPARE_WITH_TIMEOUT(op->teksty.size(), przed + 1, 10000); }();
        return op->teksty.value(przed);
    }

    // The USB search the wizard went back to finds the hub now on the port; "Dalej >" chooses it.
    void WybierzZnaleziony() {
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("USB"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(s.w, "btnDalejUSB")->tag(), 1, 15000);
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "btnDalejUSB"));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"), 5000);
    }

  private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) reads the report back");
        }
        QVERIFY(ustawienia.isValid());
        qputenv("XDG_CONFIG_HOME", ustawienia.path().toLocal8Bit());
        QVERIFY(dane.isValid());
        qputenv("XDG_DATA_HOME", dane.path().toLocal8Bit());
    }
    void init() {
        s.Zbuduj();
        for (uint16_t nr : {4711, 815}) {
            s.hub->addSensor({.serial = nr, .value = 215, .humidity = 40, .signal = 90, .battery = 90});
        }
        op = std::make_unique<TOdpowiadacz>();
        op->daneRaportu = {QStringLiteral("Chłodnia Łódź"), QStringLiteral("Firma Żuraw"),
                           QStringLiteral("Jan Kowalski")};
        s.PokazFunkcje();
    }
    void cleanup() {
        op.reset();
        s.Rozbierz();
    }

    // Acceptance on the chosen hub, then another hub on the port: the report refuses with the other-hub
    // message and writes no file. Once that hub is chosen, its report carries none of the first hub's
    // acceptance; the first hub, chosen again, still has it. The site is asked once for the visit.
    void odbiorInnegoRejestratora() {
        OtworzListe();
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelOdbiorInstalacji"));
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("ODBIOR"));
        Kontrolka<QSpinBox>(s.w, "CzasOdbioru")->setValue(1);
        Kliknij(Kontrolka<QPushButton>(s.w, "RozpocznijOdbior"));
        auto* odbior = s.w->Strona<TStronaOdbioru>(TStrona::ODBIOR);
        QTRY_VERIFY_WITH_TIMEOUT(!odbior->Trwa(), 20000);
        QVERIFY(s.w->Kontekst().Wizyta().odbior.has_value());
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelwsteczOdbior"));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);

        s.hub->setSerial(NR_INNEGO);
        QCOMPARE(Raport(QStringLiteral("podmieniony.pdf")), INNY_REJESTRATOR);
        QVERIFY(!QFile::exists(op->plik));

        WybierzZnaleziony();
        QCOMPARE(s.w->Kontekst().Hub().NumerSeryjny(), NR_INNEGO);
        OtworzListe();
        const QString zapisanyInny = Raport(QStringLiteral("inny.pdf"));
        QCOMPARE(zapisanyInny, QStringLiteral("Raport został zapisany w pliku ") + op->plik);
        QString tekst = TekstPdf(op->plik);
        QVERIFY2(tekst.contains(QString::number(NR_INNEGO)), qPrintable(tekst));
        QVERIFY2(tekst.contains(QStringLiteral("Chłodnia Łódź")), qPrintable(tekst));
        QVERIFY2(!tekst.contains(QStringLiteral("Odbiór instalacji")) &&
                     !tekst.contains(QStringLiteral("ZALICZ")),
                 qPrintable(tekst));

        s.hub->setSerial(NR_HUBA);
        QCOMPARE(Raport(QStringLiteral("znowu-podmieniony.pdf")), INNY_REJESTRATOR);
        QVERIFY(!QFile::exists(op->plik));
        WybierzZnaleziony();
        QCOMPARE(s.w->Kontekst().Hub().NumerSeryjny(), NR_HUBA);
        OtworzListe();
        const QString zapisanyPierwszy = Raport(QStringLiteral("pierwszy.pdf"));
        QCOMPARE(zapisanyPierwszy, QStringLiteral("Raport został zapisany w pliku ") + op->plik);
        tekst = TekstPdf(op->plik);
        QVERIFY2(tekst.contains(QString::number(NR_HUBA)) &&
                     tekst.contains(QStringLiteral("Odbiór instalacji")),
                 qPrintable(tekst));
        QCOMPARE(op->danePodane.size(), 1);
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestLinkRaportu test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_link_raportu.moc"
