// The wizard without a mouse and through the accessibility tree: the keys alone from the start page to the
// sensor list and the clock, a name and an action on everything that can be pressed, Esc on every page. The
// real wizard against a simulated hub on a pseudo-terminal.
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
#include "strona_o_nazwie.h"
#include "wyglad.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

// Controls a person presses: links, tiles and buttons.
// Controls a person presses: links, tiles and buttons; a link that only names the control beside it is that
// control's label.
bool DoNacisniecia(const QWidget* w) {
    const auto* link = qobject_cast<const TEtykietaLink*>(w);
    return (link && !link->Opisywana()) || qobject_cast<const TKafel*>(w) ||
           qobject_cast<const QAbstractButton*>(w);
}

// Every widget the accessibility tree of `korzen` reaches, walking it as a screen reader does.
void ZbierzDrzewo(QAccessibleInterface* wezel, QSet<QObject*>& widziane, int glebokosc = 0) {
    if (!wezel || glebokosc > 40) {
        return;
    }
    widziane.insert(wezel->object());
    for (int i = 0; i < wezel->childCount(); ++i) {
        ZbierzDrzewo(wezel->child(i), widziane, glebokosc + 1);
    }
}

// Commands that change something on the hub.
const QStringList Zapisy = {USUN_CZUJNIK, TRYB_SZUKANIA, START_SZUKANIA, KONIEC_SZUKANIA,
                            ZAPIS_ZEGARA, ZAPIS_SIECI,   RESTART};

} // namespace

class TestDostepnosc : public QObject, private TKreatorNaPty {
    Q_OBJECT

  private slots:
    void init() {
        Zbuduj();
        if (QTest::currentTestFailed()) {
            return;
        }
        hub->addSensor(Czujnik(4711));
        hub->addSensor(Czujnik(4712));
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanup() { Rozbierz(); }

    void klawiszeOdStartuDoZegara();
    void drzewoDostepnosci();
    void nazwyKontrolek();
    void nacisniecieZapisuPodStraza_data();
    void nacisniecieZapisuPodStraza();
    void esc_data();
    void esc();
    void statusDlaCzytnika();

  private:
    QWidget* Fokus() const { return QApplication::focusWidget(); }
    QString NazwaFokusu() const { return Fokus() ? Fokus()->objectName() : QString(); }
    void Klawisz(Qt::Key k) { QTest::keyClick(Fokus() ? Fokus() : w.get(), k); }
    // Tab until `nazwa` has the focus (at most a page's worth); the names the focus passed on the way.
    QStringList TabDo(const QString& nazwa) {
        QStringList droga;
        for (int i = 0; i < 20 && NazwaFokusu() != nazwa; ++i) {
            Klawisz(Qt::Key_Tab);
            droga << NazwaFokusu();
        }
        return droga;
    }
    // The focus ring stands around the focused control, drawn in the page's blue.
    void SprawdzRamke() {
        auto* ramka = Kontrolka(w, QStringLiteral("RamkaFokusu"));
        QVERIFY(Fokus());
        QVERIFY(ramka->isVisible());
        const QRect kontrolka(Fokus()->mapTo(w.get(), QPoint(0, 0)), Fokus()->size());
        QVERIFY2(ramka->geometry().contains(kontrolka) && ramka->geometry() != kontrolka,
                 qPrintable(NazwaFokusu()));
        const QImage obraz = w->grab().toImage();
        const QPoint lewyBok(ramka->x() + 1, ramka->geometry().center().y());
        QVERIFY2(obraz.pixelColor(lewyBok) == Wyglad::KolorLinku,
                 qPrintable(NazwaFokusu() + ": " + obraz.pixelColor(lewyBok).name()));
    }
    void CzekajNaLacze() { QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 10000); }
};

