/*
 * The test drives the network page of the wizard against a simulated hub. init loads a known
 * 220-byte network record into the hub and opens the page, so the boxes start from that record's
 * values. The tests then type, paste or use the context menu in the four-box address, mask and
 * gateway rows and in the PAN ID box. They check what each row reads and which boxes are marked
 * red, and what the Label165 link writes to the hub. rozbiorAdresu calls the address parser and
 * the prefix-to-mask helper directly, without the page.
 */
#include "etykieta_link.h"
#include "kafel.h"
#include "kontrolka.h"
#include "pole_adresu.h"
#include "pole_liczby.h"
#include "stanowisko.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>

#include <array>

namespace {
using Rekord = std::array<uint8_t, 220>;

// The record's address 10.1.2.3, gateway 10.1.2.254, mask 255.255.0.0, PAN ID 5, fixed address.
Rekord RekordPoczatkowy() {
    Rekord r{};
    // Every byte gets a nonzero value from 1 + (i*37) % 255, for example i=1 gives 38 and i=7
    // gives 5. Comparing whole records therefore shows a change to any byte, not only to the bytes
    // set below.
    for (size_t i = 0; i < r.size(); ++i) {
        r[i] = static_cast<uint8_t>(1 + (i * 37) % 255);
    }
    // Record order is address (bytes 0–3), then gateway (4–7), then mask (8–11). On the page the
    // rows are address, mask, gateway, so dalejZeZlymPolem's offsets follow this order, not the
    // screen's.
    const uint8_t adres[12] = {10, 1, 2, 3, 10, 1, 2, 254, 255, 255, 0, 0};
    std::copy(std::begin(adres), std::end(adres), r.begin());
    r[83] = 0;
    // Byte 154 is the one dalejZeZlymPolem expects the PAN ID box to write.
    r[154] = 5;
    return r;
}

// Names of each row's boxes from left to right; Wiersz reads them in this order.
const char* const PolaIp[] = {"IntEdit3", "IntEdit5", "IntEdit18", "IntEdit19"};
const char* const PolaMaski[] = {"IntEdit20", "IntEdit21", "IntEdit22", "IntEdit23"};
const char* const PolaBramy[] = {"IntEdit24", "IntEdit25", "IntEdit26", "IntEdit27"};
} // namespace

// Addresses typed and pasted into the real network page as installers do, and what "Dalej >" does with a
// box that holds no right value.
class TestWpisywanieAdresu : public QObject {
    Q_OBJECT

  private slots:
    // Each test starts here: open the tile and its next link, then wait until the page is shown
    // and no job is pending. Only then do the boxes hold the record's values.
    void init() {
        s.Uruchom();
        s.hub->setNetRecord(RekordPoczatkowy());
        Kliknij(Kontrolka<TKafel>(s.w, "Imagesiec"));
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "lbDalejFunkcje"));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    }
    void cleanup() { s.Zatrzymaj(); }

    void wpisyIWklejenia_data();
    void wpisyIWklejenia();
    void wklejenieZMenu();
    void dalejZeZlymPolem_data();
    void dalejZeZlymPolem();
    void odczytanyPanSpozaZakresu();
    void rozbiorAdresu_data();
    void rozbiorAdresu();

  private:
    QString Wiersz(const char* const (&nazwy)[4]) {
        QStringList t;
        for (const char* n : nazwy) {
            t << Kontrolka<TIntEdit>(s.w, n)->text();
        }
        return t.join(QLatin1Char('.'));
    }
    // Returns the names of all boxes whose Blad() is non-empty, sorted so the comparison does not
    // depend on findChildren order. A box that keeps an error without showing it is reported with
    // a suffix, so its name appears in the failure.
    QStringList Czerwone() {
        QStringList lista;
        for (TIntEdit* e : s.w->findChildren<TIntEdit*>()) {
            if (!e->Blad().isEmpty()) {
                // The reason is shown, not only kept: the error colour and the tooltip.
                if (e->palette().color(QPalette::Text) != QColor(190, 67, 45) || e->toolTip() != e->Blad()) {
                    lista << e->objectName() + QStringLiteral("(bez koloru lub powodu)");
                } else {
                    lista << e->objectName();
                }
            }
        }
        lista.sort();
        return lista;
    }

    TStanowisko s;
};

