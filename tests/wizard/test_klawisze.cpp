// The keyboard at the points where a key could write: the question boxes before a removal and before a fixed
// address, and the page buttons after a mouse click. The real wizard against a simulated hub.
#include "czujnik_testowy.h"
#include "etykieta_link.h"
#include "hubsim.h"
#include "kafel.h"
#include "klik.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "polecenia_huba.h"
#include "profil_czasu.h"
#include "stale.h"
#include "straz_klikniec.h"
#include "strona_czujniki.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>

namespace {

using Rekord = std::array<uint8_t, 220>;

// 192.168.1.20/24 through 192.168.1.1, a fixed address.
Rekord RekordStaly() {
    Rekord r{};
    const uint8_t ip[] = {192, 168, 1, 20}, maska[] = {255, 255, 255, 0}, brama[] = {192, 168, 1, 1};
    std::copy(std::begin(ip), std::end(ip), r.begin() + 0);
    std::copy(std::begin(brama), std::end(brama), r.begin() + 4);
    std::copy(std::begin(maska), std::end(maska), r.begin() + 8);
    r[154] = 5;
    return r;
}

} // namespace

class TestKlawisze : public QObject, private TKreatorNaPty {
    Q_OBJECT

  private slots:
    void init() {
        Zbuduj();
        if (QTest::currentTestFailed()) {
            return;
        }
        // The walk by Enter starts where the operator does: the window just shown, on its start page.
        if (QTest::currentTestFunction() == QLatin1String("enterPrzezKreator")) {
            w->show();
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            return;
        }
        PokazFunkcje();
    }
    void cleanup() { Rozbierz(); }

    void pytania_data();
    void pytania();
    void spacjaPoKliknieciu_data();
    void spacjaPoKliknieciu();
    void enterPrzezKreator();
    void enterNieZapisuje_data();
    void enterNieZapisuje();

  private:
    // A key where the window system sends it: to the control with the focus, or to the window.
    void Klawisz(Qt::Key k) {
        QWidget* fokus = QApplication::focusWidget();
        QTest::keyClick(fokus ? fokus : w.get(), k);
    }
    QString Fokus() const {
        const QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // The writes the hub received: removal, clock, network record, pairing search and its end, restart.
    QStringList Zapisy() const {
        QStringList z;
        for (const QString& p : Polecenia(*hub)) {
            if (QStringList{USUN_CZUJNIK, ZAPIS_ZEGARA, ZAPIS_SIECI, TRYB_SZUKANIA, START_SZUKANIA,
                            KONIEC_SZUKANIA, RESTART}
                    .contains(p)) {
                z << p;
            }
        }
        return z;
    }
    size_t Zadania(const QString& polecenie) const { return size_t(Polecenia(*hub).count(polecenie)); }
    void OtworzStrone(const char* kafel, const QString& strona) {
        Kliknij(Kontrolka<TKafel>(w, kafel));
        Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
        QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), strona, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
    }
};

void TestKlawisze::pytania_data() {
    QTest::addColumn<QString>("pytanie");
    QTest::addColumn<QList<Qt::Key>>("klawisze");
    QTest::addColumn<bool>("zapisuje");
    for (const char* p : {"usuniecie", "adres staly"}) {
        QTest::addRow("%s: Enter", p) << p << QList<Qt::Key>{Qt::Key_Enter} << false;
        QTest::addRow("%s: Return", p) << p << QList<Qt::Key>{Qt::Key_Return} << false;
        QTest::addRow("%s: Tab, Enter", p) << p << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Enter} << true;
    }
}

