// The report link of the sensor and closing pages and the level bars of the sensor grid, in the real wizard
// against the simulated hub; controls are found by their names.

#include "klik.h"
#include "kolory_poziomu.h"
#include "kontrolka.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "pasek_poziomu.h"
#include "strona_o_nazwie.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// One simulated sensor's serial, signal and battery: init feeds these to the hub, and the tests
// read them back as the values the grid, CSV and PDF must show.
struct TStanCzujnika {
    uint16_t numer;
    uint8_t sygnal;
    uint8_t bateria;
};

// The values sit on the level boundaries that paski_data checks. Signal 20, 50 and 51 give low,
// middle and good, and battery 20, 50 and 51 do the same. Battery 0 (sensor 2024) gives an empty
// bar. For example, sensor 4711 has signal 20 (low) and battery 51 (good).
const TStanCzujnika CZUJNIKI[] = {{4711, 20, 51}, {815, 50, 50}, {30001, 51, 20}, {2024, 100, 0}};

} // namespace

// Each test slot gets a freshly built wizard and responder from init, and cleanup tears both down.
// The two temporary folders live for the whole run.
class TestRaport : public QObject {
    Q_OBJECT

    TKreatorNaPty s;
    // Tests set plik (the file name to answer with, empty to cancel) and daneRaportu before a
    // click. Afterwards they read teksty, dialogiPlikow and danePodane to see what the wizard
    // asked and showed.
    std::unique_ptr<TOdpowiadacz> op;
    // Set as XDG_CONFIG_HOME in initTestCase, so the remembered installer lasts across the wizards
    // rebuilt within one test.
    QTemporaryDir ustawienia;
    // Set as XDG_DATA_HOME: the per-hub sensor name files land here, and nazwaCzujnika reads them
    // directly.
    QTemporaryDir dane;

