// A hub that stops answering while a page reads it: the sensor list, the clock and the pairing search each
// give up after a few failed passes with the page's lost-link text, instead of waiting for ever. The real
// wizard against a simulated hub on a pseudo-terminal, with short link time-outs.
#include "czujnik_testowy.h"
#include "czujniki_model.h"
#include "etykieta_link.h"
#include "hubsim.h"
#include "kafel.h"
#include "klik.h"
#include "kontrolka.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "polecenia_huba.h"
#include "stale.h"
#include "strona_czujniki.h"
#include "strona_parowania.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

const QString BRAK_KOMUNIKACJI_CENTRALKA = QStringLiteral("UWAGA! Brak komunkacji z centralką");
const QString BRAK_KOMUNIKACJI_REJESTRATOR = QStringLiteral("Brak komunikacji z rejestratorem");

hubsim::Sensor Milczacy(uint16_t nr) {
    hubsim::Sensor s = Czujnik(nr);
    s.answers = false;
    return s;
}

} // namespace

class TestUtrataLacza : public QObject, private TKreatorNaPty {
    Q_OBJECT

  private slots:
    void init() {
        Zbuduj();
        if (!QTest::currentTestFailed()) {
            okna = std::make_unique<TOdpowiadacz>();
            PokazFunkcje();
        }
    }
    void cleanup() {
        okna.reset();
        Rozbierz();
    }

    void listaCzujnikow();
    void milczacyOstatniCzujnik();
    void zegar();
    void parowanie();

  private:
    size_t Zadania(const QString& polecenie) const { return size_t(Polecenia(*hub).count(polecenie)); }
    QStringList Numery() const {
        QStringList numery;
        const auto* m = Kontrolka<TMemCzujniki>(w, "memczujniki");
        for (int r = 0; r < m->rowCount(); ++r) {
            numery << m->index(r, TMemCzujniki::KolNrSeryjny).data().toString();
        }
        return numery;
    }
    // No request reaches the hub for a while: nothing is retried any more.
    void BezPowtorzen(int ms) {
        const size_t przed = hub->requestCount();
        QTest::qWait(ms);
        QCOMPARE(hub->requestCount(), przed);
    }

    std::unique_ptr<TOdpowiadacz> okna;
};

// The hub unplugged, "Odśwież": the page says the link is lost within a few passes, shows the last list it
// read greyed with the time it was read, and stops asking; "Odśwież" with the hub back reads it again.
void TestUtrataLacza::listaCzujnikow() {
    hub->addSensor(Czujnik(4711));
    hub->addSensor(Czujnik(4712));
    const QDateTime przedOdczytem = QDateTime::currentDateTime();
    Kliknij(Kontrolka<TKafel>(w, "Imageczujniki"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    const QDateTime poOdczycie = QDateTime::currentDateTime();
    QCOMPARE(Numery(), (QStringList{"4711", "4712"}));
    auto* siatka = Kontrolka<QTableView>(w, "JvDBGrid2");
    auto* czasListy = Kontrolka<QLabel>(w, "LabelCzasListy");
    QVERIFY(siatka->isEnabled());
    QVERIFY(!czasListy->isVisible());

    hub->setSilent(true);
    Kliknij(Kontrolka<QPushButton>(w, "SpeedButton3"));
    QVERIFY(w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
    QTRY_COMPARE_WITH_TIMEOUT(okna->teksty, QStringList{BRAK_KOMUNIKACJI_CENTRALKA}, 30000);
    // Three passes of three attempts at the radio memory, not as many as fit in the 30 s bound.
    QCOMPARE(Zadania(ODCZYT_PAMIECI), size_t(1 + 3 * 3));
    QVERIFY(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
    QVERIFY(w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->ListaNieaktualna());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!Kontrolka<QLabel>(w, "Labeltrwaodczyt")->isVisible());
    QCOMPARE(Numery(), (QStringList{"4711", "4712"}));
    QVERIFY(!siatka->isEnabled());
    QVERIFY(czasListy->isVisible());
    // The time of the list shown, not of the failed passes.
    QStringList mozliwe;
    for (QDateTime t = przedOdczytem; t <= poOdczycie.addSecs(1); t = t.addSecs(1)) {
        mozliwe << QStringLiteral("Czas odczytu listy: ") + TekstCzasuListy(t);
    }
    QVERIFY2(mozliwe.contains(czasListy->text()), qPrintable(czasListy->text()));
    BezPowtorzen(1500);

    hub->setSilent(false);
    Kliknij(Kontrolka<QPushButton>(w, "SpeedButton3"));
    QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    QCOMPARE(Numery(), (QStringList{"4711", "4712"}));
    QVERIFY(siatka->isEnabled());
    QVERIFY(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->ListaNieaktualna());
    QVERIFY(!czasListy->isVisible());
    QCOMPARE(okna->teksty.size(), 1);
}

// The hub answers, but the last sensor it lists does not: after three passes the list stands as read, with no
// lost-link text, and the page stops asking.
void TestUtrataLacza::milczacyOstatniCzujnik() {
    hub->addSensor(Czujnik(4711));
    hub->addSensor(Milczacy(4712));
    w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
    QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 10000);
    QCOMPARE(Zadania(ODCZYT_PAMIECI), size_t(3));
    QCOMPARE(Numery(), (QStringList{"4711", "4712"}));
    QVERIFY(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->ListaNieaktualna());
    QVERIFY(okna->teksty.isEmpty());
    BezPowtorzen(1000);
}

// The hub gone on the clock page: its clock is read a few times, then the page says the link is lost and
// reads no more.
void TestUtrataLacza::zegar() {
    hub->setSilent(true);
    Kliknij(Kontrolka<TKafel>(w, "Imageczas"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWCZAS"));
    QTRY_COMPARE_WITH_TIMEOUT(okna->teksty, QStringList{BRAK_KOMUNIKACJI_REJESTRATOR}, 30000);
    QCOMPARE(Zadania(ODCZYT_ZEGARA), size_t(3 * 3));
    QVERIFY(!Kontrolka<QTimer>(w, "TimerCzytajCzasZCentralki")->isActive());
    QCOMPARE(Kontrolka<QLabel>(w, "LabelCzasRejestratora")->text(), QStringLiteral("---"));
    BezPowtorzen(1500);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWCZAS"));
}

// The hub gone during the pairing search: the ticks stop after a few failed memory reads with the page's
// lost-link text.
void TestUtrataLacza::parowanie() {
    w->Pokaz(TStrona::WLACZCZUJNIKI);
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label31"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("DODAJCZUJNIKI"));
    QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<QTimer>(w, "TimerSzukanie")->isActive(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(hub->searching(), 5000);
    hub->setSilent(true);
    const size_t przed = Zadania(ODCZYT_PAMIECI);
    QTRY_COMPARE_WITH_TIMEOUT(okna->teksty, QStringList{BRAK_KOMUNIKACJI_CENTRALKA}, 30000);
    QCOMPARE(Zadania(ODCZYT_PAMIECI) - przed, size_t(3 * 3));
    QVERIFY(!Kontrolka<QTimer>(w, "TimerSzukanie")->isActive());
    QVERIFY(!w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->TrwaTakt());
    BezPowtorzen(2500);
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestUtrataLacza test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_utrata_lacza.moc"
