/*
 * Drives the whole TFWizardNew window offscreen and checks several things: its page stack, the
 * texts and controls of every page, fonts and colours, dragging by the title strip, where each
 * link leads, tile selection, the hub header line and how the window may and may not be closed.
 * The window is built on a TFkomunikacja whose timing fields are set small, and no hub answers in
 * these tests, so the checks are of what the window shows meanwhile. The read-only slots teksty,
 * kontrolki and wyglad reuse one window across all their rows; every other slot gets a fresh
 * window from init and loses it in cleanup. Pages are reached through Pokaz with StronaONazwie,
 * and controls through their object names.
 */
#include "etykieta_link.h"
#include "kafel.h"
#include "komunikacja.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "obraz_svg.h"
#include "okno_kreatora.h"
#include "pomocnicze.h"
#include "strona_czas.h"
#include "strona_czujniki.h"
#include "strona_o_nazwie.h"
#include "strona_wyboru_polaczenia.h"
#include "szukanie_rejestratora.h"
#include "wyglad.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Every page of the wizard by name.
QStringList WszystkieStrony() {
    // Page names come from the TStrona values 0 to LICZBA_STRON - 1, so the list follows the
    // enum's count and order.
    QStringList nazwy;
    for (int i = 0; i < LICZBA_STRON; ++i) {
        nazwy << NazwaStrony(static_cast<TStrona>(i));
    }
    return nazwy;
}

// Every text a page shows: labels, links, buttons, check boxes and the titles of its grids' shown columns.
QStringList TekstyStrony(QWidget* strona) {
    QStringList teksty;
    for (auto* l : strona->findChildren<QLabel*>()) {
        teksty << l->text();
    }
    // QAbstractButton covers push buttons, radio buttons and check boxes alike, so all their
    // captions join the list.
    for (auto* b : strona->findChildren<QAbstractButton*>()) {
        teksty << b->text();
    }
    // Only the horizontal header titles of columns that are not hidden are collected, so a hidden
    // column's title can never satisfy a teksty row.
    for (auto* siatka : strona->findChildren<QTableView*>()) {
        for (int k = 0; k < siatka->model()->columnCount(); ++k) {
            if (!siatka->isColumnHidden(k)) {
                teksty << siatka->model()->headerData(k, Qt::Horizontal).toString();
            }
        }
    }
    return teksty;
}

bool JestPytanieLubKomunikat() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The wizard is itself a dialog (the tests spy on its QDialog::finished), so it is
        // excluded; any other visible top-level dialog counts as a question or a message box.
        if (w->isVisible() && !qobject_cast<TFWizardNew*>(w) && qobject_cast<QDialog*>(w)) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestNawigacja : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void okno();
    void kazdaStronaRazWStosie();
    void teksty_data();
    void teksty();
    void kontrolki_data();
    void kontrolki();
    void wyglad_data();
    void wyglad();
    void przeciaganieZaPasekTytulu();
    void linki_data();
    void linki();
    void dalejNaStronieSzukania_data();
    void dalejNaStronieSzukania();
    void dalejZWyboruPolaczenia_data();
    void dalejZWyboruPolaczenia();
    void kafle_data();
    void kafle();
    void dalejZWyboruFunkcjiBezKlikniecia();
    void dalejZWyboruFunkcjiDataICzas();
    void naglowek_data();
    void naglowek();
    void zamkniecie_data();
    void zamkniecie();
    void escNieZamyka_data();
    void escNieZamyka();

  private:
    // The communication object the window is built on; it must outlive w, which is why every reset
    // drops w first.
    std::unique_ptr<TFkomunikacja> kom;
    std::unique_ptr<TFWizardNew> w;
};

// Tests that only read the pages share one window; building a window for each of their rows is slow.
static bool TylkoCzyta() {
    // The slot names are matched as plain strings, so renaming teksty, kontrolki or wyglad
    // silently ends the sharing for that slot.
    const QByteArray f = QTest::currentTestFunction();
    return f == "teksty" || f == "kontrolki" || f == "wyglad";
}

void TestNawigacja::init() {
    // A read-only slot keeps the window if one exists. Its first row still builds one, because the
    // cleanup of the slot before it dropped the previous window.
    if (TylkoCzyta() && w) {
        return;
    }
    // The old window goes before kom is replaced, since the window is built from *kom and must not
    // outlive it.
    w.reset();
    kom = std::make_unique<TFkomunikacja>();
    // Both fields are set before the window is constructed from kom.
    kom->timeoutStand = 50;
    kom->PauzaBleduMs = 5;
    w = std::make_unique<TFWizardNew>(*kom);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestNawigacja::cleanup() {
    if (TylkoCzyta()) {
        return;
    }
    // Reverse of construction: the window first, then the communication object it refers to.
    w.reset();
    kom.reset();
}

void TestNawigacja::okno() {
    // Fixed at 886 by 615; a minimum equal to the maximum leaves nothing to resize.
    QCOMPARE(w->size(), QSize(886, 615));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(w->windowTitle(), QStringLiteral("Veltra Config Tool v1.0"));
    // The window sits centred on the available geometry of its own screen.
    QCOMPARE(w->geometry().center(), w->screen()->availableGeometry().center());
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("START_PLUS"));
    // Every showing of the window starts on START_PLUS.
    w->Pokaz(TStrona::EKRANKONCOWY);
    w->hide();
    w->show();
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("START_PLUS"));
}