// Tab, the arrows and Space alone: start page, connection choice, the search on USB, the function tiles, the
// sensor grid (one Tab stop, arrows inside), back and on to the clock.
void TestDostepnosc::klawiszeOdStartuDoZegara() {
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("START_PLUS"));
    TabDo(QStringLiteral("Label5"));
    QCOMPARE(NazwaFokusu(), QStringLiteral("Label5"));
    SprawdzRamke();
    Klawisz(Qt::Key_Space);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("PLUS_PODLACZENIA"));

    // The page opens on "Dalej >"; the tile group is one stop on from it, its selected tile; the arrows
    // select and follow.
    QCOMPARE(NazwaFokusu(), QStringLiteral("Label11"));
    QCOMPARE(TabDo(QStringLiteral("Image3")), (QStringList{"Image3"}));
    Klawisz(Qt::Key_Right);
    QCOMPARE(NazwaFokusu(), QStringLiteral("Image4"));
    QCOMPARE(Kontrolka<TKafel>(w, "Image4")->tag(), 1);
    QCOMPARE(Kontrolka<TKafel>(w, "Image3")->tag(), 0);
    Klawisz(Qt::Key_Right); // the hidden Wi-Fi tile is no stop
    QCOMPARE(NazwaFokusu(), QStringLiteral("Image4"));
    Klawisz(Qt::Key_Left);
    QCOMPARE(NazwaFokusu(), QStringLiteral("Image3"));
    QCOMPARE(Kontrolka<TKafel>(w, "Image3")->tag(), 1);
    SprawdzRamke();
    if (!qEnvironmentVariableIsEmpty("VELTRA_OBRAZY_FOKUSU")) {
        w->grab().save(QDir(qEnvironmentVariable("VELTRA_OBRAZY_FOKUSU")).filePath("fokus_kafel.png"));
    }
    QCOMPARE(TabDo(QStringLiteral("Label11")), (QStringList{"Label10", "Label11"}));
    Klawisz(Qt::Key_Space);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USB"));

    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->tag(), 1, 10000);
    TabDo(QStringLiteral("btnDalejUSB"));
    QCOMPARE(NazwaFokusu(), QStringLiteral("btnDalejUSB"));
    Klawisz(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"), 10000);
    // It opens on "Dalej >"; Tab goes round to the tiles, then down the page to it again.
    QCOMPARE(NazwaFokusu(), QStringLiteral("lbDalejFunkcje"));
    Klawisz(Qt::Key_Tab);
    QCOMPARE(NazwaFokusu(), QStringLiteral("Imageczujniki"));
    QCOMPARE(TabDo(QStringLiteral("lbDalejFunkcje")), (QStringList{"lbWsteczFunkcje", "lbDalejFunkcje"}));
    Klawisz(Qt::Key_Space);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
    auto* strona = w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI);
    QTRY_VERIFY_WITH_TIMEOUT(!strona->CzekaNaListe(), 10000);
    CzekajNaLacze();

    // The page opens on its "Dalej >"; Tab goes round to the grid, the page's first stop.
    auto* siatka = Kontrolka<QTableView>(w, "JvDBGrid2");
    QCOMPARE(NazwaFokusu(), QStringLiteral("Label35"));
    QCOMPARE(TabDo(QStringLiteral("JvDBGrid2")), (QStringList{"JvDBGrid2"}));
    QCOMPARE(Fokus(), siatka);
    SprawdzRamke();
    Klawisz(Qt::Key_Up);
    QCOMPARE(siatka->currentIndex().row(), 0);
    Klawisz(Qt::Key_Down);
    QCOMPARE(siatka->currentIndex().row(), 1);
    QCOMPARE(Fokus(), siatka);
    // Tab leaves the grid at once and goes on down the page, row by row from the left.
    QCOMPARE(TabDo(QStringLiteral("Label35")),
             (QStringList{"SpeedButton1", "SpeedButton2", "SpeedButton3", "LabelPomiarNaMiejscu",
                          "LabelOdbiorInstalacji", "LabelListaCzujnikow", "LabelwsteczCzujniki",
                          "LabelRaportCzujniki", "Label35"}));
    QCOMPARE(TabDo(QStringLiteral("LabelwsteczCzujniki")).first(), QStringLiteral("JvDBGrid2"));
    Klawisz(Qt::Key_Space);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));

    // Back on a page, the focus is where it was left.
    QCOMPARE(NazwaFokusu(), QStringLiteral("lbDalejFunkcje"));
    TabDo(QStringLiteral("Imageczujniki"));
    QCOMPARE(NazwaFokusu(), QStringLiteral("Imageczujniki"));
    Klawisz(Qt::Key_Right);
    QCOMPARE(Kontrolka<TKafel>(w, "Imageczas")->tag(), 1);
    TabDo(QStringLiteral("lbDalejFunkcje"));
    QCOMPARE(NazwaFokusu(), QStringLiteral("lbDalejFunkcje"));
    Klawisz(Qt::Key_Space);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWCZAS"));
    CzekajNaLacze();
    QVERIFY(w->isVisible());
    if (!qEnvironmentVariableIsEmpty("VELTRA_OBRAZY_FOKUSU")) {
        TabDo(QStringLiteral("SpeedButton4"));
        w->grab().save(QDir(qEnvironmentVariable("VELTRA_OBRAZY_FOKUSU")).filePath("fokus_czas.png"));
    }
}