// Each row gives the box to start in, how to enter the text, and the expected texts of the three
// rows, the PAN ID box and the sorted list of red boxes.
void TestWpisywanieAdresu::wpisyIWklejenia_data() {
    QTest::addColumn<QString>("pole");
    // 'k': keys typed; 'v': the text pasted with Ctrl+V.
    QTest::addColumn<QChar>("sposob");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("maska");
    QTest::addColumn<QString>("brama");
    QTest::addColumn<QString>("pan");
    QTest::addColumn<QStringList>("czerwone");
    const QString ip0 = QStringLiteral("10.1.2.3"), maska0 = QStringLiteral("255.255.0.0"),
                  brama0 = QStringLiteral("10.1.2.254");
    QTest::newRow("adres z kropkami") << "IntEdit3" << QChar('k') << "192.168.1.50"
                                      << "192.168.1.50" << maska0 << brama0 << "5" << QStringList{};
    QTest::newRow("adres ze spacjami") << "IntEdit3" << QChar('k') << "10 0 0 7"
                                       << "10.0.0.7" << maska0 << brama0 << "5" << QStringList{};
    QTest::newRow("przecinek z klawiatury numerycznej")
        << "IntEdit24" << QChar('k') << "8,8,4,4" << ip0 << maska0 << "8.8.4.4"
        << "5" << QStringList{};
    // '\b' is Backspace: at the start of a box it goes on in the box before, never into another row.
    QTest::newRow("Backspace wraca do pola przed")
        << "IntEdit3" << QChar('k') << "192.168.\b\b\b9.5"
        << "192.169.5.3" << maska0 << brama0 << "5" << QStringList{};
    QTest::newRow("Backspace nie wychodzi z wiersza")
        << "IntEdit20" << QChar('k') << "\b\b\b\b1" << ip0 << "1.255.0.0" << brama0 << "5" << QStringList{};
    // The fourth digit is dropped: it neither moves to the next box nor replaces a digit.
    QTest::newRow("najwyzej trzy cyfry") << "IntEdit3" << QChar('k') << "1234"
                                         << "123.1.2.3" << maska0 << brama0 << "5" << QStringList{};
    // In the row's last box a dot is ignored, so "10", then ".", then "1" leaves "101" there.
    QTest::newRow("kropka w ostatnim polu zostaje w nim")
        << "IntEdit19" << QChar('k') << "10.1"
        << "10.1.2.101" << maska0 << brama0 << "5" << QStringList{};
    QTest::newRow("kropka nie przechodzi do innego wiersza")
        << "IntEdit23" << QChar('k') << "1.9" << ip0 << "255.255.0.19" << brama0 << "5" << QStringList{};
    // An out-of-range value stays as typed and only the box turns red.
    QTest::newRow("256 na czerwono, nie przyciete")
        << "IntEdit19" << QChar('k') << "256"
        << "10.1.2.256" << maska0 << brama0 << "5" << QStringList{"IntEdit19"};
    // Only the digits are taken: "-2a5+" leaves "25".
    QTest::newRow("litery i znaki odrzucone")
        << "IntEdit21" << QChar('k') << "-2a5+" << ip0 << "255.25.0.0" << brama0 << "5" << QStringList{};
    QTest::newRow("wklejony adres w trzecie pole")
        << "IntEdit18" << QChar('v') << "192.168.1.50"
        << "192.168.1.50" << maska0 << brama0 << "5" << QStringList{};
    // Pasting into the row's second box still fills the whole row. The /24 prefix also sets the
    // mask row to 255.255.255.0.
    QTest::newRow("wklejony adres z prefiksem 24") << "IntEdit5" << QChar('v') << "10.0.0.9/24"
                                                   << "10.0.0.9"
                                                   << "255.255.255.0" << brama0 << "5" << QStringList{};
    // /20 is 8 + 8 + 4 bits, and four high bits of the third byte give 240.
    QTest::newRow("wklejony adres z prefiksem 20") << "IntEdit3" << QChar('v') << "172.16.5.4/20"
                                                   << "172.16.5.4"
                                                   << "255.255.240.0" << brama0 << "5" << QStringList{};
    QTest::newRow("prefiks 0") << "IntEdit3" << QChar('v') << "0.0.0.0/0"
                               << "0.0.0.0"
                               << "0.0.0.0" << brama0 << "5" << QStringList{};
    // A prefix above 32 makes the whole paste ignored, so every row keeps its value.
    QTest::newRow("prefiks 33 odrzucony")
        << "IntEdit3" << QChar('v') << "10.0.0.9/33" << ip0 << maska0 << brama0 << "5" << QStringList{};
    // A prefix is accepted only in the address row; pasted into the gateway row, nothing changes.
    QTest::newRow("prefiks tylko w wierszu adresu")
        << "IntEdit26" << QChar('v') << "10.0.0.9/24" << ip0 << maska0 << brama0 << "5" << QStringList{};
    QTest::newRow("wklejona brama ze spacjami") << "IntEdit27" << QChar('v') << "  8.8.4.4\n"
                                                << ip0 << maska0 << "8.8.4.4"
                                                << "5" << QStringList{};
    // A pasted mask keeps 300 as it is and drops the leading zero of "02". The red box is the
    // row's first box, IntEdit20, not the box pasted into.
    QTest::newRow("wklejona maska z 300") << "IntEdit22" << QChar('v') << "300.1.02.3" << ip0 << "300.1.2.3"
                                          << brama0 << "5" << QStringList{"IntEdit20"};
    // Fewer than four numbers is not an address, so the paste changes nothing.
    QTest::newRow("trzy liczby to nie adres")
        << "IntEdit3" << QChar('v') << "1.2.3" << ip0 << maska0 << brama0 << "5" << QStringList{};
    QTest::newRow("wklejona sama liczba") << "IntEdit19" << QChar('v') << "77"
                                          << "10.1.2.77" << maska0 << brama0 << "5" << QStringList{};
    // PAN ID accepts 1 to 16. 17 and 0 are kept but red, at most two digits are typed, and a
    // pasted address is refused.
    QTest::newRow("PAN ID 17 na czerwono") << "IntEditPanId" << QChar('k') << "17" << ip0 << maska0 << brama0
                                           << "17" << QStringList{"IntEditPanId"};
    QTest::newRow("PAN ID 0 na czerwono") << "IntEditPanId" << QChar('k') << "0" << ip0 << maska0 << brama0
                                          << "0" << QStringList{"IntEditPanId"};
    QTest::newRow("PAN ID najwyzej dwie cyfry")
        << "IntEditPanId" << QChar('k') << "123" << ip0 << maska0 << brama0 << "12" << QStringList{};
    QTest::newRow("PAN ID 16") << "IntEditPanId" << QChar('k') << "16" << ip0 << maska0 << brama0 << "16"
                               << QStringList{};
    QTest::newRow("PAN ID nie bierze adresu")
        << "IntEditPanId" << QChar('v') << "1.2.3.4" << ip0 << maska0 << brama0 << "5" << QStringList{};
}