// The stack holds every page once and nothing else: a page left out could not be shown, a second copy of one
// would be shown with stale fields. Where in the stack a page sits does not matter, since it is shown by what
// it is (and the window opens on the start page whatever comes first, as okno tells).
void TestNawigacja::kazdaStronaRazWStosie() {
    // Object names of the stacked pages are compared with the enum's names as sorted lists, so a
    // missing page or a duplicate makes the two lists differ.
    auto* strony = w->findChild<QStackedWidget*>("Strony");
    QStringList nazwy;
    for (int i = 0; i < strony->count(); ++i) {
        nazwy << strony->widget(i)->objectName();
    }
    QStringList wszystkie = WszystkieStrony();
    nazwy.sort();
    wszystkie.sort();
    QCOMPARE(nazwy, wszystkie);
    // Each page shown by its enum value must become the current widget of the stack, with the same
    // object name, and be visible.
    for (const QString& nazwa : WszystkieStrony()) {
        w->Pokaz(StronaONazwie(nazwa));
        QCOMPARE(w->AktualnaStrona(), nazwa);
        QCOMPARE(strony->currentWidget()->objectName(), nazwa);
        QVERIFY(strony->currentWidget()->isVisible());
    }
}

void TestNawigacja::teksty_data() {
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("tekst");
    // Texts are compared whole, spaces included: several entries end in a space, and the control
    // must carry that space too.
    const QList<QPair<QString, QStringList>> teksty = {
        {"START_PLUS",
         {"Witamy w konfiguratorze Veltra Config Tool", "Przeprowadzimy Cię przez proces konfiguracji ",
          "rejestratora VELTRA", "Zamknij", "Dalej >"}},
        {"PLUS_PODLACZENIA",
         {"Wybierz sposób podłączenia rejestratora VELTRA z komputerem", "Kabel USB", "Kabel LAN",
          "Sieć WIFI", "Zamknij", "Dalej >"}},
        {"USB",
         {"Podłącz zasilacz sieciowy 12V DC aby zasilić rejestrator",
          "Przewodem USB połącz rejestrator z komputerem PC", "Status:", "brak połączenia!", "< Wstecz",
          "Dalej >"}},
        {"LAN",
         {"Podłącz zasilacz sieciowy 12V DC aby zasilić rejestrator",
          "Przewodem LAN połącz rejestrator do sieci ethernet", "Status:", "brak połączenia!", "< Wstecz",
          "Dalej >"}},
        {"WIFI", {"Status:", "< Wstecz", "Dalej >"}},
        // Reached with nothing written, the page does not claim the configuration was sent.
        {"EKRANKONCOWY", {"Do rejestratora nie wysłano żadnych zmian.", "< Wstecz", "Koniec "}},
        {"USTAWSIECLOUD",
         {"Rejestrator:", "Ustaw parametry radia i sieci Ethernet", "Uzyskaj adres IP automatycznie",
          "Użyj następującego adresu IP",
          "Adres IP:", "Maska podsieci:", "Brama domyślna:", "Radio PAN ID:", "Sprawdź połączenie sieciowe",
          "* UWAGA! Powyższe dane należy uzyskać od administratora sieci lokalnej", "< Wstecz", "Dalej >"}},
        {"WYBORCENTRALILAN",
         {"Znaleziono więcej rejestratorów",
          "Proszę wybrać z listy rejestrator , który ma zostać skonfigurowany", "Numer rejestratora",
          "Typ rejestratora", "Soft", "IP", "< Wstecz", "Dalej >"}},
        {"WYBORFUNKCJI",
         {"Rejestrator:", "Wybierz opcje do konfiguracji", "Czujniki", "Data i czas", "Sieć i radio",
          "< Wstecz", "Dalej >"}},
        {"EKRANCZUJNIKI",
         {"Rejestrator:", "Usuń wybrany czujnik", "Dodaj czujniki", "Odśwież",
          "Proszę czekać . Trwa komunikacja z rejestratorem....", "Nr czujnika", "Nazwa", "Rodzaj",
          "Wartości", "Czas odczytu", "Sygnał", "Bateria", "Uwagi", "Czujniki (0)", "< Wstecz", "Dalej >"}},
        {"WLACZCZUJNIKI",
         {"Rejestrator:", "Włącz czujniki systemu VELTRA ",
          "Energicznym ruchem wyciągnij foliowy pasek zabezpieczający aby zasilić czujnik. Na czujniku "
          "pojawi się "
          "napis OFF. Operację powtórz dla każdego czujnika z osobna.",
          "Dodaj czujniki WST(H)", "Dodaj czujniki WS", "< Wstecz", "Dalej >"}},
        {"DODAJCZUJNIKI",
         {"Rejestrator:", "Dodaj czujniki do rejestratora VELTRA", "Lista wyszukanych czujników",
          "Aby dodać czujnik naciśnij przycisk dodawania kilka razy, do momentu, aż na wyświetlaczu czujnika "
          "pojawi "
          "się antena i poziom sygnału. Operacje powtórz dla każdego czujnika. Dodane czujniki pojawią się "
          "na liście "
          "wyszukanych czujników. ",
          "< Wstecz", "Dalej >"}},
        {"USTAWCZAS",
         {"Rejestrator:", "Czas komputera:", "Czas rejestratora:", "---",
          "Ustaw czas w rejestratorze zgodny z komputerem", "Proszę czekać trwa komunikacja ....", "< Wstecz",
          "Dalej >"}},
        {"WYBORCENTRALIUSB",
         {"Znaleziono więcej rejestratorów",
          "Proszę wybrać z listy rejestrator , który ma zostać skonfigurowany", "Numer rejestratora",
          "Typ rejestratora", "Soft", "< Wstecz", "Dalej >"}},
    };
    for (const auto& [strona, lista] : teksty) {
        for (const QString& tekst : lista) {
            // One row per text, named "page: text", so a failure points at the single missing
            // string.
            QTest::addRow("%s: %s", qPrintable(strona), qPrintable(tekst)) << strona << tekst;
        }
    }
}