// Every control a person presses is in the accessibility tree of its page with a name and an action; the
// grids carry a name and their column titles; no button is a default one that Enter would press.
void TestDostepnosc::drzewoDostepnosci() {
    QAccessibleInterface* okno = QAccessible::queryAccessibleInterface(w.get());
    QVERIFY(okno);
    for (int i = 0; i < LICZBA_STRON; ++i) {
        const auto s = static_cast<TStrona>(i);
        if (s == TStrona::EKRANCZUJNIKI) {
            w->Kontekst().Otworz(s);
            QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(s)->CzekaNaListe(), 10000);
        } else {
            w->Pokaz(s);
        }
        QWidget* strona = w->Strona<QWidget>(s);
        QSet<QObject*> widziane;
        ZbierzDrzewo(okno, widziane);
        int sprawdzone = 0;
        for (QWidget* k : strona->findChildren<QWidget*>()) {
            if (!k->isVisible() || !DoNacisniecia(k)) {
                continue;
            }
            const QString opis = NazwaStrony(s) + QLatin1Char(' ') + k->objectName();
            QVERIFY2(widziane.contains(k), qPrintable(opis + " not in the tree"));
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(k);
            QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(opis + " has no name"));
            if (k->isEnabled()) {
                const QStringList akcje = a->actionInterface()->actionNames();
                QVERIFY2(akcje.contains(QAccessibleActionInterface::pressAction()) ||
                             akcje.contains(QAccessibleActionInterface::toggleAction()),
                         qPrintable(opis + " has no action: " + akcje.join(',')));
            }
            if (auto* b = qobject_cast<QPushButton*>(k)) {
                QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(opis + " is a default button"));
            }
            ++sprawdzone;
        }
        QVERIFY2(sprawdzone > 0, qPrintable(NazwaStrony(s)));
        for (auto* siatka : strona->findChildren<QTableView*>()) {
            QVERIFY(!siatka->tabKeyNavigation());
            QVERIFY(!QAccessible::queryAccessibleInterface(siatka)->text(QAccessible::Name).isEmpty());
        }
        // A text a person reads is named, and Tab leaves it at once (the list of sensors found while
        // pairing, the doctor's findings).
        for (auto* tekst : strona->findChildren<QAbstractScrollArea*>()) {
            if (!(qobject_cast<QPlainTextEdit*>(tekst) || qobject_cast<QTextEdit*>(tekst)) ||
                !tekst->isVisible()) {
                continue;
            }
            QVERIFY2(!QAccessible::queryAccessibleInterface(tekst)->text(QAccessible::Name).isEmpty(),
                     qPrintable(NazwaStrony(s) + QLatin1Char(' ') + tekst->metaObject()->className() +
                                QLatin1Char(' ') + tekst->parent()->objectName()));
            tekst->setFocus(Qt::TabFocusReason);
            QTest::keyClick(tekst, Qt::Key_Tab);
            QVERIFY2(Fokus() && !tekst->isAncestorOf(Fokus()) && Fokus() != tekst,
                     qPrintable(NazwaStrony(s) + QLatin1Char(' ') + tekst->metaObject()->className() +
                                QLatin1Char(' ') + tekst->parent()->objectName()));
        }
    }

    // The sensor grid's cells name their column titles.
    auto* siatka = Kontrolka<QTableView>(w, "JvDBGrid2");
    QAccessibleTableInterface* tabela = QAccessible::queryAccessibleInterface(siatka)->tableInterface();
    QVERIFY(tabela);
    QCOMPARE(tabela->rowCount(), 2);
    for (int k = 0; k < tabela->columnCount(); ++k) {
        const QList<QAccessibleInterface*> tytuly =
            tabela->cellAt(0, k)->tableCellInterface()->columnHeaderCells();
        // The title cells are made for the caller, which frees them.
        const QString tytul = tytuly.size() == 1 ? tytuly.front()->text(QAccessible::Name) : QString();
        for (QAccessibleInterface* t : tytuly) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(t));
        }
        QCOMPARE(tytuly.size(), 1);
        QCOMPARE(tytul, siatka->model()->headerData(k, Qt::Horizontal).toString());
    }
    // A tile says whether it is the chosen one.
    w->Pokaz(TStrona::WYBORFUNKCJI);
    QAccessibleInterface* czas =
        QAccessible::queryAccessibleInterface(Kontrolka(w, QStringLiteral("Imageczas")));
    QCOMPARE(czas->role(), QAccessible::RadioButton);
    QCOMPARE(czas->text(QAccessible::Name), QStringLiteral("Data i czas"));
    QVERIFY(czas->state().checkable && !czas->state().checked);
    czas->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(czas->state().checked);
}

