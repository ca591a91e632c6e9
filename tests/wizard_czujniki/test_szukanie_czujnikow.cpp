#include "czujniki_model.h"
#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "profil_czasu.h"
#include "stanowisko.h"
#include "strona_czujniki.h"
#include "strona_parowania.h"
#include "wyglad.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>

// Pairing new sensors: WLACZCZUJNIKI and DODAJCZUJNIKI against the simulated hub's search mode.
class TestSzukanieCzujnikow : public QObject {
    Q_OBJECT

  private slots:
    void init() { s.Przygotuj(); }
    void cleanup() { s.Zatrzymaj(); }

    void trybSzukania_data();
    void trybSzukania();
    void noweCzujniki();
    void listaOczekiwanych();
    void pasekPrzewijania_data();
    void pasekPrzewijania();
    void dalejKonczyIPokazujeListe();
    void wsteczKonczySzukanie();
    void bezNowychWsteczKonczySzukanie();
    void dodajCzujnikiKonczySzukanie();
    void klepsydraDoOstatniegoPolecenia();
    void koniecSzukaniaSprawdzaRejestrator_data();
    void koniecSzukaniaSprawdzaRejestrator();
    void zamkniecieKonczySzukanie_data();
    void zamkniecieKonczySzukanie();
    void szukanieWInnymRejestratorze();
    void zamkniecieWTrakcieTaktu();

  private:
    // EKRANCZUJNIKI with the hub's list, then "Dodaj czujniki"; the log starts empty afterwards.
    void DoWlaczCzujniki();
    void Szukaj();
    size_t OdczytyPamieci() const { return Polecenia(*s.hub).count(ODCZYT_PAMIECI); }

    TStanowisko s;
};

void TestSzukanieCzujnikow::DoWlaczCzujniki() {
    s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton2"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WLACZCZUJNIKI"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    s.hub->clearRequests();
}

void TestSzukanieCzujnikow::Szukaj() {
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label31"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("DODAJCZUJNIKI"));
    QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<QTimer>(s.w, "TimerSzukanie")->isActive(), 5000);
    QCOMPARE(Kontrolka<QTimer>(s.w, "TimerSzukanie")->interval(), ProfilCzasu().odstepSzukaniaCzujnikowMs);
}

void TestSzukanieCzujnikow::trybSzukania_data() {
    QTest::addColumn<bool>("ws");
    QTest::addColumn<QString>("polecenia");
    QTest::newRow("czujniki WS") << true << "4A AB|47 F6 01|4A AB";
    QTest::newRow("czujniki WST(H)") << false << "4A AB|47 F6 00|47 FB|4A AB";
}

