// The way from a search that finds nothing to the doctor's page, the page's verdict, and the support bundle
// from the end page, on the real wizard; the USB search runs against pseudo-terminals.

#include "diagnoza.h"
#include "etykieta_link.h"
#include "hubsim.h"
#include "klik.h"
#include "komunikacja.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "profil_testow.h"
#include "stale.h"
#include "strona_diagnozy.h"
#include "strona_polaczenia.h"

#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(TWynikBadania)

namespace {

constexpr int CZAS_MS = 15000;
constexpr int POMOC_MS = 300;

TWynikBadania Wynik(TStanBadania stan, const QString& badanie, const QString& przyczyna,
                    const QString& naprawa = {}) {
    TWynikBadania w;
    w.badanie = badanie;
    w.stan = stan;
    w.przedmiot = QStringLiteral("/dev/ttyUSB0");
    w.przyczyna = {przyczyna, przyczyna};
    w.naprawa = {naprawa, naprawa};
    return w;
}

} // namespace

class TestDiagnoza : public QObject {
    Q_OBJECT

    // The connection page offers its help soon.
    TProfilNaChwile pomocWczesnie{[](TProfilCzasu& p) { p.czasDoPomocyMs = POMOC_MS; }};

  private slots:
    void initTestCase() {
        QVERIFY(katalog.isValid());
        qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    }