void TestWpisywanieAdresu::wpisyIWklejenia() {
    QFETCH(QString, pole);
    QFETCH(QChar, sposob);
    QFETCH(QString, tekst);
    auto* e = Kontrolka<TIntEdit>(s.w, pole);
    Kliknij(e);
    QVERIFY(e->hasFocus());
    // Ctrl+A selects the box's text, so whatever is typed or pasted next replaces it rather than
    // adding to it.
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    if (sposob == QLatin1Char('k')) {
        // Each key goes where the focus is when it is pressed, as from the keyboard.
        for (const QChar c : tekst) {
            // Dots, spaces, commas and Backspace move the focus between boxes. Sending each key to
            // e would keep every key in the starting box.
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
    } else {
        QGuiApplication::clipboard()->setText(tekst);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    }
    QTEST(Wiersz(PolaIp), "ip");
    QTEST(Wiersz(PolaMaski), "maska");
    QTEST(Wiersz(PolaBramy), "brama");
    QTEST(Kontrolka<TIntEdit>(s.w, "IntEditPanId")->text(), "pan");
    QTEST(Czerwone(), "czerwone");
    // Leaving the box neither clamps nor clears what it holds.
    const QStringList przed = {Wiersz(PolaIp), Wiersz(PolaMaski), Wiersz(PolaBramy)};
    // The wait for no pending jobs lets the page change finish before the rows are read again.
    Kliknij(Kontrolka<QWidget>(s.w, "SpeedButton5"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    QCOMPARE((QStringList{Wiersz(PolaIp), Wiersz(PolaMaski), Wiersz(PolaBramy)}), przed);
    QTEST(Czerwone(), "czerwone");
    const QString opis = Kontrolka<QLabel>(s.w, "LabelBladPola")->text();
    // The error label holds a text exactly when at least one box is red.
    QCOMPARE(opis.isEmpty(), Czerwone().isEmpty());
}

// The edit's own menu pastes as Ctrl+V does: an address fills the row.
void TestWpisywanieAdresu::wklejenieZMenu() {
    auto* e = Kontrolka<TIntEdit>(s.w, "IntEdit25");
    QGuiApplication::clipboard()->setText(QStringLiteral("192.168.0.1"));
    bool wklejono = false;
    // The timer is set before sendEvent because the menu runs its own event loop inside that call.
    // The timer fires inside that loop, triggers Paste and closes the menu so sendEvent returns.
    // If the menu is not found, wklejono stays false.
    QTimer::singleShot(50, this, [&wklejono] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* a : menu ? menu->actions() : QList<QAction*>{}) {
            // Matched with startsWith so that any text after the translated label, such as a
            // shortcut, does not stop the match.
            if (a->text().startsWith(QLineEdit::tr("&Paste"))) {
                a->trigger();
                wklejono = true;
            }
        }
        if (menu) {
            menu->close();
        }
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, e->rect().center(), e->mapToGlobal(e->rect().center()));
    QApplication::sendEvent(e, &menu);
    QVERIFY(wklejono);
    QCOMPARE(Wiersz(PolaBramy), QStringLiteral("192.168.0.1"));
    // The address row is unchanged, so the paste filled only the row of the box it was made in.
    QCOMPARE(Wiersz(PolaIp), QStringLiteral("10.1.2.3"));
}

void TestWpisywanieAdresu::dalejZeZlymPolem_data() {
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("komunikat");
    // Byte offset in the record of the box under test. For example, IntEdit19 is address byte 3,
    // IntEdit21 is mask byte 9 (8 + 1), IntEdit24 is gateway byte 4, and PAN ID is byte 154.
    QTest::addColumn<int>("przesuniecie");
    QTest::newRow("256 w adresie") << "IntEdit19"
                                   << "256"
                                   << "Adres IP, pole 4: Wartość 256 jest spoza zakresu od 0 do 255. Nic nie "
                                      "zostało zapisane."
                                   << 3;
    QTest::newRow("puste pole maski")
        << "IntEdit21"
        << ""
        << "Maska podsieci, pole 2: Brak wartości: wpisz liczbę od 0 do 255. Nic "
           "nie zostało zapisane."
        << 9;
    QTest::newRow("999 w bramie")
        << "IntEdit24"
        << "999"
        << "Brama domyślna, pole 1: Wartość 999 jest spoza zakresu od 0 do 255. Nic "
           "nie zostało zapisane."
        << 4;
    QTest::newRow("PAN ID 17") << "IntEditPanId"
                               << "17"
                               << "Radio PAN ID: Wartość 17 jest spoza zakresu od 1 do 16. Nic nie zostało "
                                  "zapisane."
                               << 154;
    QTest::newRow("PAN ID 0") << "IntEditPanId"
                              << "0"
                              << "Radio PAN ID: Wartość 0 jest spoza zakresu od 1 do 16. Nic nie zostało "
                                 "zapisane."
                              << 154;
}

// A wrong box is named and nothing goes to the hub; mended, the same "Dalej >" writes the mended value.
void TestWpisywanieAdresu::dalejZeZlymPolem() {
    QFETCH(QString, pole);
    QFETCH(QString, tekst);
    QFETCH(QString, komunikat);
    QFETCH(int, przesuniecie);
    auto* e = Kontrolka<TIntEdit>(s.w, pole);
    Kliknij(e);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    // Backspace after Ctrl+A empties the box, so the "puste pole maski" row, whose text is empty,
    // leaves the box empty.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, tekst);
    // Counted before the click, so any request the refused click sends makes the later comparison
    // fail.
    const size_t zadania = s.hub->requestCount();
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(s.okna->teksty, QStringList{komunikat}, 3000);
    // Gives any late request time to reach the hub before the counts are compared.
    QTest::qWait(100);
    QCOMPARE(s.w->Kontekst().ZleceniaWToku(), 0);
    QCOMPARE(s.hub->requestCount(), zadania);
    QCOMPARE(s.hub->netWrites().size(), size_t(0));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
    // After the message, the focus goes back to the wrong box so it can be mended at once.
    QTRY_COMPARE(s.w->focusWidget(), e);
    QCOMPARE(e->text(), tekst);

    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    // 9 lies in every range the rows use (0–255 and 1–16), so the second click must write.
    QTest::keyClicks(e, QStringLiteral("9"));
    QVERIFY(Kontrolka<QLabel>(s.w, "LabelBladPola")->text().isEmpty());
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(s.hub->netWrites().size(), size_t(1), 5000);
    Rekord oczekiwany = RekordPoczatkowy();
    // The written record must differ from the starting one only at this offset, for example byte 3
    // for the last address box.
    oczekiwany[size_t(przesuniecie)] = 9;
    QCOMPARE(s.hub->netWrites().front(), oczekiwany);
    // Still the single refusal message: a successful write adds no message.
    QCOMPARE(s.okna->teksty.size(), 1);
}

// A PAN ID the hub holds outside 1..16 is no error of the operator's: shown as read, not red, written back.
void TestWpisywanieAdresu::odczytanyPanSpozaZakresu() {
    Rekord r = RekordPoczatkowy();
    // 40 is outside the PAN ID range 1–16 that marks a typed value red.
    r[154] = 40;
    s.hub->setNetRecord(r);
    // Leaves the page so that the tile and link after it open it again, reading the record just
    // set.
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label18"));
    Kliknij(Kontrolka<TKafel>(s.w, "Imagesiec"));
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "lbDalejFunkcje"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TIntEdit>(s.w, "IntEditPanId")->text(), QStringLiteral("40"), 5000);
    QCOMPARE(Czerwone(), QStringList{});
    QVERIFY(Kontrolka<QLabel>(s.w, "LabelBladPola")->text().isEmpty());
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(s.hub->netWrites().size(), size_t(1), 5000);
    // The whole record is written back as read, 40 included.
    QCOMPARE(s.hub->netWrites().front(), r);
    QCOMPARE(s.okna->teksty, QStringList{});
}

void TestWpisywanieAdresu::rozbiorAdresu_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("oktety");
    QTest::addColumn<int>("prefiks");
    QTest::newRow("adres") << "192.168.1.50"
                           << "192,168,1,50" << -1;
    QTest::newRow("z prefiksem") << "10.0.0.1/8"
                                 << "10,0,0,1" << 8;
    QTest::newRow("spacje wokol ukosnika") << " 10.0.0.1 / 32 "
                                           << "10,0,0,1" << 32;
    QTest::newRow("prefiks 33") << "10.0.0.1/33"
                                << "" << -1;
    QTest::newRow("cztery cyfry") << "1000.0.0.1"
                                  << "" << -1;
    QTest::newRow("piec liczb") << "1.2.3.4.5"
                                << "" << -1;
    QTest::newRow("pusty oktet") << "1..3.4"
                                 << "" << -1;
    QTest::newRow("znak minus") << "1.-2.3.4"
                                << "" << -1;
}