// Enter alone answers "Nie" and nothing goes to the hub; after Tab to "Tak" it answers "Tak" and the write
// goes out.
void TestKlawisze::pytania() {
    QFETCH(QString, pytanie);
    QFETCH(QList<Qt::Key>, klawisze);
    QFETCH(bool, zapisuje);
    const bool usuniecie = pytanie == QLatin1String("usuniecie");
    const QString zapis = usuniecie ? USUN_CZUJNIK : ZAPIS_SIECI;
    if (usuniecie) {
        hub->addSensor(Czujnik(4711));
        w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
        QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    } else {
        hub->setNetRecord(RekordStaly());
        OtworzStrone("Imagesiec", QStringLiteral("USTAWSIECLOUD"));
        // The network's own address as the hub's: the page asks first.
        QWidget* pole = Kontrolka(w, QStringLiteral("IntEdit19"));
        QTest::mouseClick(pole, Qt::LeftButton);
        QTest::keyClick(pole, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pole, QStringLiteral("0"));
    }
    TOdpowiadacz odpowiedzi;
    odpowiedzi.klawisze = klawisze;
    Kliknij(Kontrolka<QWidget>(w, usuniecie ? "SpeedButton1" : "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(odpowiedzi.pytania, 1, 5000);
    QCOMPARE(odpowiedzi.fokusNazwy, QStringList{QStringLiteral("button2")});
    QVERIFY(odpowiedzi.teksty.front().startsWith(usuniecie ? QStringLiteral("Czy usunąć czujnik? 4711")
                                                           : QStringLiteral("UWAGA! ")));
    if (zapisuje) {
        QTRY_COMPARE_WITH_TIMEOUT(Zadania(zapis), size_t(1), 10000);
    } else {
        QTest::qWait(200);
    }
    QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 10000);
    QCOMPARE(Zadania(zapis), size_t(zapisuje ? 1 : 0));
    if (usuniecie) {
        QCOMPARE(hub->sensor(4711).has_value(), !zapisuje);
    } else {
        QCOMPARE(hub->netWrites().size(), size_t(zapisuje ? 1 : 0));
    }
}

void TestKlawisze::spacjaPoKliknieciu_data() {
    QTest::addColumn<QString>("kafel");
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("przycisk");
    QTest::addColumn<QString>("polecenie");
    QTest::newRow("Ustaw czas") << "Imageczas"
                                << "USTAWCZAS"
                                << "SpeedButton4" << ZAPIS_ZEGARA;
    QTest::newRow("Odśwież") << "Imageczujniki"
                             << "EKRANCZUJNIKI"
                             << "SpeedButton3" << ODCZYT_PAMIECI;
}

// A page button clicked with the mouse keeps no focus: Space afterwards presses nothing.
void TestKlawisze::spacjaPoKliknieciu() {
    QFETCH(QString, kafel);
    QFETCH(QString, strona);
    QFETCH(QString, przycisk);
    QFETCH(QString, polecenie);
    TOdpowiadacz odpowiedzi;
    OtworzStrone(qPrintable(kafel), strona);
    QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    auto* b = Kontrolka<QPushButton>(w, przycisk);
    const size_t przed = Zadania(polecenie);
    Kliknij(b);
    QTRY_COMPARE_WITH_TIMEOUT(Zadania(polecenie), przed + 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    QVERIFY(QApplication::focusWidget() != b);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Space);
    QTest::qWait(300);
    QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 5000);
    QCOMPARE(Zadania(polecenie), przed + 1);
    QCOMPARE(odpowiedzi.teksty, QStringList());
}

// The whole way from the start page to the end of the wizard by Enter alone, as in a wizard: each page opens
// with the focus on its "Dalej >", which Enter presses; the start page's Enter goes on instead of closing,
// the USB page's waits for a hub instead of going back. Nothing is written on the way.
void TestKlawisze::enterPrzezKreator() {
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("START_PLUS"));
    QCOMPARE(Fokus(), QStringLiteral("Label5"));
    Klawisz(Qt::Key_Return);
    QVERIFY(w->isVisible());
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("PLUS_PODLACZENIA"));
    QCOMPARE(Fokus(), QStringLiteral("Label11"));

    hub->setSilent(true);
    Klawisz(Qt::Key_Enter);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USB"));
    // "Dalej >" is grey while nothing is found: no control holds the focus until it can act.
    QCOMPARE(Fokus(), QString());
    // A pass ended without a hub: "Dalej >" has nowhere to go yet, and Enter stays.
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<QLabel>(w, "LabelStatusUSB")->text(),
                              QStringLiteral("brak połączenia!"), 10000);
    Klawisz(Qt::Key_Enter);
    Klawisz(Qt::Key_Return);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USB"));
    hub->setSilent(false);
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->tag(), 1, 10000);
    QCOMPARE(Fokus(), QStringLiteral("btnDalejUSB"));
    Klawisz(Qt::Key_Enter);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QCOMPARE(Fokus(), QStringLiteral("lbDalejFunkcje"));

    Klawisz(Qt::Key_Enter);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
    QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
    Klawisz(Qt::Key_Enter);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"));
    QCOMPARE(Fokus(), QStringLiteral("Label107"));
    QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 5000);
    Klawisz(Qt::Key_Enter);
    QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 5000);
    QCOMPARE(Zapisy(), QStringList());
}