// What a screen reader says of each page: every control the keyboard reaches (and every progress bar) has a
// name, no two on a page share one, a link's name is its text as shown, a link that only names the control
// beside it is no second control, a greyed control is disabled for the reader and for Tab, and a grid's
// titles, hidden columns' included, are words a person reads.
void TestDostepnosc::nazwyKontrolek() {
    for (int i = 0; i < LICZBA_STRON; ++i) {
        const auto s = static_cast<TStrona>(i);
        if (s == TStrona::EKRANCZUJNIKI) {
            w->Kontekst().Otworz(s);
            QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(s)->CzekaNaListe(), 10000);
            CzekajNaLacze();
        } else {
            w->Pokaz(s);
        }
        QWidget* strona = w->Strona<QWidget>(s);
        QHash<QString, QWidget*> nazwy;
        int klawiszem = 0;
        for (QWidget* k : strona->findChildren<QWidget*>()) {
            if (!k->isVisible()) {
                continue;
            }
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(k);
            const QString opis = NazwaStrony(s) + QLatin1Char(' ') + k->objectName() + QLatin1Char(' ') +
                                 k->metaObject()->className();
            QVERIFY2(a, qPrintable(opis));
            const QString nazwa = a->text(QAccessible::Name);
            QCOMPARE(a->state().disabled, !k->isEnabled());
            if (auto* l = qobject_cast<TEtykietaLink*>(k)) {
                QVERIFY2(nazwa == l->text(), qPrintable(opis + ": \"" + nazwa + "\""));
                // Grey says "nothing to do yet": such a link is disabled, so Tab passes it by.
                QVERIFY2(l->Kolor() != Wyglad::KolorNieaktywny || !l->isEnabled(), qPrintable(opis));
                if (l->Opisywana()) {
                    QCOMPARE(a->role(), QAccessible::StaticText);
                    QVERIFY2(!(l->focusPolicy() & Qt::TabFocus), qPrintable(opis));
                    QVERIFY(l->Opisywana()->focusPolicy() & Qt::TabFocus);
                    QCOMPARE(QAccessible::queryAccessibleInterface(l->Opisywana())->text(QAccessible::Name),
                             l->text());
                    bool opisuje = false;
                    for (const auto& [cel, relacja] : a->relations(QAccessible::Labelled)) {
                        opisuje = opisuje || cel->object() == l->Opisywana();
                    }
                    QVERIFY2(opisuje, qPrintable(opis));
                }
            }
            if (qobject_cast<QProgressBar*>(k)) {
                QVERIFY2(!nazwa.trimmed().isEmpty(), qPrintable(opis + " has no name"));
            }
            if (!(k->focusPolicy() & Qt::TabFocus) || !k->isEnabled() || k->focusProxy()) {
                continue;
            }
            ++klawiszem;
            QVERIFY2(!nazwa.trimmed().isEmpty(), qPrintable(opis + " has no name"));
            if (nazwy.contains(nazwa)) {
                QFAIL(
                    qPrintable(opis + " is named \"" + nazwa + "\" as " + nazwy.value(nazwa)->objectName()));
            }
            nazwy.insert(nazwa, k);
        }
        QVERIFY2(klawiszem > 0, qPrintable(NazwaStrony(s)));
        static const QRegularExpression nazwaWKodzie(QStringLiteral("_|[a-z][A-Z]"));
        for (auto* siatka : strona->findChildren<QTableView*>()) {
            QAccessibleTableInterface* tabela =
                QAccessible::queryAccessibleInterface(siatka)->tableInterface();
            for (int k = 0; k < siatka->model()->columnCount(); ++k) {
                const QString tytul = siatka->model()->headerData(k, Qt::Horizontal).toString();
                QVERIFY2(!tytul.isEmpty() && !nazwaWKodzie.match(tytul).hasMatch(),
                         qPrintable(NazwaStrony(s) + ": " + tytul));
            }
            QVERIFY(tabela);
        }
    }
    // The network page's thirteen boxes, as a reader names them.
    QCOMPARE(QAccessible::queryAccessibleInterface(Kontrolka(w, QStringLiteral("IntEdit3")))
                 ->text(QAccessible::Name),
             QStringLiteral("Adres IP, pole 1"));
    QCOMPARE(QAccessible::queryAccessibleInterface(Kontrolka(w, QStringLiteral("IntEditPanId")))
                 ->text(QAccessible::Name),
             QStringLiteral("Radio PAN ID"));
}