void TestNawigacja::teksty() {
    QFETCH(QString, strona);
    QFETCH(QString, tekst);
    auto* s = w->findChild<QStackedWidget*>("Strony")->findChild<QWidget*>(strona);
    QVERIFY(s);
    // On failure every text of the page is printed, joined with " | ", to show what the page holds
    // instead.
    QVERIFY2(TekstyStrony(s).contains(tekst), qPrintable(TekstyStrony(s).join(" | ")));
}

void TestNawigacja::kontrolki_data() {
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QString>("klasa");
    QTest::addColumn<bool>("ukryta");
    const QList<std::tuple<QString, QString, QString, bool>> lista = {
        {"USB", "LabelStatusUSB", "QLabel", false},
        {"USB", "btnDalejUSB", "TEtykietaLink", false},
        {"USB", "ProgressBar2", "QProgressBar", false},
        {"USB", "ComboBoxCom", "QComboBox", true},
        {"LAN", "LabelStatusLAN", "QLabel", false},
        {"LAN", "btnDalejLAN", "TEtykietaLink", false},
        {"LAN", "ProgressBar1", "QProgressBar", false},
        {"PLUS_PODLACZENIA", "Image3", "TKafel", false},
        {"PLUS_PODLACZENIA", "Image4", "TKafel", false},
        {"PLUS_PODLACZENIA", "ImageWifi", "TKafel", true},
        {"WYBORCENTRALILAN", "JvDBGrid1", "QTableView", false},
        {"WYBORCENTRALIUSB", "JvDBGrid3", "QTableView", false},
        {"EKRANCZUJNIKI", "JvDBGrid2", "QTableView", false},
        {"EKRANCZUJNIKI", "Labeltrwaodczyt", "QLabel", true},
        {"EKRANCZUJNIKI", "SpeedButton1", "QPushButton", false},
        {"EKRANCZUJNIKI", "SpeedButton2", "QPushButton", false},
        {"EKRANCZUJNIKI", "SpeedButton3", "QPushButton", false},
        {"WLACZCZUJNIKI", "CheckBoxCzujnikiWS", "QCheckBox", false},
        {"DODAJCZUJNIKI", "memoCzujniki", "QPlainTextEdit", false},
        {"DODAJCZUJNIKI", "LabelDalejSzukaj", "TEtykietaLink", false},
        {"USTAWCZAS", "LabelCzasKomputera", "QLabel", false},
        {"USTAWCZAS", "LabelCzasRejestratora", "QLabel", false},
        {"USTAWCZAS", "SpeedButton4", "QPushButton", false},
        {"USTAWCZAS", "LabelCzekajCzas", "QLabel", true},
        {"USTAWSIECLOUD", "RadioButton1", "QRadioButton", false},
        {"USTAWSIECLOUD", "RadioButton2", "QRadioButton", false},
        {"USTAWSIECLOUD", "Label158", "TEtykietaLink", false},
        {"USTAWSIECLOUD", "Label159", "TEtykietaLink", false},
        {"USTAWSIECLOUD", "GroupBox2", "QGroupBox", false},
        {"USTAWSIECLOUD", "SpeedButton5", "QPushButton", false},
        {"USTAWSIECLOUD", "Label165", "TEtykietaLink", false},
        {"USTAWSIECLOUD", "Label166", "QLabel", false},
    };
    for (const auto& [strona, nazwa, klasa, ukryta] : lista) {
        QTest::addRow("%s", qPrintable(nazwa)) << strona << nazwa << klasa << ukryta;
    }
}

void TestNawigacja::kontrolki() {
    QFETCH(QString, strona);
    QFETCH(QString, nazwa);
    QFETCH(QString, klasa);
    QFETCH(bool, ukryta);
    auto* s = w->findChild<QStackedWidget*>("Strony")->findChild<QWidget*>(strona);
    // The page is shown first, because isVisible is false for every child of a page that is not on
    // top; otherwise the ukryta column could not be told apart.
    w->Pokaz(StronaONazwie(strona));
    auto* k = s->findChild<QWidget*>(nazwa);
    QVERIFY(k);
    // inherits accepts subclasses, so a control whose class derives from the listed one passes
    // too.
    QVERIFY(k->inherits(qPrintable(klasa)));
    QCOMPARE(k->isVisible(), !ukryta);
}