    // Clicks through to the sensor page and returns its grid only once every sensor's reading has
    // arrived and the busy cursor is gone.
    QTableView* OtworzListe() {
        Kliknij(Kontrolka<QWidget>(s.w, "Imageczujniki"));
        Kliknij(Kontrolka<QWidget>(s.w, "lbDalejFunkcje"));
        auto* siatka = Kontrolka<QTableView>(s.w, "JvDBGrid2");
        // The column is found by its header title. If the title is absent, -1 yields an invalid
        // index whose data is empty, so the wait below times out rather than passing early.
        const int ostatnia = Kolumna(siatka, QStringLiteral("Bateria"));
        // The QTRY macros return from the enclosing function on failure, which a function
        // returning a pointer cannot do. The lambda gives them a void function to return from, and
        // on failure the grid is still returned to the caller.
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"), 5000);
            // Row 3 is the last of the four sensors. Its battery cell being filled shows the
            // readings are in, not just the rows.
            QTRY_VERIFY_WITH_TIMEOUT(siatka->model()->rowCount() == int(std::size(CZUJNIKI)) &&
                                         !siatka->model()->index(3, ostatnia).data().toString().isEmpty(),
                                     10000);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
        }();
        return siatka;
    }

    // Linear search of the horizontal headers. It returns the first column whose title matches
    // exactly, or -1.
    int Kolumna(QTableView* siatka, const QString& tytul) {
        for (int k = 0; k < siatka->model()->columnCount(); ++k) {
            if (siatka->model()->headerData(k, Qt::Horizontal).toString() == tytul) {
                return k;
            }
        }
        return -1;
    }

  private slots:
    void initTestCase() {
        // The remembered installer goes to a folder of the test's own, not the user's settings.
        QVERIFY(ustawienia.isValid());
        qputenv("XDG_CONFIG_HOME", ustawienia.path().toLocal8Bit());
        // The sensors' names likewise.
        QVERIFY(dane.isValid());
        qputenv("XDG_DATA_HOME", dane.path().toLocal8Bit());
    }
    // Also called directly inside daneWizyty and nazwaCzujnika after Rozbierz, to start a second
    // visit with the same four sensors. Every sensor reads 215 and 40 %, and only signal and
    // battery differ.
    void init() {
        s.Zbuduj();
        for (const TStanCzujnika& c : CZUJNIKI) {
            s.hub->addSensor(
                {.serial = c.numer, .value = 215, .humidity = 40, .signal = c.sygnal, .battery = c.bateria});
        }
        op = std::make_unique<TOdpowiadacz>();
        s.PokazFunkcje();
    }
    // daneWizyty and nazwaCzujnika repeat this same order, reset then Rozbierz, before calling
    // init again.
    void cleanup() {
        op.reset();
        s.Rozbierz();
    }

    // Three rows save a file from the sensor or closing page. The last row answers the file dialog
    // with an empty name, which the test treats as a cancel.
    void raport_data() {
        QTest::addColumn<QString>("strona");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("plik");
        // A file name each: the dialog would ask before replacing one the fixture's folder already holds.
        QTest::newRow("czujniki, PDF") << "EKRANCZUJNIKI"
                                       << "LabelRaportCzujniki"
                                       << "czujniki.pdf";
        QTest::newRow("czujniki, CSV") << "EKRANCZUJNIKI"
                                       << "LabelRaportCzujniki"
                                       << "czujniki.csv";
        QTest::newRow("koniec, PDF") << "EKRANKONCOWY"
                                     << "LabelRaportKoniec"
                                     << "koniec.pdf";
        QTest::newRow("czujniki, anulowany") << "EKRANCZUJNIKI"
                                             << "LabelRaportCzujniki"
                                             << "";
    }

    // "Zapisz raport" covers no control of its page, asks for a file and writes the hub's report there.
    void raport() {
        QFETCH(QString, strona);
        QFETCH(QString, link);
        QFETCH(QString, plik);
        OtworzListe();
        // The closing page is not reached by clicking. It is shown by name once the list has
        // loaded, so the hub's data is already there.
        if (strona != s.w->AktualnaStrona()) {
            s.w->Pokaz(StronaONazwie(strona));
        }
        auto* l = s.w->findChild<QWidget*>(link);
        QVERIFY(l && l->isVisible());
        QCOMPARE(l->parentWidget()->objectName(), strona);
        // Every visible direct sibling of the link must not overlap it. A failure names the
        // sibling that covers it.
        for (const QWidget* inny : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(inny == l || !inny->isVisible() || !inny->geometry().intersects(l->geometry()),
                     qPrintable(inny->objectName()));
        }
        const QString sciezka = plik.isEmpty() ? QString() : s.katalog.filePath(plik);
        op->plik = sciezka;
        // Snapshot of hub traffic, so the cancelled case can prove that nothing was sent to the
        // hub.
        const size_t przed = s.hub->requestCount();
        op->daneRaportu = {QStringLiteral("Chłodnia Łódź"), QStringLiteral("Firma Żuraw"),
                           QStringLiteral("Jan Kowalski")};
        Kliknij(l);
        // Exactly one file dialog, identified by the name DialogRaportu, must have opened.
        QTRY_COMPARE_WITH_TIMEOUT(op->dialogiPlikow, QStringList{QStringLiteral("DialogRaportu")}, 5000);
        // Site, customer and installer are asked before the file.
        QCOMPARE(op->danePodane.size(), 1);
        if (plik.isEmpty()) {
            // The short wait gives any stray work the chance to show up before the counts are
            // compared.
            QTest::qWait(100);
            QCOMPARE(s.hub->requestCount(), przed);
            QVERIFY(op->teksty.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(op->teksty.size(), 1, 10000);
        QCOMPARE(op->teksty.front(), QStringLiteral("Raport został zapisany w pliku ") + sciezka);
        QVERIFY(!QApplication::overrideCursor());
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The user bits are masked out and only owner read and write must remain: no group, other
        // or execute permission on the report.
        QCOMPARE(f.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray tresc = f.readAll();
        if (plik.endsWith(".csv")) {
            // A spreadsheet in Polish: a byte order mark, ';' between fields.
            QVERIFY(tresc.startsWith("\xEF\xBB\xBF"));
            // One header line plus one line per sensor: 5 for the four sensors.
            const QList<QByteArray> wiersze = tresc.trimmed().split('\n');
            QCOMPARE(wiersze.size(), 1 + int(std::size(CZUJNIKI)));
            for (const TStanCzujnika& c : CZUJNIKI) {
                // The hub's serial and each sensor's serial must appear as whole ';'-delimited
                // fields somewhere in the file.
                QVERIFY(tresc.contains(';' + QByteArray::number(NR_HUBA) + ';') &&
                        tresc.contains(';' + QByteArray::number(c.numer) + ';'));
            }
            QVERIFY(tresc.contains(QStringLiteral(";Chłodnia Łódź;Firma Żuraw;Jan Kowalski;").toUtf8()));
            return;
        }
        QVERIFY(tresc.startsWith("%PDF"));
        // Without pdftotext, only the %PDF signature is checked.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            return;
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {sciezka, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(tekst.contains(QString::number(NR_HUBA)), qPrintable(tekst));
        for (const TStanCzujnika& c : CZUJNIKI) {
            QVERIFY2(tekst.contains(QString::number(c.numer)), qPrintable(tekst));
        }
        // Site data, the measurement type and unit, the summary, the weak-signal line and the page
        // footer must all reach the PDF text.
        for (const char* napis : {"Chłodnia Łódź", "Firma Żuraw", "Jan Kowalski", "Temperatura i wilgotność",
                                  "°C", "Podsumowanie", "Słaby sygnał:", "Strona 1 z"}) {
            QVERIFY2(tekst.contains(QString::fromUtf8(napis)), napis);
        }
    }

    // Asked once a visit; the installer is offered again in the next visit.
    void daneWizyty() {
        OtworzListe();
        auto* link = Kontrolka<QWidget>(s.w, "LabelRaportCzujniki");
        // An empty customer should come out as an empty field between ';' separators, as checked
        // below.
        op->daneRaportu = {QStringLiteral("Magazyn"), QString(), QStringLiteral("Anna Nowak")};
        op->plik = s.katalog.filePath(QStringLiteral("pierwszy.csv"));
        Kliknij(link);
        QTRY_COMPARE_WITH_TIMEOUT(op->teksty.size(), 1, 10000);
        QCOMPARE(op->danePodane, (QList<QStringList>{{"Magazyn", "", "Anna Nowak"}}));
        QCOMPARE(s.w->Kontekst().Wizyta().instalator, QStringLiteral("Anna Nowak"));
        op->plik = s.katalog.filePath(QStringLiteral("drugi.csv"));
        // The second report in the same visit must not ask again, so danePodane stays at one
        // entry.
        Kliknij(link);
        QTRY_COMPARE_WITH_TIMEOUT(op->teksty.size(), 2, 10000);
        QCOMPARE(op->danePodane.size(), 1);
        QFile f(op->plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(";Magazyn;;Anna Nowak;"));

        // A new visit: a new wizard. The dialog offers the last installer and nothing else.
        op.reset();
        s.Rozbierz();
        init();
        OtworzListe();
        // Nothing is typed this time. What danePodane records is then only what the dialog already
        // offered, which is the installer remembered in the config folder.
        op->daneRaportu = {};
        op->plik = s.katalog.filePath(QStringLiteral("trzeci.csv"));
        Kliknij(Kontrolka<QWidget>(s.w, "LabelRaportCzujniki"));
        QTRY_COMPARE_WITH_TIMEOUT(op->teksty.size(), 1, 10000);
        QCOMPARE(op->danePodane, (QList<QStringList>{{"", "", "Anna Nowak"}}));
    }

    // A name typed into the grid is kept on this PC under the hub's serial number: the next visit's grid
    // shows it, and the report carries it.
    void nazwaCzujnika() {
        auto* siatka = OtworzListe();
        const int nazwa = Kolumna(siatka, QStringLiteral("Nazwa"));
        const int numer = Kolumna(siatka, QStringLiteral("Nr czujnika"));
        QVERIFY(nazwa >= 0 && numer >= 0);
        int wiersz = -1;
        // The last row holding 815 wins. This first pass only proves the sensor is in the grid.
        for (int r = 0; r < siatka->model()->rowCount(); ++r) {
            if (siatka->model()->index(r, numer).data().toString() == QStringLiteral("815")) {
                wiersz = r;
            }
        }
        QVERIFY(wiersz >= 0);
        // Sorted the other way first: the edit must reach sensor 815 whatever row it shows in.
        siatka->sortByColumn(numer, Qt::DescendingOrder);
        for (int r = 0; r < siatka->model()->rowCount(); ++r) {
            if (siatka->model()->index(r, numer).data().toString() == QStringLiteral("815")) {
                wiersz = r;
            }
        }
        QVERIFY(
            siatka->model()->setData(siatka->model()->index(wiersz, nazwa), QStringLiteral("Chłodnia 2")));
        const QString plik = dane.filePath(QStringLiteral("veltra-config-tool/nazwy/%1.json").arg(NR_HUBA));
        // The name file is waited for, not expected at once after setData. The path includes the
        // hub's serial, so each hub keeps its own names.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(plik).exists(), 5000);
        QCOMPARE(QFileInfo(plik).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        op.reset();
        s.Rozbierz();
        init();
        siatka = OtworzListe();
        QStringList nazwy;
        for (int r = 0; r < siatka->model()->rowCount(); ++r) {
            nazwy << siatka->model()->index(r, numer).data().toString() + QLatin1Char('=') +
                         siatka->model()->index(r, nazwa).data().toString();
        }
        QVERIFY2(nazwy.contains(QStringLiteral("815=Chłodnia 2")), qPrintable(nazwy.join(',')));
        // Only one row carries the name, so the edit did not also land on another sensor.
        QCOMPARE(nazwy.filter(QStringLiteral("Chłodnia")).size(), 1);

        op->daneRaportu = {QStringLiteral("Magazyn"), QString(), QStringLiteral("Anna Nowak")};
        op->plik = s.katalog.filePath(QStringLiteral("nazwy.csv"));
        Kliknij(Kontrolka<QWidget>(s.w, "LabelRaportCzujniki"));
        QTRY_COMPARE_WITH_TIMEOUT(op->teksty.size(), 1, 10000);
        QFile f(op->plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> wiersze = f.readAll().split('\n');
        // The CSV line whose sensor serial is a whole field 815 must carry the typed name as a
        // field too.
        const auto z815 = std::find_if(wiersze.cbegin(), wiersze.cend(),
                                       [](const QByteArray& w) { return w.contains(";815;"); });
        QVERIFY(z815 != wiersze.cend());
        QVERIFY2(z815->contains(QStringLiteral(";Chłodnia 2;").toUtf8()), z815->constData());
    }

    // Each row names a grid column, a sensor from CZUJNIKI and the TPoziom expected for its value.
    // -1 stands for the empty bar.
    void paski_data() {
        QTest::addColumn<QString>("kolumna");
        QTest::addColumn<int>("czujnik");
        QTest::addColumn<int>("poziom");
        QTest::newRow("sygnal 20") << "Sygnał" << 4711 << int(TPoziom::Niski);
        QTest::newRow("sygnal 50") << "Sygnał" << 815 << int(TPoziom::Sredni);
        QTest::newRow("sygnal 51") << "Sygnał" << 30001 << int(TPoziom::Dobry);
        QTest::newRow("bateria 20") << "Bateria" << 30001 << int(TPoziom::Niski);
        QTest::newRow("bateria 50") << "Bateria" << 815 << int(TPoziom::Sredni);
        QTest::newRow("bateria 51") << "Bateria" << 4711 << int(TPoziom::Dobry);
        QTest::newRow("bateria 0, pusty pasek") << "Bateria" << 2024 << -1;
    }

    // The bar beside each number takes the colour of its level; the number stays as the grid shows it.
    void paski() {
        QFETCH(QString, kolumna);
        QFETCH(int, czujnik);
        QFETCH(int, poziom);
        QTableView* siatka = OtworzListe();
        const int k = Kolumna(siatka, kolumna);
        QVERIFY(k >= 0);
        QVERIFY(qobject_cast<TPasekPoziomu*>(siatka->itemDelegateForColumn(k)));
        int wiersz = -1;
        for (int r = 0; r < siatka->model()->rowCount(); ++r) {
            // Column 0 holds the sensor number. The last matching row is kept.
            wiersz = siatka->model()->index(r, 0).data().toInt() == czujnik ? r : wiersz;
        }
        QVERIFY(wiersz >= 0);
        const QModelIndex indeks = siatka->model()->index(wiersz, k);
        // Dereferenced without a check: every czujnik in paski_data is one of CZUJNIKI.
        const auto& stan = *std::find_if(std::begin(CZUJNIKI), std::end(CZUJNIKI),
                                         [&](const TStanCzujnika& c) { return c.numer == czujnik; });
        QCOMPARE(indeks.data().toString(), QString::number(kolumna == "Sygnał" ? stan.sygnal : stan.bateria));
        // Cleared so that no selection highlight tints the sampled pixel.
        siatka->clearSelection();
        const QImage obraz = siatka->viewport()->grab().toImage();
        const QRect pasek = TPasekPoziomu::ProstokatPaska(siatka->visualRect(indeks));
        // One pixel inside the bar's left edge, at its vertical centre. Even a short filled part
        // of the bar covers that point.
        const QColor piksel = obraz.pixelColor(pasek.left() + 1, pasek.center().y());
        // For battery 0, the bar has no filled part, so the pixel must show this fixed empty-bar
        // colour instead of a level colour.
        const QColor oczekiwany = poziom < 0 ? QColor(225, 228, 232) : KolorPoziomu(TPoziom(poziom));
        // Compared as #rrggbb names, so alpha is ignored.
        QCOMPARE(piksel.name(), oczekiwany.name());
    }
};

QTEST_MAIN(TestRaport)
#include "test_raport.moc"