void TestSzukanieCzujnikow::trybSzukania() {
    QFETCH(bool, ws);
    QFETCH(QString, polecenia);
    QVERIFY(!Kontrolka<QCheckBox>(s.w, "CheckBoxCzujnikiWS")->isChecked());
    DoWlaczCzujniki();
    if (ws) {
        Kliknij(Kontrolka<QCheckBox>(s.w, "CheckBoxCzujnikiWS"));
        QVERIFY(Kontrolka<QCheckBox>(s.w, "CheckBoxCzujnikiWS")->isChecked());
    }
    Szukaj();
    QStringList faktyczne;
    for (const hubsim::LoggedRequest& r : s.hub->requests()) {
        // Function, register and data: the address, length field and CRC are the link's business.
        hubsim::Bytes b(r.bytes.begin() + 1, r.bytes.begin() + 3);
        b.insert(b.end(), r.bytes.begin() + 5, r.bytes.end() - 2);
        faktyczne << QString::fromStdString(hubsim::toHex(b));
    }
    QCOMPARE(faktyczne, polecenia.split(QLatin1Char('|')));
    QVERIFY(s.hub->searching());
    QCOMPARE(s.hub->lastSearchMode(), ws ? 1 : 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestSzukanieCzujnikow::noweCzujniki() {
    // 4711 was listed before and 4712 was listed without an answer; both answer during the search.
    hubsim::Sensor cichy = Czujnik(4712);
    cichy.answers = false;
    s.hub->addSensor(cichy);
    s.hub->addSensor(Czujnik(4711));
    DoWlaczCzujniki();
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(), 2);
    s.hub->setSensor(Czujnik(4712));
    s.hub->queueJoining(Czujnik(6001), 2);
    hubsim::Sensor licznik = Czujnik(6002);
    licznik.kind = 4;
    licznik.signal = 55;
    s.hub->queueJoining(licznik, 3);
    Szukaj();
    // The page says whose hub it is and that it searches, with the time it has searched so far.
    QCOMPARE(Kontrolka<QLabel>(s.w, "LabelRejDodaj")->text(), s.w->Kontekst().Hub().Naglowek());
    QVERIFY(Kontrolka<QLabel>(s.w, "LabelRejDodaj")->text().contains(QString::number(NR_HUBA)));
    auto* postep = Kontrolka<QLabel>(s.w, "LabelSzukanie");
    QVERIFY(postep->isVisible());
    QVERIFY2(postep->text().startsWith(QStringLiteral("Szukam czujników… 0:0")), qPrintable(postep->text()));
    QTRY_VERIFY_WITH_TIMEOUT(postep->text() != QStringLiteral("Szukam czujników… 0:00"), 3000);
    QCOMPARE(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->tag(), 0);
    QCOMPARE(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->Kolor(), QColor(176, 184, 203));
    QVERIFY(!Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->isEnabled());
    // "Dalej >" does nothing before the first find.
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("DODAJCZUJNIKI"));
    // The search goes on: the hub was sent no end. (The timer itself rests while a tick is on the link, which
    // on a loaded machine may already be the case here.)
    QVERIFY(s.hub->searching());
    QVERIFY(!s.w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->KoniecSzukania());

    // Four ticks: 6001 joins at the second memory read, 6002 at the third; both are seen again later.
    QTRY_VERIFY_WITH_TIMEOUT(
        OdczytyPamieci() >= 4 && !s.w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->TrwaTakt(), 15000);
    // Each find with what its reading says: its kind and its signal.
    QCOMPARE(Kontrolka<QPlainTextEdit>(s.w, "memoCzujniki")->toPlainText(),
             QStringLiteral("1. Czujnik 6001 (Temperatura i wilgotność, sygnał 92)\n"
                            "2. Czujnik 6002 (Licznik, sygnał 55)"));
    QCOMPARE(s.w->Kontekst().Wizyta().sparowane, (QList<int32_t>{6001, 6002}));
    QVERIFY(postep->isVisible());
    QCOMPARE(s.w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->Znalezione(),
             (QList<int32_t>{6001, 6002}));
    QCOMPARE(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->tag(), 1);
    QCOMPARE(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->Kolor(), Wyglad::KolorLinku);
    QVERIFY(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->isEnabled());
    QCOMPARE(Kontrolka<QPlainTextEdit>(s.w, "memoCzujniki")->verticalScrollBarPolicy(),
             Qt::ScrollBarAlwaysOff);
}

// With the installer's list loaded, each find is ticked off against it, counting the sensors the hub held
// before the search too; a find off the list is said to be.
void TestSzukanieCzujnikow::listaOczekiwanych() {
    s.hub->addSensor(Czujnik(4711));
    DoWlaczCzujniki();
    s.w->Kontekst().UstawListeOczekiwanych({4711, 6001, 7000});
    s.hub->queueJoining(Czujnik(6001), 2);
    hubsim::Sensor licznik = Czujnik(6002);
    licznik.kind = 4;
    licznik.signal = 55;
    s.hub->queueJoining(licznik, 2);
    Szukaj();
    QTRY_VERIFY_WITH_TIMEOUT(
        OdczytyPamieci() >= 3 && !s.w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->TrwaTakt(), 15000);
    QCOMPARE(Kontrolka<QPlainTextEdit>(s.w, "memoCzujniki")->toPlainText(),
             QStringLiteral("1. Czujnik 6001 (Temperatura i wilgotność, sygnał 92) — z listy ✓ (2 z 3)\n"
                            "2. Czujnik 6002 (Licznik, sygnał 55) — spoza listy"));
}

void TestSzukanieCzujnikow::pasekPrzewijania_data() {
    QTest::addColumn<int>("ile");
    QTest::newRow("10 czujnikow") << 10;
    QTest::newRow("11 czujnikow") << 11;
}