void TestKlawisze::enterNieZapisuje_data() {
    QTest::addColumn<QString>("kafel");
    QTest::addColumn<QString>("strona");
    // The control the operator moved to before Enter: none (the page as it opened) or an edit.
    QTest::addColumn<QString>("pole");
    // Where Enter leads: the page itself where its forward step writes.
    QTest::addColumn<QString>("potem");
    QTest::newRow("Sieć i radio") << "Imagesiec"
                                  << "USTAWSIECLOUD" << QString() << "USTAWSIECLOUD";
    QTest::newRow("Sieć i radio, w polu adresu") << "Imagesiec"
                                                 << "USTAWSIECLOUD"
                                                 << "IntEdit19"
                                                 << "USTAWSIECLOUD";
    QTest::newRow("Data i czas") << "Imageczas"
                                 << "USTAWCZAS" << QString() << "EKRANKONCOWY";
    QTest::newRow("Włącz czujniki") << "Imageczujniki"
                                    << "WLACZCZUJNIKI" << QString() << "WLACZCZUJNIKI";
}

// Where the page's forward step writes (the network record, the pairing search), the page opens with the
// focus on no control and Enter presses nothing, however long after the page showed; a page whose "Dalej >"
// only moves on beside a write button goes on without the write.
void TestKlawisze::enterNieZapisuje() {
    QFETCH(QString, kafel);
    QFETCH(QString, strona);
    QFETCH(QString, pole);
    QFETCH(QString, potem);
    TOdpowiadacz odpowiedzi;
    odpowiedzi.klawisze = {Qt::Key_Tab, Qt::Key_Enter};
    if (strona == QLatin1String("USTAWSIECLOUD")) {
        // A fixed address: the address edits can be typed in.
        hub->setNetRecord(RekordStaly());
    }
    OtworzStrone(qPrintable(kafel),
                 strona == QLatin1String("WLACZCZUJNIKI") ? QStringLiteral("EKRANCZUJNIKI") : strona);
    if (strona == QLatin1String("WLACZCZUJNIKI")) {
        QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
        Kliknij(Kontrolka<QPushButton>(w, "SpeedButton2"));
        QCOMPARE(w->AktualnaStrona(), strona);
    }
    QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 5000);
    const QWidget* fokus = QApplication::focusWidget();
    QVERIFY2(!fokus || fokus == w.get() || !TStrazKlikniec::JestZapisem(fokus), qPrintable(Fokus()));
    if (!pole.isEmpty()) {
        QTest::mouseClick(Kontrolka<QWidget>(w, qPrintable(pole)), Qt::LeftButton);
        QCOMPARE(Fokus(), pole);
    }
    // Well past the write guard's time: only the rule of the Enter key keeps the write back.
    QTest::qWait(ProfilCzasu().czasNaZastanowienieMs + 100);
    hub->clearRequests();
    Klawisz(Qt::Key_Enter);
    Klawisz(Qt::Key_Return);
    QCOMPARE(w->AktualnaStrona(), potem);
    QTest::qWait(200);
    QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 5000);
    QCOMPARE(Zapisy(), QStringList());
    QCOMPARE(odpowiedzi.pytania, 0);
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestKlawisze test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_klawisze.moc"