void TestDostepnosc::nacisniecieZapisuPodStraza_data() {
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("kontrolka");
    QTest::addColumn<QString>("sposob");
    QTest::addColumn<QString>("polecenie");
    QTest::addColumn<QString>("stronaPo");
    for (const char* sposob : {"akcja", "spacja", "enter"}) {
        QTest::addRow("Dalej > do parowania: %s", sposob)
            << "WLACZCZUJNIKI"
            << "Label31" << sposob << START_SZUKANIA << "DODAJCZUJNIKI";
    }
    for (const char* sposob : {"spacja", "enter"}) {
        QTest::addRow("Ustaw czas: %s", sposob) << "USTAWCZAS"
                                                << "SpeedButton4" << sposob << ZAPIS_ZEGARA << "USTAWCZAS";
    }
}

// A press of a write control, from a screen reader's action or from the keyboard (Enter included, on a button
// that is no default one), goes through the same guard as a click: it does nothing within the pause after its
// page showed, and acts after it.
void TestDostepnosc::nacisniecieZapisuPodStraza() {
    QFETCH(QString, strona);
    QFETCH(QString, kontrolka);
    QFETCH(QString, sposob);
    QFETCH(QString, polecenie);
    QFETCH(QString, stronaPo);
    TOdpowiadacz okna;
    w->Kontekst().PokazFunkcjeHuba();
    CzekajNaLacze();
    const TStrona s = StronaONazwie(strona);
    if (s == TStrona::USTAWCZAS) {
        w->Kontekst().Otworz(s);
        QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), strona, 10000);
    } else {
        w->Pokaz(s);
    }
    const size_t przed = hub->requests().size();
    auto* cel = Kontrolka(w, kontrolka);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(cel);
    QVERIFY(!a->text(QAccessible::Name).isEmpty());
    const auto nacisnij = [&] {
        if (sposob == QLatin1String("akcja")) {
            a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
        cel->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cel, sposob == QLatin1String("enter") ? Qt::Key_Enter : Qt::Key_Space);
    };
    nacisnij();
    QCOMPARE(w->AktualnaStrona(), strona);
    QTest::qWait(100);
    CzekajNaLacze();
    QVERIFY(!Polecenia(*hub, przed).contains(polecenie));

    QTest::qWait(ProfilCzasu().czasNaZastanowienieMs + 50);
    nacisnij();
    QCOMPARE(w->AktualnaStrona(), stronaPo);
    QTRY_VERIFY_WITH_TIMEOUT(Polecenia(*hub, przed).contains(polecenie), 10000);
    CzekajNaLacze();
    QCOMPARE(okna.teksty, QStringList());
}