void TestSzukanieCzujnikow::pasekPrzewijania() {
    QFETCH(int, ile);
    DoWlaczCzujniki();
    for (int i = 0; i < ile; ++i) {
        s.hub->queueJoining(Czujnik(static_cast<uint16_t>(7000 + i)), 1);
    }
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(
        Kontrolka<QPlainTextEdit>(s.w, "memoCzujniki")->toPlainText().count(QLatin1Char('\n')) + 1, ile,
        10000);
    const QStringList linie =
        Kontrolka<QPlainTextEdit>(s.w, "memoCzujniki")->toPlainText().split(QLatin1Char('\n'));
    const QString opis = QStringLiteral(" (Temperatura i wilgotność, sygnał 92)");
    QCOMPARE(linie.first(), QStringLiteral("1. Czujnik 7000") + opis);
    QCOMPARE(linie.last(), QStringLiteral("%1. Czujnik %2").arg(ile).arg(7000 + ile - 1) + opis);
    QCOMPARE(Kontrolka<QPlainTextEdit>(s.w, "memoCzujniki")->verticalScrollBarPolicy(),
             ile > 10 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TestSzukanieCzujnikow::dalejKonczyIPokazujeListe() {
    s.hub->addSensor(Czujnik(4711));
    DoWlaczCzujniki();
    s.hub->queueJoining(Czujnik(6001), 1);
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->tag(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->TrwaTakt(), 5000);
    const size_t przed = s.hub->requestCount();
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj"));
    QVERIFY(!Kontrolka<QTimer>(s.w, "TimerSzukanie")->isActive());
    // The list opens once the hub took the end of the search.
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    QCOMPARE(Polecenia(*s.hub, przed),
             (QStringList{TOZSAMOSC, KONIEC_SZUKANIA, TRYB_SZUKANIA, TOZSAMOSC, RESTART, ODCZYT_PAMIECI,
                          ODCZYT_CZUJNIKA, ODCZYT_CZUJNIKA}));
    QCOMPARE(s.hub->restarts(), 1);
    QCOMPARE(s.hub->lastSearchMode(), 0);
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->NumerySeryjne(), (QSet<int32_t>{4711, 6001}));
    QVERIFY(!QApplication::overrideCursor());
}

// With nothing new "Dalej >" stays grey; the empty list says "< Wstecz" ends the search, and it does.
void TestSzukanieCzujnikow::bezNowychWsteczKonczySzukanie() {
    s.hub->addSensor(Czujnik(4711));
    DoWlaczCzujniki();
    Szukaj();
    auto* lista = Kontrolka<QPlainTextEdit>(s.w, "memoCzujniki");
    // A whole tick has read the hub's memory and found only the sensor it held before.
    QTRY_VERIFY_WITH_TIMEOUT(OdczytyPamieci() >= 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->TrwaTakt(), 5000);
    QCOMPARE(lista->toPlainText(), QString());
    QCOMPARE(lista->placeholderText(),
             QStringLiteral("Nie znaleziono jeszcze nowych czujników. „< Wstecz” kończy szukanie."));
    QCOMPARE(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->tag(), 0);
    QVERIFY(s.hub->searching());
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label36"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    QVERIFY(!s.hub->searching());
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WLACZCZUJNIKI"));
}

void TestSzukanieCzujnikow::wsteczKonczySzukanie() {
    DoWlaczCzujniki();
    s.hub->queueJoining(Czujnik(6001), 1);
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->tag(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->TrwaTakt(), 5000);
    const size_t przed = s.hub->requestCount();
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label36"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WLACZCZUJNIKI"));
    QVERIFY(!Kontrolka<QTimer>(s.w, "TimerSzukanie")->isActive());
    // The search ended: the page no longer claims to search.
    QVERIFY(!Kontrolka<QLabel>(s.w, "LabelSzukanie")
                 ->isVisibleTo(Kontrolka<QLabel>(s.w, "LabelSzukanie")->parentWidget()));
    QVERIFY(!Kontrolka<QTimer>(s.w, "TimerSekund")->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    QCOMPARE(Polecenia(*s.hub, przed), (QStringList{TOZSAMOSC, KONIEC_SZUKANIA, TRYB_SZUKANIA, TOZSAMOSC}));
    QVERIFY(!s.hub->searching());
    // No tick follows, and the found sensors stay listed for a return to the page.
    QTest::qWait(ProfilCzasu().odstepSzukaniaCzujnikowMs + 500);
    QCOMPARE(s.hub->requestCount(), przed + 4);
    QCOMPARE(Kontrolka<QPlainTextEdit>(s.w, "memoCzujniki")->toPlainText(),
             QStringLiteral("1. Czujnik 6001 (Temperatura i wilgotność, sygnał 92)"));
    // A new search starts from an empty list.
    Szukaj();
    QCOMPARE(Kontrolka<QPlainTextEdit>(s.w, "memoCzujniki")->toPlainText(), QString());
    QCOMPARE(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->tag(), 0);
}

