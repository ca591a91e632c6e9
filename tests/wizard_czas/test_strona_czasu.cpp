#include "etykieta_link.h"
#include "kafel.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "stanowisko.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
// The Polish short date and long time, which the run's system locale (set in main) makes the labels use.
const QString WzorPolski = QStringLiteral("d.MM.yyyy HH:mm:ss");

QDateTime ZEtykiety(const QLabel* l) {
    return QDateTime::fromString(l->text(), WzorPolski);
}

QDateTime CzasRejestratora(const hubsim::Hub& hub) {
    const hubsim::ClockFields c = hub.clock();
    return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second));
}
} // namespace

// The clock page of the real wizard against the simulated hub.
class TestStronaCzasu : public QObject {
    Q_OBJECT

  private slots:
    void init() { s.Uruchom(); }
    void cleanup() { s.Zatrzymaj(); }

    void rejestratorOdpowiadaOdRazu();
    void ustawienieCzasu_data();
    void ustawienieCzasu();
    void cichyRejestrator_data();
    void cichyRejestrator();
    void powrotCzytaPonownie();

  private:
    void OtworzStrone();
    // Waits for the next display step, seen as a new text in `etykieta`.
    void NastepnyKrok(const QLabel* etykieta);

    TStanowisko s;
};

void TestStronaCzasu::OtworzStrone() {
    Kliknij(Kontrolka<TKafel>(s.w, "Imageczas"));
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "lbDalejFunkcje"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWCZAS"));
}