void TestDostepnosc::esc_data() {
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("poEsc");
    const QString funkcje = QStringLiteral("WYBORFUNKCJI"), wybor = QStringLiteral("PLUS_PODLACZENIA");
    // No way back: Esc stays.
    QTest::newRow("START_PLUS") << "START_PLUS"
                                << "START_PLUS";
    QTest::newRow("PLUS_PODLACZENIA") << wybor << wybor;
    // "< Wstecz" there only changes the page.
    for (const char* s : {"USB", "LAN", "WIFI", "WYBORCENTRALIUSB", "WYBORCENTRALILAN", "WYBORFUNKCJI"}) {
        QTest::newRow(s) << s << wybor;
    }
    for (const char* s : {"EKRANCZUJNIKI", "WLACZCZUJNIKI", "USTAWCZAS", "USTAWSIECLOUD", "EKRANKONCOWY"}) {
        QTest::newRow(s) << s << funkcje;
    }
    // The survey and the acceptance run only read: Esc stops them and goes back to the grid.
    for (const char* s : {"POMIAR", "ODBIOR"}) {
        QTest::newRow(s) << s << "EKRANCZUJNIKI";
    }
    QTest::newRow("DIAGNOZA z USB") << "DIAGNOZA"
                                    << "USB";
    // "< Wstecz" there ends the hub's pairing search: Esc does not.
    QTest::newRow("DODAJCZUJNIKI") << "DODAJCZUJNIKI"
                                   << "DODAJCZUJNIKI";
}

// Esc, where the keyboard has the focus: never closes the wizard and queues nothing for the hub; where the
// back link only navigates, it goes back.
void TestDostepnosc::esc() {
    QFETCH(QString, strona);
    QFETCH(QString, poEsc);
    w->Kontekst().PokazFunkcjeHuba();
    CzekajNaLacze();
    const TStrona s = StronaONazwie(strona);
    if (s == TStrona::DODAJCZUJNIKI) {
        w->Pokaz(TStrona::WLACZCZUJNIKI);
        Kliknij(Kontrolka(w, QStringLiteral("Label31")));
        QTRY_VERIFY_WITH_TIMEOUT(Polecenia(*hub).contains(START_SZUKANIA), 10000);
    } else if (s == TStrona::DIAGNOZA) {
        w->Pokaz(TStrona::USB);
        w->Kontekst().Otworz(s);
    } else if (s == TStrona::EKRANCZUJNIKI || s == TStrona::USTAWCZAS || s == TStrona::USTAWSIECLOUD) {
        w->Kontekst().Otworz(s);
    } else {
        w->Pokaz(s);
    }
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), strona, 10000);
    CzekajNaLacze();
    QTest::keyClick(w.get(), Qt::Key_Tab);
    QSignalSpy koniec(w.get(), &QDialog::finished);
    const size_t przed = hub->requests().size();

    Klawisz(Qt::Key_Escape);
    QCOMPARE(w->Kontekst().ZleceniaWToku(), 0);
    QCOMPARE(hub->requests().size(), przed);
    QCOMPARE(w->AktualnaStrona(), poEsc);
    QTest::qWait(300);
    CzekajNaLacze();
    for (const QString& polecenie : Polecenia(*hub, przed)) {
        QVERIFY2(!Zapisy.contains(polecenie), qPrintable(polecenie));
    }
    QCOMPARE(koniec.count(), 0);
    QVERIFY(w->isVisible());
}

// The connection page's status line, as a screen reader reads it, follows the search: the reader's name of
// the line is the text shown, through "no hub", "connected" and a new search.
void TestDostepnosc::statusDlaCzytnika() {
    w->Pokaz(TStrona::PLUS_PODLACZENIA);
    auto* status = Kontrolka<QLabel>(w, "LabelStatusUSB");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(status);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("brak połączenia!"));
    Kliknij(Kontrolka(w, QStringLiteral("Label11")));
    QTRY_VERIFY_WITH_TIMEOUT(
        a->text(QAccessible::Name).startsWith(QStringLiteral("połączono z urządzeniem: ")), 10000);
    QCOMPARE(a->text(QAccessible::Name), status->text());
    Klawisz(Qt::Key_Escape);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("PLUS_PODLACZENIA"));
    Kliknij(Kontrolka(w, QStringLiteral("Label11")));
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Szukam…"));
    CzekajNaLacze();
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestDostepnosc test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dostepnosc.moc"