void TestWpisywanieAdresu::rozbiorAdresu() {
    QFETCH(QString, tekst);
    QFETCH(QString, oktety);
    QFETCH(int, prefiks);
    // Rozbierz gives no value when the text is not a whole address. Otherwise it gives four octets
    // and an optional prefix, which the data shows as -1 when absent.
    const auto a = TWierszAdresu::Rozbierz(tekst);
    QCOMPARE(a.has_value(), !oktety.isEmpty());
    if (a) {
        QCOMPARE(QStringList(a->oktety.begin(), a->oktety.end()).join(QLatin1Char(',')), oktety);
        QCOMPARE(a->prefiks.value_or(-1), prefiks);
    }
    using M = std::array<int, 4>;
    QCOMPARE(TWierszAdresu::MaskaZPrefiksu(0), (M{0, 0, 0, 0}));
    // Prefix 9 is eight bits of 255, then one high bit, which is 128.
    QCOMPARE(TWierszAdresu::MaskaZPrefiksu(9), (M{255, 128, 0, 0}));
    QCOMPARE(TWierszAdresu::MaskaZPrefiksu(32), (M{255, 255, 255, 255}));
}

// The generated main creates the application and runs every test, calling init before each one and
// cleanup after.
QTEST_MAIN(TestWpisywanieAdresu)
#include "test_wpisywanie_adresu.moc"