void TestNawigacja::wyglad_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<int>("piksele");
    QTest::addColumn<QColor>("kolor");
    QTest::addColumn<int>("waga");
    QTest::newRow("tytul") << "LabelTytul" << 19 << QColor(255, 255, 255) << int(QFont::Bold);
    QTest::newRow("tekst") << "Label1" << 24 << QColor(81, 96, 130) << int(QFont::Light);
    QTest::newRow("naglowek strony") << "Label9" << 24 << QColor(81, 96, 130) << int(QFont::Light);
    QTest::newRow("podpis kafla") << "LabelImage3" << 13 << QColor(81, 96, 130) << int(QFont::Normal);
    // The two link rows take Wyglad::KolorLinku, not a fixed colour, so they follow whatever that
    // constant holds.
    QTest::newRow("link") << "Label5" << 19 << Wyglad::KolorLinku << int(QFont::Normal);
    QTest::newRow("link zamknij") << "Label10" << 19 << Wyglad::KolorLinku << int(QFont::Normal);
}

void TestNawigacja::wyglad() {
    QFETCH(QString, nazwa);
    QFETCH(int, piksele);
    QFETCH(QColor, kolor);
    QFETCH(int, waga);
    auto* l = w->findChild<QLabel*>(nazwa);
    QVERIFY(l);
    // pixelSize is checked, and QFont reports -1 for a font sized in points, so such a font fails
    // here.
    QCOMPARE(l->font().pixelSize(), piksele);
    // The weight is read through QFontInfo, the font actually matched, not the one requested.
    QCOMPARE(QFontInfo(l->font()).weight(), waga);
    QCOMPARE(l->palette().color(QPalette::WindowText), kolor);
    // The whole text fits in the label: nothing is clipped.
    QVERIFY(l->width() >= QFontMetrics(l->font()).horizontalAdvance(l->text().trimmed()));
    // The empty part of a page shows the window colour.
    w->Pokaz(TStrona::START_PLUS);
    // The pixel is sampled from a grab of the whole window after it switches to START_PLUS,
    // whichever page the shared window showed before.
    QCOMPARE(w->grab().toImage().pixelColor(600, 470), QColor(237, 242, 245));
}

void TestNawigacja::przeciaganieZaPasekTytulu() {
    const QPoint przed = w->pos();
    // A press at (300, 20) in the title strip and a move to (330, 60) must shift the window by the
    // difference, (30, 40).
    QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(300, 20));
    // The move event carries the left button as held and a global position mapped from the
    // window's coordinates.
    QMouseEvent ruch(QEvent::MouseMove, QPointF(330, 60), w->mapToGlobal(QPointF(330, 60)), Qt::LeftButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(w.get(), &ruch);
    QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(330, 60));
    QCOMPARE(w->pos(), przed + QPoint(30, 40));

    // A press below the title strip does not move the window.
    const QPoint potem = w->pos();
    QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(300, 300));
    QMouseEvent ruch2(QEvent::MouseMove, QPointF(350, 350), w->mapToGlobal(QPointF(350, 350)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(w.get(), &ruch2);
    QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(350, 350));
    QCOMPARE(w->pos(), potem);
}