void TestSzukanieCzujnikow::dodajCzujnikiKonczySzukanie() {
    s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    const size_t przed = s.hub->requestCount();
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton2"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WLACZCZUJNIKI"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    // Sent also when no search runs, to the chosen hub only.
    QCOMPARE(Polecenia(*s.hub, przed), (QStringList{TOZSAMOSC, KONIEC_SZUKANIA, TRYB_SZUKANIA, TOZSAMOSC}));
    QCOMPARE(s.hub->requests()[przed + 2].bytes[5], uint8_t(0));
    QVERIFY(!QApplication::overrideCursor());
}

void TestSzukanieCzujnikow::koniecSzukaniaSprawdzaRejestrator_data() {
    QTest::addColumn<QString>("przycisk");
    QTest::addColumn<bool>("inny");
    QTest::addRow("Dodaj czujniki, inny rejestrator") << "SpeedButton2" << true;
    QTest::addRow("Dodaj czujniki, rejestrator milczy") << "SpeedButton2" << false;
    QTest::addRow("< Wstecz, inny rejestrator") << "Label36" << true;
    QTest::addRow("< Wstecz, rejestrator milczy") << "Label36" << false;
    QTest::addRow("Dalej >, inny rejestrator") << "LabelDalejSzukaj" << true;
    QTest::addRow("Dalej >, rejestrator milczy") << "LabelDalejSzukaj" << false;
}

// The end-of-search commands reach only the chosen hub: another one gets the identity request alone and
// the wizard goes back to the USB search; a silent one is the lost link, and the wizard stays.
void TestSzukanieCzujnikow::koniecSzukaniaSprawdzaRejestrator() {
    QFETCH(QString, przycisk);
    QFETCH(bool, inny);
    const bool wSzukaniu = przycisk != QLatin1String("SpeedButton2");
    if (wSzukaniu) {
        DoWlaczCzujniki();
        s.hub->queueJoining(Czujnik(6001), 1);
        Szukaj();
        QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->tag(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaParowania>(TStrona::DODAJCZUJNIKI)->TrwaTakt(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    } else {
        s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
        QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(),
                                 5000);
    }
    const bool szukal = s.hub->searching();
    if (inny) {
        s.hub->setSerial(54321);
    } else {
        s.hub->setSilent(true);
    }
    const size_t przed = s.hub->requestCount();
    TOdpowiadacz odpowiadacz;
    if (wSzukaniu) {
        Kliknij(Kontrolka<TEtykietaLink>(s.w, przycisk));
    } else {
        Kliknij(Kontrolka<QPushButton>(s.w, przycisk));
    }
    // "Dalej >" leaves the search page only for the list, after the hub took the end of the search.
    const QString strona = przycisk == QLatin1String("LabelDalejSzukaj") ? QStringLiteral("DODAJCZUJNIKI")
                                                                         : QStringLiteral("WLACZCZUJNIKI");
    QCOMPARE(s.w->AktualnaStrona(), strona);
    QTRY_COMPARE_WITH_TIMEOUT(
        odpowiadacz.teksty,
        QStringList{inny ? INNY_REJESTRATOR : QStringLiteral("UWAGA! Brak komunkacji z centralką")}, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), inny ? QStringLiteral("USB") : strona, 5000);
    const QStringList polecenia = Polecenia(*s.hub, przed);
    QCOMPARE(QSet<QString>(polecenia.begin(), polecenia.end()), QSet<QString>{TOZSAMOSC});
    QCOMPARE(s.hub->searching(), szukal);
    QVERIFY(!Kontrolka<QTimer>(s.w, "TimerSzukanie")->isActive());
    // The search the silent hub still runs is ended by a second "Dalej >" once it answers again.
    if (przycisk == QLatin1String("LabelDalejSzukaj") && !inny) {
        s.hub->setSilent(false);
        Kliknij(Kontrolka<TEtykietaLink>(s.w, przycisk));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
        QVERIFY(!s.hub->searching());
        QCOMPARE(s.hub->restarts(), 1);
    }
}