    void init() {
        qputenv("VELTRA_PORTS", "");
        kom = std::make_unique<TFkomunikacja>();
        kom->timeoutStand = 100;
        kom->ReadInterval = 30;
        kom->PauzaBleduMs = 5;
        kom->UstawParametry();
        w = std::make_unique<TFWizardNew>(*kom);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void cleanup() {
        w.reset();
        kom.reset();
        porty.clear();
        huby.clear();
    }

    // No hub for a while: the USB page offers the doctor; its page lists the problem first with its fix,
    // and "< Wstecz" goes back to the search, which went on meanwhile.
    void pomocGdyBrakRejestratora() {
        DodajPort(0);
        w->Strona<TStronaDiagnozy>(TStrona::DIAGNOZA)->Badaj = [] {
            return QList<TWynikBadania>{
                Wynik(TStanBadania::Dobrze, "modemmanager", "ModemManager is not running"),
                Wynik(TStanBadania::Problem, "port-access", "not a member of group uucp",
                      "sudo usermod -aG uucp $USER"),
            };
        };
        Szukaj();
        auto* pomoc = Kontrolka<TEtykietaLink>(w, "LinkDiagnozaUSB");
        QVERIFY(!pomoc->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(pomoc->isVisible(), CZAS_MS);
        // The offer comes by the clock; the status changes once a pass over the silent port has ended.
        QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<QLabel>(w, "LabelStatusUSB")->text(),
                                  QStringLiteral("brak połączenia!"), CZAS_MS);
        Kliknij(pomoc);
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("DIAGNOZA"));
        auto* stan = Kontrolka<QLabel>(w, "LabelDiagnozaStan");
        QTRY_VERIFY_WITH_TIMEOUT(stan->text().startsWith(QStringLiteral("Znalezione problemy: 1")), CZAS_MS);
        const QString tekst = Kontrolka<QTextBrowser>(w, "TekstDiagnozy")->toPlainText();
        QVERIFY2(tekst.indexOf(QStringLiteral("PROBLEM")) < tekst.indexOf(QStringLiteral("w porządku")) &&
                     tekst.contains(QStringLiteral("sudo usermod -aG uucp $USER")),
                 qPrintable(tekst));
        Kliknij(Kontrolka<TEtykietaLink>(w, "LabelWsteczDiagnoza"));
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("USB"));
        // The search still looks for the hub: one plugged in now is found.
        const size_t przed = huby.front()->requestCount();
        QTRY_VERIFY_WITH_TIMEOUT(huby.front()->requestCount() > przed, CZAS_MS);
    }

    // A hub found stops the wait for help: the link never shows while the page has a hub.
    void rejestratorBezPomocy() {
        DodajPort(NR_HUBA);
        Szukaj();
        QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<QLabel>(w, "LabelStatusUSB")
                                     ->text()
                                     .startsWith(QStringLiteral("połączono z urządzeniem")),
                                 CZAS_MS);
        QTest::qWait(2 * POMOC_MS);
        QVERIFY(!Kontrolka<TEtykietaLink>(w, "LinkDiagnozaUSB")->isVisible());
    }

    // A check that could not run is never an all clear.
    void werdykt_data() {
        QTest::addColumn<QList<TWynikBadania>>("wyniki");
        QTest::addColumn<QString>("poczatek");
        const TWynikBadania dobrze = Wynik(TStanBadania::Dobrze, "interfaces", "eth0 is up");
        const TWynikBadania nieznany = Wynik(TStanBadania::Nieznany, "firewall", "nft could not run");
        const TWynikBadania problem = Wynik(TStanBadania::Problem, "firewall", "UDP 9966 dropped", "nft ...");
        QTest::newRow("all ok") << QList<TWynikBadania>{dobrze}
                                << QStringLiteral("Nie znaleziono przeszkody w komputerze.");
        QTest::newRow("one unknown") << QList<TWynikBadania>{dobrze, nieznany}
                                     << QStringLiteral("Nie wszystko dało się sprawdzić (1).");
        QTest::newRow("problem and unknown")
            << QList<TWynikBadania>{nieznany, problem} << QStringLiteral("Znalezione problemy: 1.");
        QTest::newRow("nothing ran") << QList<TWynikBadania>{nieznany, nieznany}
                                     << QStringLiteral("Nie wszystko dało się sprawdzić (2).");
    }
    void werdykt() {
        QFETCH(QList<TWynikBadania>, wyniki);
        QFETCH(QString, poczatek);
        w->Strona<TStronaDiagnozy>(TStrona::DIAGNOZA)->Badaj = [wyniki] { return wyniki; };
        w->Kontekst().Otworz(TStrona::DIAGNOZA);
        auto* stan = Kontrolka<QLabel>(w, "LabelDiagnozaStan");
        QTRY_VERIFY_WITH_TIMEOUT(!stan->text().startsWith(QStringLiteral("Sprawdzam")), CZAS_MS);
        QVERIFY2(stan->text().startsWith(poczatek), qPrintable(stan->text()));
        // Back goes where the page was opened from.
        Kliknij(Kontrolka<TEtykietaLink>(w, "LabelWsteczDiagnoza"));
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("START_PLUS"));
    }

    // The end page writes the support bundle where the operator says, off the GUI thread, and says where.
    // (A missing folder cannot be chosen in the dialog; the bundle's own refusal of one is tested with it.)
    void pakietZeStronyKoncowej() {
        QTemporaryDir cel;
        const QString sciezka = cel.filePath(QStringLiteral("pakiet.zip"));
        w->Kontekst().Pokaz(TStrona::EKRANKONCOWY);
        auto op = std::make_unique<TOdpowiadacz>();
        op->plik = sciezka;
        Kliknij(Kontrolka<TEtykietaLink>(w, "LabelPakietKoniec"));
        QTRY_COMPARE_WITH_TIMEOUT(op->teksty.size(), 1, CZAS_MS);
        QCOMPARE(op->teksty.front(), QStringLiteral("Pakiet dla serwisu został zapisany w pliku ") + sciezka);
        QCOMPARE(op->dialogiPlikow, QStringList{QStringLiteral("DialogPakietu")});
        QVERIFY(!QApplication::overrideCursor());
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), sciezka});
        QVERIFY(unzip.waitForFinished(30000));
        QVERIFY2(unzip.exitCode() == 0, unzip.readAllStandardOutput().constData());
    }

  private:
    // A port with a hub (serial != 0) or a silent one.
    void DodajPort(uint32_t serial) {
        const QString sciezka = katalog.filePath(QStringLiteral("port%1").arg(licznik++));
        huby.push_back(std::make_unique<hubsim::Hub>(serial == 0 ? 1 : serial, SOFT_HUBA, 1));
        huby.back()->setSilent(serial == 0);
        porty.push_back(std::make_unique<hubsim::PtyEndpoint>(huby.back().get(), sciezka.toStdString()));
        qputenv("VELTRA_PORTS", sciezka.toLocal8Bit());
    }

    // From the start page through "Kabel USB" to the search, as the operator goes.
    void Szukaj() {
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label5"));
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label11"));
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("USB"));
    }

    QTemporaryDir katalog;
    int licznik = 0;
    std::vector<std::unique_ptr<hubsim::Hub>> huby;
    std::vector<std::unique_ptr<hubsim::PtyEndpoint>> porty;
    std::unique_ptr<TFkomunikacja> kom;
    std::unique_ptr<TFWizardNew> w;
};

QTEST_MAIN(TestDiagnoza)
#include "test_diagnoza.moc"