void TestNawigacja::linki_data() {
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("cel");
    QTest::addColumn<bool>("wyjdz");
    // The clock display stops when its own page is left, by whichever link.
    QTest::addColumn<bool>("zegarStoi");
    // The wyjdz column expects the search's exit flag to be set only by the Wstecz links of USB,
    // LAN and the two hub choice pages.
    QTest::newRow("START_PLUS Dalej") << "START_PLUS"
                                      << "Label5"
                                      << "PLUS_PODLACZENIA" << false << false;
    QTest::newRow("PLUS_PODLACZENIA Dalej bez kafla") << "PLUS_PODLACZENIA"
                                                      << "Label11"
                                                      << "USB" << false << false;
    QTest::newRow("USB Wstecz") << "USB"
                                << "LabelWsteczUSB"
                                << "PLUS_PODLACZENIA" << true << false;
    QTest::newRow("LAN Wstecz") << "LAN"
                                << "LabelWsteczLAN"
                                << "PLUS_PODLACZENIA" << true << false;
    // With tag 0, "Dalej >" on a search page leaves the page as it is.
    QTest::newRow("USB Dalej przy tagu 0") << "USB"
                                           << "btnDalejUSB"
                                           << "USB" << false << false;
    QTest::newRow("LAN Dalej przy tagu 0") << "LAN"
                                           << "btnDalejLAN"
                                           << "LAN" << false << false;
    QTest::newRow("wybor LAN Wstecz") << "WYBORCENTRALILAN"
                                      << "Label139"
                                      << "PLUS_PODLACZENIA" << true << false;
    QTest::newRow("wybor USB Wstecz") << "WYBORCENTRALIUSB"
                                      << "Label53"
                                      << "PLUS_PODLACZENIA" << true << false;
    QTest::newRow("WYBORFUNKCJI Wstecz") << "WYBORFUNKCJI"
                                         << "lbWsteczFunkcje"
                                         << "PLUS_PODLACZENIA" << false << false;
    QTest::newRow("EKRANCZUJNIKI Dalej") << "EKRANCZUJNIKI"
                                         << "Label35"
                                         << "EKRANKONCOWY" << false << false;
    QTest::newRow("EKRANCZUJNIKI Wstecz") << "EKRANCZUJNIKI"
                                          << "LabelwsteczCzujniki"
                                          << "WYBORFUNKCJI" << false << false;
    QTest::newRow("WLACZCZUJNIKI Wstecz") << "WLACZCZUJNIKI"
                                          << "Label30"
                                          << "WYBORFUNKCJI" << false << false;
    QTest::newRow("USTAWCZAS Dalej") << "USTAWCZAS"
                                     << "LabelDalejCzas"
                                     << "EKRANKONCOWY" << false << true;
    QTest::newRow("USTAWCZAS Wstecz") << "USTAWCZAS"
                                      << "LabelwsteczCzas"
                                      << "WYBORFUNKCJI" << false << true;
    QTest::newRow("USTAWSIECLOUD Wstecz") << "USTAWSIECLOUD"
                                          << "Label18"
                                          << "WYBORFUNKCJI" << false << false;
    QTest::newRow("EKRANKONCOWY Wstecz") << "EKRANKONCOWY"
                                         << "Label106"
                                         << "WYBORFUNKCJI" << false << false;
}

void TestNawigacja::linki() {
    QFETCH(QString, strona);
    QFETCH(QString, link);
    QFETCH(QString, cel);
    QFETCH(bool, wyjdz);
    QFETCH(bool, zegarStoi);
    w->Pokaz(StronaONazwie(strona));
    // The flag is cleared and the clock timer started beforehand, so the click alone decides both
    // values checked afterwards.
    w->Kontekst().Szukanie().wyjdzzWyszukiwania = false;
    Kontrolka<QTimer>(w, "TimerCzasRej")->start();
    // The link is looked up only on the current page, so a link of the same name elsewhere cannot
    // be clicked by mistake.
    auto* l = w->findChild<QStackedWidget*>("Strony")->currentWidget()->findChild<TEtykietaLink*>(link);
    QVERIFY(l);
    QVERIFY(l->isVisible());
    Kliknij(l);
    QCOMPARE(w->AktualnaStrona(), cel);
    QCOMPARE(w->Kontekst().Szukanie().wyjdzzWyszukiwania, wyjdz);
    QCOMPARE(Kontrolka<QTimer>(w, "TimerCzasRej")->isActive(), !zegarStoi);
    QVERIFY(w->isVisible());
}

void TestNawigacja::dalejNaStronieSzukania_data() {
    QTest::addColumn<QString>("strona");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("cel");
    QTest::addColumn<QString>("fokus");
    // USB and LAN share one mapping of the tag. 0 stays on the page, 1 goes to the hub's
    // functions, 2 goes to the LAN hub list with JvDBGrid1 focused, and 3 goes to the USB list
    // with JvDBGrid3 focused.
    for (const QString strona : {"USB", "LAN"}) {
        QTest::addRow("%s tag 0", qPrintable(strona)) << strona << 0 << strona << QString();
        QTest::addRow("%s tag 1", qPrintable(strona)) << strona << 1 << "WYBORFUNKCJI" << QString();
        QTest::addRow("%s tag 2", qPrintable(strona)) << strona << 2 << "WYBORCENTRALILAN"
                                                      << "JvDBGrid1";
        QTest::addRow("%s tag 3", qPrintable(strona)) << strona << 3 << "WYBORCENTRALIUSB"
                                                      << "JvDBGrid3";
    }
}

void TestNawigacja::dalejNaStronieSzukania() {
    QFETCH(QString, strona);
    QFETCH(int, tag);
    QFETCH(QString, cel);
    QFETCH(QString, fokus);
    w->Pokaz(StronaONazwie(strona));
    // "Dalej >" on one find chooses the hub the search found, so the search holds it, as a USB find leaves
    // it: serial, name, firmware, type, -, port.
    auto* znalezione = w->Kontekst().Szukanie().Znalezione();
    // The found list is emptied first, so the one row appended is the only find.
    znalezione->removeRows(0, znalezione->rowCount());
    znalezione->appendRow({new QStandardItem(QStringLiteral("777")), new QStandardItem(), new QStandardItem(),
                           new QStandardItem(), new QStandardItem(), new QStandardItem(QStringLiteral("0"))});
    TEtykietaLink* dalej = strona == QLatin1String("USB") ? Kontrolka<TEtykietaLink>(w, "btnDalejUSB")
                                                          : Kontrolka<TEtykietaLink>(w, "btnDalejLAN");
    // As a search leaves it: a find enables "Dalej >" and says where it leads; none leaves it grey.
    dalej->setTag(tag);
    dalej->setEnabled(tag != 0);
    Kliknij(dalej);
    QCOMPARE(w->AktualnaStrona(), cel);
    if (tag == 1) {
        // The type and firmware cells are empty, so the header has two spaces after "Typ:" and
        // ends in "Soft: " with its space.
        QCOMPARE(Kontrolka<QLabel>(w, "LabelRejFunkcje")->text(),
                 QStringLiteral("Rejestrator: 777 Typ:  Soft: "));
    }
    if (!fokus.isEmpty()) {
        QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), fokus);
    }
}