// "< Wstecz" right after "Dalej >": the start of the search is done before its end is, and the hourglass
// stays until the end is done too.
void TestSzukanieCzujnikow::klepsydraDoOstatniegoPolecenia() {
    DoWlaczCzujniki();
    s.hub->setReplyDelay(std::chrono::milliseconds(150));
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label31"));
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label36"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WLACZCZUJNIKI"));
    QVERIFY(QApplication::overrideCursor());
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 1, 5000);
    QVERIFY(Polecenia(*s.hub).contains(START_SZUKANIA));
    QVERIFY(QApplication::overrideCursor());
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!s.hub->searching());
    QVERIFY(!Kontrolka<QTimer>(s.w, "TimerSzukanie")->isActive());
}

void TestSzukanieCzujnikow::zamkniecieKonczySzukanie_data() {
    QTest::addColumn<bool>("cichy");
    QTest::newRow("rejestrator odpowiada") << false;
    QTest::newRow("rejestrator zamilkl") << true;
}

// Closing the window in the middle of a search ends it in the hub as "Dalej >" would, and waits no longer
// than those commands take.
void TestSzukanieCzujnikow::zamkniecieKonczySzukanie() {
    QFETCH(bool, cichy);
    DoWlaczCzujniki();
    Szukaj();
    QVERIFY(s.hub->searching());
    s.hub->setSilent(cichy);
    const size_t przed = s.hub->requestCount();
    s.w->close();
    QVERIFY(!s.w->isVisible());
    const QStringList polecenia = Polecenia(*s.hub, przed);
    // Four commands of three attempts each at most.
    QVERIFY2(polecenia.size() <= 4 * 3, qPrintable(polecenia.join(' ')));
    if (cichy) {
        QCOMPARE(QSet<QString>(polecenia.begin(), polecenia.end()), QSet<QString>{TOZSAMOSC});
    } else {
        QCOMPARE(polecenia, (QStringList{TOZSAMOSC, KONIEC_SZUKANIA, TRYB_SZUKANIA, TOZSAMOSC, RESTART}));
        QVERIFY(!s.hub->searching());
        QCOMPARE(s.hub->lastSearchMode(), 0);
        QCOMPARE(s.hub->restarts(), 1);
    }
    QVERIFY(!QApplication::overrideCursor());
    s.w.reset();
    QCOMPARE(Polecenia(*s.hub, przed), polecenia);
}

// A tick that is reading many new sensors ends after the current one when the window closes; the end of
// the search follows at once instead of after every new sensor's reading.
void TestSzukanieCzujnikow::zamkniecieWTrakcieTaktu() {
    DoWlaczCzujniki();
    for (uint16_t nr = 7000; nr < 7020; ++nr) {
        s.hub->queueJoining(Czujnik(nr), 1);
    }
    s.hub->setReplyDelay(std::chrono::milliseconds(50));
    Szukaj();
    QTRY_VERIFY_WITH_TIMEOUT(Polecenia(*s.hub).count(ODCZYT_CZUJNIKA) >= 2, 10000);
    s.w->close();
    QVERIFY(!s.w->isVisible());
    const QStringList polecenia = Polecenia(*s.hub);
    QVERIFY2(polecenia.count(ODCZYT_CZUJNIKA) < 20,
             qPrintable(QString::number(polecenia.count(ODCZYT_CZUJNIKA))));
    QCOMPARE(polecenia.mid(polecenia.size() - 5),
             (QStringList{TOZSAMOSC, KONIEC_SZUKANIA, TRYB_SZUKANIA, TOZSAMOSC, RESTART}));
    QVERIFY(!s.hub->searching());
}

// Another hub on the port gets no search, and the wizard goes back to finding the hub.
void TestSzukanieCzujnikow::szukanieWInnymRejestratorze() {
    DoWlaczCzujniki();
    s.hub->setSerial(54321);
    TOdpowiadacz odpowiadacz;
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label31"));
    QTRY_COMPARE_WITH_TIMEOUT(odpowiadacz.teksty, QStringList{INNY_REJESTRATOR}, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("USB"), 5000);
    QVERIFY(!Kontrolka<QTimer>(s.w, "TimerSzukanie")->isActive());
    QVERIFY(!s.hub->searching());
    const QStringList polecenia = Polecenia(*s.hub);
    QCOMPARE(QSet<QString>(polecenia.begin(), polecenia.end()), QSet<QString>{TOZSAMOSC});
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestSzukanieCzujnikow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_szukanie_czujnikow.moc"