void TestStronaCzasu::NastepnyKrok(const QLabel* etykieta) {
    const QString przed = etykieta->text();
    QTRY_VERIFY_WITH_TIMEOUT(etykieta->text() != przed, 3000);
    QVERIFY(ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasKomputera")).isValid());
    QVERIFY(
        qAbs(ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasKomputera")).secsTo(QDateTime::currentDateTime())) <=
        1);
}

void TestStronaCzasu::rejestratorOdpowiadaOdRazu() {
    s.hub->setClock({2021, 3, 4, 5, 6, 7});
    OtworzStrone();
    QCOMPARE(Kontrolka<QLabel>(s.w, "LabelCzasKomputera")->text(), QStringLiteral("---"));
    NastepnyKrok(Kontrolka<QLabel>(s.w, "LabelCzasKomputera"));
    const QDateTime pierwszy = ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora"));
    QVERIFY2(pierwszy.isValid(), qPrintable(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora")->text()));
    QVERIFY(qAbs(pierwszy.secsTo(CzasRejestratora(*s.hub))) <= 2);
    // The hub's label, not the PC's, marks the steps: a timer tick may land on either side of a second.
    for (int krok = 1; krok <= 2; ++krok) {
        NastepnyKrok(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora"));
        QCOMPARE(ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora")), pierwszy.addSecs(krok));
    }
    // One read was enough: the read timer stays off.
    QCOMPARE(s.hub->requestCount(), size_t(1));
    QVERIFY(!Kontrolka<QTimer>(s.w, "TimerCzytajCzasZCentralki")->isActive());
}

void TestStronaCzasu::ustawienieCzasu_data() {
    QTest::addColumn<QList<int>>("bledy");
    QTest::addColumn<bool>("inny");
    QTest::addColumn<int>("zapisy");
    QTest::addColumn<QString>("komunikat");
    using F = hubsim::Fault;
    const QString brak = QStringLiteral("Brak komunikacji z rejestratorem");
    // Each reply in turn: the identity, then the write's attempts, then the read-back's.
    QTest::newRow("rejestrator odpowiada") << QList<int>{} << false << 1 << QString();
    QTest::newRow("zapis bez odpowiedzi")
        << QList<int>{int(F::None), int(F::NoReply), int(F::NoReply), int(F::NoReply)} << false << 3 << brak;
    QTest::newRow("zapis przyjety, nie zapamietany")
        << QList<int>{int(F::None), int(F::DroppedWrite)} << false << 1 << brak;
    QTest::newRow("odczyt zwrotny bez odpowiedzi")
        << QList<int>{int(F::None), int(F::None), int(F::NoReply), int(F::NoReply), int(F::NoReply)} << false
        << 1 << brak;
    QTest::newRow("inny rejestrator na tym samym porcie") << QList<int>{} << true << 0 << INNY_REJESTRATOR;
    // Every attempt of the identity check goes unanswered: the lost link, and the page stays.
    QTest::newRow("rejestrator milczy przy identyfikacji")
        << QList<int>{int(F::NoReply), int(F::NoReply), int(F::NoReply)} << false << 0 << brak;
}

void TestStronaCzasu::ustawienieCzasu() {
    QFETCH(QList<int>, bledy);
    QFETCH(bool, inny);
    QFETCH(int, zapisy);
    QFETCH(QString, komunikat);
    const QDateTime wczesniej = QDateTime::currentDateTime().addDays(-3);
    s.hub->setClock({wczesniej.date().year(), wczesniej.date().month(), wczesniej.date().day(),
                     wczesniej.time().hour(), wczesniej.time().minute(), wczesniej.time().second()});
    OtworzStrone();
    QTRY_VERIFY_WITH_TIMEOUT(ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora")).isValid(), 3000);
    for (int b : bledy) {
        s.hub->injectOnce(static_cast<hubsim::Fault>(b));
    }
    if (inny) {
        s.hub->setSerial(54321);
    }

    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton4"));
    QVERIFY(Kontrolka<QLabel>(s.w, "LabelCzekajCzas")->isVisible());
    QVERIFY(QApplication::overrideCursor());
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton4"));
    QTRY_VERIFY_WITH_TIMEOUT(!Kontrolka<QLabel>(s.w, "LabelCzekajCzas")->isVisible(), 5000);
    QCOMPARE(s.Zadania(ZAPIS_ZEGARA), size_t(zapisy));
    QCOMPARE(s.okna->teksty, komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
    if (inny) {
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("USB"), 5000);
        // Back at the search, the page no longer ticks nor reads the hub's clock.
        QVERIFY(!Kontrolka<QTimer>(s.w, "TimerCzasRej")->isActive());
        QVERIFY(!Kontrolka<QTimer>(s.w, "TimerCzytajCzasZCentralki")->isActive());
        return;
    }
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWCZAS"));

    NastepnyKrok(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora"));
    const QDateTime rejestrator = ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora"));
    const QDateTime komputer = ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasKomputera"));
    const qint64 roznica = rejestrator.secsTo(komputer);
    if (!komunikat.isEmpty()) {
        QCOMPARE(s.okna->tytuly, QStringList{QApplication::applicationName()});
        // The shown hub time stays the estimate of what was read: the same wall-clock time three calendar
        // days back, which is not 3 x 86400 s when a daylight-saving change lies in between.
        QVERIFY2(qAbs(rejestrator.secsTo(komputer.addDays(-3))) <= 2,
                 qPrintable(rejestrator.toString(Qt::ISODate) + QLatin1String(" against ") +
                            komputer.toString(Qt::ISODate)));
    } else {
        QVERIFY(qAbs(s.hub->clockOffset().count()) <= 1);
        QVERIFY(qAbs(roznica) <= 1);
    }
}

void TestStronaCzasu::cichyRejestrator_data() {
    QTest::addColumn<QString>("wyjscie");
    QTest::addColumn<bool>("wTrakcieOdczytu");
    QTest::newRow("< Wstecz w przerwie") << "LabelwsteczCzas" << false;
    QTest::newRow("< Wstecz w trakcie odczytu") << "LabelwsteczCzas" << true;
    QTest::newRow("Dalej > w przerwie") << "LabelDalejCzas" << false;
}

void TestStronaCzasu::cichyRejestrator() {
    QFETCH(QString, wyjscie);
    QFETCH(bool, wTrakcieOdczytu);
    s.hub->setSilent(true);
    OtworzStrone();
    // Two read attempts of three tries each have begun; the third would be the last.
    QTRY_VERIFY_WITH_TIMEOUT(s.Zadania(ODCZYT_ZEGARA) >= 4, 8000);
    QCOMPARE(s.hub->requestCount(), s.Zadania(ODCZYT_ZEGARA));
    QVERIFY(ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasKomputera")).isValid());
    QCOMPARE(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora")->text(), QStringLiteral("---"));
    const auto zadania = s.hub->requests();
    for (size_t i = 3; i < zadania.size(); i += 3) {
        const auto przerwa =
            std::chrono::duration_cast<std::chrono::milliseconds>(zadania[i].at - zadania[i - 1].at);
        QVERIFY2(przerwa.count() >= 300 && przerwa.count() < 2000,
                 qPrintable(QString::number(przerwa.count())));
    }

    // Leaving in the pause tests the timer's tick, leaving during a read tests the read's failure path.
    if (wTrakcieOdczytu) {
        QTRY_VERIFY_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku() > 0, 3000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<QTimer>(s.w, "TimerCzytajCzasZCentralki")->isActive(), 3000);
    }
    Kliknij(s.w->findChild<TEtykietaLink*>(wyjscie));
    QVERIFY(s.w->AktualnaStrona() != QLatin1String("USTAWCZAS"));
    QVERIFY(!Kontrolka<QTimer>(s.w, "TimerCzasRej")->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    const size_t po = s.hub->requestCount();
    const QString komputer = Kontrolka<QLabel>(s.w, "LabelCzasKomputera")->text();
    QTest::qWait(1200);
    QCOMPARE(s.hub->requestCount(), po);
    QVERIFY(!Kontrolka<QTimer>(s.w, "TimerCzytajCzasZCentralki")->isActive());
    QCOMPARE(Kontrolka<QLabel>(s.w, "LabelCzasKomputera")->text(), komputer);
}

void TestStronaCzasu::powrotCzytaPonownie() {
    s.hub->setClock({2021, 3, 4, 5, 6, 7});
    OtworzStrone();
    QTRY_COMPARE_WITH_TIMEOUT(ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora")).date().year(), 2021,
                              3000);
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelwsteczCzas"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));

    s.hub->setClock({2030, 7, 8, 9, 10, 11});
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "lbDalejFunkcje"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWCZAS"));
    QTRY_COMPARE_WITH_TIMEOUT(ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora")).date().year(), 2030,
                              3000);
    QVERIFY(
        qAbs(ZEtykiety(Kontrolka<QLabel>(s.w, "LabelCzasRejestratora")).secsTo(CzasRejestratora(*s.hub))) <=
        2);
    QCOMPARE(s.Zadania(ODCZYT_ZEGARA), size_t(2));
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    // Fixes the system locale whose short date and long time the clock labels use.
    qputenv("LC_ALL", "pl_PL.UTF-8");
    QApplication aplikacja(argc, argv);
    TestStronaCzasu test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_strona_czasu.moc"