void TestNawigacja::dalejZWyboruPolaczenia_data() {
    QTest::addColumn<QString>("kafel");
    QTest::addColumn<QString>("cel");
    QTest::newRow("bez klikniecia") << QString() << "USB";
    QTest::newRow("Kabel USB") << "Image3"
                               << "USB";
    QTest::newRow("Kabel LAN") << "Image4"
                               << "LAN";
    QTest::newRow("LAN i z powrotem USB") << "Image4,Image3"
                                          << "USB";
}

void TestNawigacja::dalejZWyboruPolaczenia() {
    QFETCH(QString, kafel);
    QFETCH(QString, cel);
    w->Pokaz(TStrona::PLUS_PODLACZENIA);
    // Tiles are clicked in the listed order: "Image4,Image3" ends on USB, and an empty entry
    // clicks nothing, leaving the default USB.
    for (const QString& nazwa : kafel.split(',', Qt::SkipEmptyParts)) {
        Kliknij(w->findChild<TKafel*>(nazwa));
    }
    // A scan page found a hub earlier: entering it again starts a new search, with no hub yet.
    for (TEtykietaLink* d :
         {Kontrolka<TEtykietaLink>(w, "btnDalejUSB"), Kontrolka<TEtykietaLink>(w, "btnDalejLAN")}) {
        d->setTag(1);
        d->setEnabled(true);
    }
    // These lines set the state an earlier successful search would leave on both scan pages.
    Kontrolka<QLabel>(w, "LabelStatusUSB")->setText("połączono z urządzeniem");
    Kontrolka<QLabel>(w, "LabelStatusLAN")->setText("połączono z urządzeniem");
    w->Kontekst().Szukanie().wyjdzzWyszukiwania = true;
    Kontrolka<QProgressBar>(w, "ProgressBar1")->hide();
    Kontrolka<QProgressBar>(w, "ProgressBar2")->hide();

    Kliknij(Kontrolka<TEtykietaLink>(w, "Label11"));
    QCOMPARE(w->AktualnaStrona(), cel);
    // Entering a scan page through Label11 clears the exit flag again.
    QVERIFY(!w->Kontekst().Szukanie().wyjdzzWyszukiwania);
    const bool usb = cel == QLatin1String("USB");
    QLabel* status = usb ? Kontrolka<QLabel>(w, "LabelStatusUSB") : Kontrolka<QLabel>(w, "LabelStatusLAN");
    TEtykietaLink* dalej =
        usb ? Kontrolka<TEtykietaLink>(w, "btnDalejUSB") : Kontrolka<TEtykietaLink>(w, "btnDalejLAN");
    // The new search has not ended a pass yet: it searches, and says nothing about a hub.
    QCOMPARE(status->text(), QStringLiteral("Szukam…"));
    QCOMPARE(status->palette().color(QPalette::WindowText), Wyglad::KolorTekstu);
    QCOMPARE(dalej->tag(), 0);
    // The disabled link's colour is read through Kolor, not through its palette.
    QCOMPARE(dalej->Kolor(), QColor(176, 184, 203));
    QVERIFY(!dalej->isEnabled());
    // ProgressBar2 belongs to the USB page and ProgressBar1 to the LAN page.
    QVERIFY((usb ? Kontrolka<QProgressBar>(w, "ProgressBar2") : Kontrolka<QProgressBar>(w, "ProgressBar1"))
                ->isVisible());

    // Back to the connection choice: the tile chosen before is still the selected one.
    Kliknij(usb ? Kontrolka<TEtykietaLink>(w, "LabelWsteczUSB")
                : Kontrolka<TEtykietaLink>(w, "LabelWsteczLAN"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("PLUS_PODLACZENIA"));
    QCOMPARE(Kontrolka<TKafel>(w, "Image3")->tag(), usb ? 1 : 0);
    QCOMPARE(Kontrolka<TKafel>(w, "Image4")->tag(), usb ? 0 : 1);
}

void TestNawigacja::kafle_data() {
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QStringList>("grupa");
    QTest::addColumn<int>("inny");
    QTest::addColumn<QString>("znacznik");
    // inny is the index of the tile clicked later in the group: 1 for the connection tiles, 2 for
    // the function tiles.
    QTest::newRow("polaczenie") << "PLUS_PODLACZENIA" << QStringList{"Image3", "Image4", "ImageWifi"} << 1
                                << "ImageWybranePolaczenie";
    QTest::newRow("funkcja") << "WYBORFUNKCJI" << QStringList{"Imageczujniki", "Imageczas", "Imagesiec"} << 2
                             << "ImageWybranaFunkcja";
}

void TestNawigacja::kafle() {
    QFETCH(QString, strona);
    QFETCH(QStringList, grupa);
    QFETCH(int, inny);
    QFETCH(QString, znacznik);
    w->Pokaz(StronaONazwie(strona));
    QList<TKafel*> k;
    for (const QString& nazwa : grupa) {
        k << w->findChild<TKafel*>(nazwa);
        QVERIFY(k.last());
    }
    auto* z = w->findChild<TObrazSvg*>(znacznik);
    QVERIFY(z);
    const QColor niebieski(190, 229, 255);
    const QColor bialy(255, 255, 255);
    // The index left over: inny 1 gives 2, inny 2 gives 1.
    const int trzeci = 3 - inny;

    // The first tile of each group starts selected, with the blue panel and the marker as its
    // child.
    QCOMPARE(k[0]->tag(), 1);
    QCOMPARE(k[0]->KolorPanelu(), niebieski);
    QCOMPARE(k[inny]->tag(), 0);
    QCOMPARE(k[inny]->KolorPanelu(), bialy);
    QCOMPARE(z->parentWidget(), k[0]);

    // Clicking the selected tile changes nothing, not even the colour of a tile being pointed at.
    Najedz(k[inny]);
    QCOMPARE(k[inny]->KolorPanelu(), niebieski);
    Kliknij(k[0]);
    QCOMPARE(k[0]->tag(), 1);
    QCOMPARE(k[0]->KolorPanelu(), niebieski);
    QCOMPARE(k[inny]->KolorPanelu(), niebieski);
    QCOMPARE(k[inny]->tag(), 0);
    QCOMPARE(z->parentWidget(), k[0]);
    Opusc(k[inny]);
    QCOMPARE(k[inny]->KolorPanelu(), bialy);

    // Clicking another tile moves the selection, the colour and the marker.
    Kliknij(k[inny]);
    QCOMPARE(k[inny]->tag(), 1);
    QCOMPARE(k[inny]->KolorPanelu(), niebieski);
    QCOMPARE(k[0]->tag(), 0);
    QCOMPARE(k[0]->KolorPanelu(), bialy);
    QCOMPARE(k[trzeci]->tag(), 0);
    QCOMPARE(k[trzeci]->KolorPanelu(), bialy);
    QCOMPARE(z->parentWidget(), k[inny]);
    QVERIFY(z->isVisible());

    // The selected tile keeps its colour when the pointer leaves it; the former one reacts to hover again.
    Najedz(k[inny]);
    Opusc(k[inny]);
    QCOMPARE(k[inny]->KolorPanelu(), niebieski);
    Najedz(k[0]);
    QCOMPARE(k[0]->KolorPanelu(), niebieski);
    Opusc(k[0]);
    QCOMPARE(k[0]->KolorPanelu(), bialy);
}

void TestNawigacja::dalejZWyboruFunkcjiBezKlikniecia() {
    // No tile is clicked, so the initially selected Imageczujniki sends "Dalej >" to the sensor
    // page.
    w->Pokaz(TStrona::WYBORFUNKCJI);
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
    QVERIFY(Kontrolka<QLabel>(w, "Labeltrwaodczyt")->isVisible());
    QVERIFY(w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
    // An unset override cursor is read as the arrow, so only a set WaitCursor passes.
    QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
             Qt::WaitCursor);
    // No hub answers here; going back ends the waiting.
    Kliknij(Kontrolka<TEtykietaLink>(w, "LabelwsteczCzujniki"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QVERIFY(!Kontrolka<QLabel>(w, "Labeltrwaodczyt")->isVisible());
    QVERIFY(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
    QVERIFY(!QApplication::overrideCursor());
}

void TestNawigacja::dalejZWyboruFunkcjiDataICzas() {
    w->Pokaz(TStrona::WYBORFUNKCJI);
    Kliknij(Kontrolka<TKafel>(w, "Imageczas"));
    // A non-zero FczasCentr is planted first, so the check after the click shows that entering the
    // page resets it to 0.
    w->Strona<TStronaCzasu>(TStrona::USTAWCZAS)->FczasCentr = 45000.5;
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWCZAS"));
    QCOMPARE(w->Strona<TStronaCzasu>(TStrona::USTAWCZAS)->FczasCentr, 0.0);
    QVERIFY(Kontrolka<QTimer>(w, "TimerCzasRej")->isActive());
    QCOMPARE(Kontrolka<QTimer>(w, "TimerCzasRej")->interval(), 1000);
    QVERIFY(Kontrolka<QTimer>(w, "TimerCzytajCzasZCentralki")->isActive());
    QCOMPARE(Kontrolka<QTimer>(w, "TimerCzytajCzasZCentralki")->interval(), 300);
    // Right after entering, the context reports no job in flight.
    QCOMPARE(w->Kontekst().ZleceniaWToku(), 0);
}

void TestNawigacja::naglowek_data() {
    QTest::addColumn<int>("serial");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("soft");
    QTest::addColumn<QString>("oczekiwany");
    QTest::newRow("typowy") << 12345 << "KLD-02-HD"
                            << "258"
                            << "Rejestrator: 12345 Typ: KLD-02-HD Soft: 258";
    QTest::newRow("duzy numer") << 2000000001 << "VELTRA"
                                << "65535"
                                << "Rejestrator: 2000000001 Typ: VELTRA Soft: 65535";
    // 4000000000 does not fit an int: cast to int32_t it becomes -294967296 (4000000000 -
    // 4294967296). The header must still read 4000000000, so the number is printed as unsigned.
    QTest::newRow("numer ponad 2^31") << static_cast<int>(static_cast<int32_t>(4000000000u)) << "KLD-02-ECO"
                                      << "1"
                                      << "Rejestrator: 4000000000 Typ: KLD-02-ECO Soft: 1";
    // Empty type and firmware leave the labels with nothing after them.
    QTest::newRow("puste teksty") << 0 << ""
                                  << ""
                                  << "Rejestrator: 0 Typ:  Soft: ";
}

void TestNawigacja::naglowek() {
    QFETCH(int, serial);
    QFETCH(QString, typ);
    QFETCH(QString, soft);
    QFETCH(QString, oczekiwany);
    w->Hub().nr_seryjny = serial;
    w->Hub().typ = typ;
    w->Hub().soft = soft;
    // The header is set from Hub() through PokazFunkcjeHuba and is then looked for on each page's
    // texts.
    w->Kontekst().PokazFunkcjeHuba();
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    // The pairing page carries the same header line as every page of the hub.
    for (const QString strona :
         {"USTAWSIECLOUD", "WYBORFUNKCJI", "EKRANCZUJNIKI", "WLACZCZUJNIKI", "USTAWCZAS", "DODAJCZUJNIKI"}) {
        QVERIFY2(TekstyStrony(w->findChild<QStackedWidget*>("Strony")->findChild<QWidget*>(strona))
                     .contains(oczekiwany),
                 qPrintable(strona));
    }
    // The pages before a hub is chosen, and the end page, must not carry the header.
    for (const QString strona : {"START_PLUS", "PLUS_PODLACZENIA", "USB", "LAN", "EKRANKONCOWY"}) {
        QVERIFY(!TekstyStrony(w->findChild<QStackedWidget*>("Strony")->findChild<QWidget*>(strona))
                     .contains(oczekiwany));
    }
}

void TestNawigacja::zamkniecie_data() {
    QTest::addColumn<QString>("strona");
    QTest::addColumn<QString>("link");
    QTest::newRow("Zamknij na START_PLUS") << "START_PLUS"
                                           << "Label4";
    QTest::newRow("Zamknij na PLUS_PODLACZENIA") << "PLUS_PODLACZENIA"
                                                 << "Label10";
    QTest::newRow("Koniec na EKRANKONCOWY") << "EKRANKONCOWY"
                                            << "Label107";
    QTest::newRow("krzyzyk okna") << "WYBORFUNKCJI" << QString();
}

void TestNawigacja::zamkniecie() {
    QFETCH(QString, strona);
    QFETCH(QString, link);
    w->hide();
    // Before each row the window is shown again through QDialog::open.
    w->open();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->Pokaz(StronaONazwie(strona));
    QSignalSpy koniec(w.get(), &QDialog::finished);
    if (link.isEmpty()) {
        // An empty link means the window's own close, as its cross does.
        w->close();
    } else {
        Kliknij(w->findChild<QStackedWidget*>("Strony")->currentWidget()->findChild<TEtykietaLink*>(link));
    }
    // Each exit ends the dialog exactly once and leaves no other dialog, such as a question, on
    // screen.
    QCOMPARE(koniec.count(), 1);
    QVERIFY(!w->isVisible());
    QVERIFY(!JestPytanieLubKomunikat());
}

void TestNawigacja::escNieZamyka_data() {
    QTest::addColumn<QString>("strona");
    // One row per page, named after it.
    for (const QString& strona : WszystkieStrony()) {
        QTest::newRow(qPrintable(strona)) << strona;
    }
}

// Only the wizard's own exits end it; Esc, to whichever control has the focus, never does (where Esc goes
// back a page, test_dostepnosc tells).
void TestNawigacja::escNieZamyka() {
    QFETCH(QString, strona);
    w->hide();
    w->open();
    w->activateWindow();
    // The window must be active so that key events reach the control that holds its focus.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->Pokaz(StronaONazwie(strona));
    QWidget* fokus = QApplication::focusWidget();
    // Esc goes to the focused control if it lies in the wizard, else to the wizard; a second Esc
    // then goes to the wizard itself.
    QWidget* cel = fokus && fokus->window() == w.get() ? fokus : w.get();
    QSignalSpy koniec(w.get(), &QDialog::finished);
    QTest::keyClick(cel, Qt::Key_Escape);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(koniec.count(), 0);
    QVERIFY(w->isVisible());
}

int main(int argc, char* argv[]) {
    // The environment is set before QApplication is built: the offscreen platform needs no
    // display, and the two VELTRA_ variables are set and cleared before any wizard exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    qunsetenv("VELTRA_PORTS");
    QApplication aplikacja(argc, argv);
    TestNawigacja test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_nawigacja.moc"
