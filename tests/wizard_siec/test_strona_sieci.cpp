/*
 * Drives the wizard's network and radio settings page with real clicks and key presses against the
 * simulated hub from hubsim, then checks what reached the hub. Most tests load a 220-byte network
 * record into the hub, open the page through the function tile, act on it, and compare the hub's
 * writes, restarts and logged requests with what should have gone out. Messages the page shows are
 * compared through the texts and titles gathered in s.okna. MilczPoRestarcie installs a request
 * observer that silences the hub from its restart on, and must be called before the write it is
 * meant to affect.
 */
#include "etykieta_link.h"
#include "kafel.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "kopie_sieci.h"
#include "pole_liczby.h"
#include "profil_testow.h"
#include "stanowisko.h"
#include "strona_siec.h"
#include "wyglad.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>

namespace {
using Rekord = std::array<uint8_t, 220>;

// Compared verbatim with the page's lost-link message, so it must match it character for
// character.
const QString BrakKomunikacji = QStringLiteral("UWAGA! Brak komunkacji z centralką");
// The colour of the mode labels and the address edits in automatic mode; Niebieski is the colour
// SprawdzTryb expects in fixed mode.
const QColor Srebrny(192, 192, 192);
const QColor Niebieski = Wyglad::KolorLinku;

// Every byte distinct from its neighbours and non-zero, so that a byte moved or zeroed shows.
Rekord RekordWzorcowy(uint8_t ip_from_dhcp) {
    // Worked values: i=0 gives 1, i=1 gives 38, i=2 gives 75 and i=7 gives 1+259%255=5. The
    // remainder is at most 254, so every byte lies in 1..255 and none is zero, and neighbours
    // always differ by 37 mod 255.
    Rekord r{};
    for (size_t i = 0; i < r.size(); ++i) {
        r[i] = static_cast<uint8_t>(1 + (i * 37) % 255);
    }
    // Byte 83 is the address mode the page reads: 0 selects the fixed address and 1 the automatic
    // one, while any other value leaves both radio buttons unchecked.
    r[83] = ip_from_dhcp;
    // Byte 154 is the PAN ID shown in IntEditPanId. It is forced to 5 whatever the formula gave.
    r[154] = 5;
    return r;
}

// The byte array is what lets records be compared as hex dumps, so a failing QCOMPARE prints both
// dumps and the first differing byte can be found by its position.
QByteArray Bajty(const Rekord& r) {
    return QByteArray(reinterpret_cast<const char*>(r.data()), int(r.size()));
}
} // namespace

// The network and radio settings page of the real wizard against the simulated hub.
class TestStronaSieci : public QObject {
    Q_OBJECT

  private slots:
    // QTest calls init and cleanup around every test function and every data row, so no row sees
    // the hub record, faults or observer of the row before it.
    void init() { s.Uruchom(); }
    void cleanup() { s.Zatrzymaj(); }

    // Each *_data slot adds rows that QTest feeds, one at a time and through QFETCH, to the slot
    // of the same name.
    void stronaZRekordu_data();
    void stronaZRekordu();
    void przelaczanieTrybu_data();
    void przelaczanieTrybu();
    void zapisWpisanychWartosci_data();
    void zapisWpisanychWartosci();
    void rekordSpozaZakresu_data();
    void rekordSpozaZakresu();
    void enterWPoluNicNieRobi_data();
    void enterWPoluNicNieRobi();
    void sprawdzeniePolaczenia_data();
    void sprawdzeniePolaczenia();
    void nieudanyOdczytNieOtwieraStrony();
    void nieudanyZapisZostajeNaStronie_data();
    void nieudanyZapisZostajeNaStronie();
    void innyRejestratorNicNieDostaje_data();
    void innyRejestratorNicNieDostaje();
    void zmienionyPrzezInnyProgram();
    void brakKopii_data();
    void brakKopii();
    void powrotPoRestarcie_data();
    void powrotPoRestarcie();
    void zamkniecieWTrakcieCzekania();

  private:
    void OtworzStrone();
    // The mode shown: 'A' automatic address, 'S' fixed address; the group, colours and focus must agree.
    void SprawdzTryb(QChar tryb);
    // The page open on the record, a new PAN ID typed and "Dalej >" pressed.
    void ZapiszNowyPanId();
    // From the hub's restart on, the next `pominiete` requests get no answer (-1: none from then on);
    // `zRestartem`: the restart itself gets none either.
    void MilczPoRestarcie(int pominiete, bool zRestartem = false);

    TStanowisko s;
};

void TestStronaSieci::OtworzStrone() {
    // The tile picks the network function and the link goes on; the page reads the record from the
    // hub before it shows, so the switch is awaited for up to 5 s and not checked at once.
    Kliknij(Kontrolka<TKafel>(s.w, "Imagesiec"));
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "lbDalejFunkcje"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), 5000);
    // The opening read has finished by then, so no busy cursor may be left over.
    QVERIFY(!QApplication::overrideCursor());
}

void TestStronaSieci::SprawdzTryb(QChar tryb) {
    // Any character other than 'A' is checked as the fixed mode.
    const bool automatyczny = tryb == QLatin1Char('A');
    QCOMPARE(Kontrolka<QRadioButton>(s.w, "RadioButton1")->isChecked(), automatyczny);
    QCOMPARE(Kontrolka<QRadioButton>(s.w, "RadioButton2")->isChecked(), !automatyczny);
    // The fixed-address group can be edited only in fixed mode.
    QCOMPARE(Kontrolka<QGroupBox>(s.w, "GroupBox2")->isEnabled(), !automatyczny);
    const QColor kolor = automatyczny ? Srebrny : Niebieski;
    for (const char* nazwa : {"Label160", "Label161", "Label162"}) {
        QCOMPARE(Kontrolka(s.w, nazwa)->palette().color(QPalette::WindowText), kolor);
    }
    // The disabled and the active text colour are both checked, so the edits look the same whether
    // or not their group is enabled.
    for (TIntEdit* e : Kontrolka<QGroupBox>(s.w, "GroupBox2")->findChildren<TIntEdit*>()) {
        QCOMPARE(e->palette().color(QPalette::Disabled, QPalette::Text), kolor);
        QCOMPARE(e->palette().color(QPalette::Active, QPalette::Text), kolor);
    }
    // Choosing the fixed mode puts the focus on the first IP octet with all of its text selected,
    // so typing replaces the value.
    if (!automatyczny) {
        QVERIFY(Kontrolka<TIntEdit>(s.w, "IntEdit3")->hasFocus());
        QCOMPARE(Kontrolka<TIntEdit>(s.w, "IntEdit3")->selectedText(),
                 Kontrolka<TIntEdit>(s.w, "IntEdit3")->text());
    }
}

void TestStronaSieci::stronaZRekordu_data() {
    // dhcp is written to byte 83, the two booleans are the expected radio states, and wyslanyTryb
    // is the byte 83 expected in the write. An unknown mode, such as 2, goes back unchanged.
    QTest::addColumn<int>("dhcp");
    QTest::addColumn<bool>("automatyczny");
    QTest::addColumn<bool>("staly");
    QTest::addColumn<int>("wyslanyTryb");
    QTest::newRow("staly adres") << 0 << false << true << 0;
    QTest::newRow("adres automatyczny") << 1 << true << false << 1;
    QTest::newRow("nieznany tryb") << 2 << false << false << 2;
}

void TestStronaSieci::stronaZRekordu() {
    QFETCH(int, dhcp);
    QFETCH(bool, automatyczny);
    QFETCH(bool, staly);
    QFETCH(int, wyslanyTryb);
    const Rekord rekord = RekordWzorcowy(static_cast<uint8_t>(dhcp));
    // The record has to be in the hub before the page opens, because the page reads it at that
    // point.
    s.hub->setNetRecord(rekord);
    OtworzStrone();

    // Edits and their record offsets: the address is at 0-3, IntEdit24-27 show 4-7, IntEdit20-23
    // show 8-11, and the PAN ID is at 154.
    const std::pair<const char*, int> oktety[] = {
        {"IntEdit3", 0},   {"IntEdit5", 1},   {"IntEdit18", 2},     {"IntEdit19", 3}, {"IntEdit24", 4},
        {"IntEdit25", 5},  {"IntEdit26", 6},  {"IntEdit27", 7},     {"IntEdit20", 8}, {"IntEdit21", 9},
        {"IntEdit22", 10}, {"IntEdit23", 11}, {"IntEditPanId", 154}};
    for (auto [nazwa, przesuniecie] : oktety) {
        QCOMPARE(qobject_cast<TIntEdit*>(Kontrolka(s.w, nazwa))->text(),
                 QString::number(rekord[przesuniecie]));
    }
    QCOMPARE(Kontrolka<QRadioButton>(s.w, "RadioButton1")->isChecked(), automatyczny);
    QCOMPARE(Kontrolka<QRadioButton>(s.w, "RadioButton2")->isChecked(), staly);
    // Mode 2 checks neither button, yet the group stays enabled and its labels blue, as in fixed
    // mode.
    if (dhcp != 2) {
        SprawdzTryb(automatyczny ? QLatin1Char('A') : QLatin1Char('S'));
    } else {
        QVERIFY(Kontrolka<QGroupBox>(s.w, "GroupBox2")->isEnabled());
        QCOMPARE(Kontrolka<QLabel>(s.w, "Label160")->palette().color(QPalette::WindowText), Niebieski);
    }

    // A second click while the write is on the link adds nothing.
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    // The busy cursor shows the write is underway; the second click lands in that time and must
    // not add a second write, which is why the write count is exactly one.
    QVERIFY(QApplication::overrideCursor());
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.hub->restarts(), 1, 5000);
    QVERIFY(!QApplication::overrideCursor());
    Rekord oczekiwany = rekord;
    // Everything goes back as read except byte 83, which carries the mode. With dhcp 2 and no
    // choice made, 2 is sent back.
    oczekiwany[83] = static_cast<uint8_t>(wyslanyTryb);
    QCOMPARE(s.hub->netWrites().size(), size_t(1));
    QCOMPARE(Bajty(s.hub->netWrites().front()).toHex(' '), Bajty(oczekiwany).toHex(' '));
    // The chosen hub is asked for before the copy's read, right before the write, after the read-back and
    // before the restart; the record is read for its copy before the write and read back after it.
    QStringList polecenia;
    // Only the first three bytes of each request are kept, as the key that names its command.
    for (const hubsim::LoggedRequest& r : s.hub->requests()) {
        polecenia << QString::fromStdString(
            hubsim::toHex(hubsim::Bytes(r.bytes.begin(), r.bytes.begin() + 3)));
    }
    // After the restart the hub is looked for by its identity until it answers.
    QCOMPARE(polecenia, (QStringList{"01 4A 02", "F6 4A AB", "01 4A 02", "F6 4A AB", "01 4A 03", "01 4A 02",
                                     "F6 4A AB", "F6 4A AB", "01 4A 0A", "F6 4A AB"}));
    // The end page names the hub's port, which is the path of hub0 under s.katalog.
    QCOMPARE(Kontrolka<QLabel>(s.w, "LabelPowrot")->text(),
             QStringLiteral("Rejestrator uruchomił się ponownie i odpowiada na porcie %1.")
                 .arg(s.katalog.filePath(QStringLiteral("hub0"))));
    QVERIFY(s.okna->teksty.isEmpty());
}

void TestStronaSieci::przelaczanieTrybu_data() {
    // klikniecia are clicked in order, and the character of tryby at the same index is the mode
    // expected after each click.
    QTest::addColumn<int>("dhcp");
    QTest::addColumn<QStringList>("klikniecia");
    QTest::addColumn<QString>("tryby");
    // The text labels switch the mode on each click: from fixed, Label158 twice gives automatic
    // and then fixed again, and so does Label159. The radio buttons keep a checked button checked.
    QTest::newRow("tekst automatycznego dwa razy") << 0 << QStringList{"Label158", "Label158"} << "AS";
    QTest::newRow("tekst stalego dwa razy") << 0 << QStringList{"Label159", "Label159"} << "AS";
    QTest::newRow("tekst stalego z automatycznego") << 1 << QStringList{"Label159"} << "S";
    QTest::newRow("tekst automatycznego z nieznanego trybu") << 2 << QStringList{"Label158"} << "A";
    QTest::newRow("przyciski: zaznaczony zostaje zaznaczony")
        << 0 << QStringList{"RadioButton1", "RadioButton1", "RadioButton2", "RadioButton2"} << "AASS";
}

void TestStronaSieci::przelaczanieTrybu() {
    QFETCH(int, dhcp);
    QFETCH(QStringList, klikniecia);
    QFETCH(QString, tryby);
    s.hub->setNetRecord(RekordWzorcowy(static_cast<uint8_t>(dhcp)));
    OtworzStrone();
    for (int i = 0; i < klikniecia.size(); ++i) {
        Kliknij(Kontrolka(s.w, klikniecia[i]));
        SprawdzTryb(tryby[i]);
        // The first failing click ends the row, and its 1-based number is logged so the report
        // names it.
        if (QTest::currentTestFailed()) {
            qWarning() << "po kliknieciu" << i + 1;
            return;
        }
    }
    // Switching modes sends nothing to the hub; the page's opening read is the only request.
    QCOMPARE(s.hub->requestCount(), size_t(1));
}

void TestStronaSieci::zapisWpisanychWartosci_data() {
    QTest::addColumn<QStringList>("pola");
    QTest::addColumn<QStringList>("wpisy");
    // pola pairs with wpisy, and przesuniecia pairs with bajty; the two pairs are not aligned by
    // index. IntEdit20 gets 255, yet offset 4 expects 0xC0, because IntEdit20 shows offset 8 and
    // IntEdit24 shows offset 4.
    QTest::addColumn<QList<int>>("przesuniecia");
    QTest::addColumn<QByteArray>("bajty");
    QTest::newRow("192.168.1.50 / 255.255.255.0 / 192.168.1.1, PAN ID 7")
        << QStringList{"IntEdit3",  "IntEdit5",  "IntEdit18",   "IntEdit19", "IntEdit20",
                       "IntEdit21", "IntEdit22", "IntEdit23",   "IntEdit24", "IntEdit25",
                       "IntEdit26", "IntEdit27", "IntEditPanId"}
        << QStringList{"192", "168", "1", "50", "255", "255", "255", "0", "192", "168", "1", "1", "7"}
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 154}
        << QByteArray::fromHex("C0A80132 C0A80101 FFFFFF00 07");
    // Typing "1a2" into IntEdit24 leaves 12, or 0x0C, at offset 4: the letter is dropped and the
    // digits on either side join up.
    QTest::newRow("litery odrzucone")
        << QStringList{"IntEdit24"} << QStringList{"1a2"} << QList<int>{4} << QByteArray::fromHex("0C");
}

void TestStronaSieci::zapisWpisanychWartosci() {
    QFETCH(QStringList, pola);
    QFETCH(QStringList, wpisy);
    QFETCH(QList<int>, przesuniecia);
    QFETCH(QByteArray, bajty);
    const Rekord rekord = RekordWzorcowy(0);
    s.hub->setNetRecord(rekord);
    OtworzStrone();
    for (int i = 0; i < pola.size(); ++i) {
        QWidget* pole = Kontrolka(s.w, pola[i]);
        Kliknij(pole);
        QVERIFY(pole->hasFocus());
        // Ctrl+A selects the old text, so what is typed replaces it rather than being added to it.
        QTest::keyClick(pole, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pole, wpisy[i]);
    }
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
    QCOMPARE(s.hub->netWrites().size(), size_t(1));
    Rekord oczekiwany = rekord;
    for (int i = 0; i < przesuniecia.size(); ++i) {
        // Bytes that were not typed keep their RekordWzorcowy values, so a stray change anywhere
        // in the 220 bytes makes the comparison fail.
        oczekiwany[przesuniecia[i]] = static_cast<uint8_t>(bajty[i]);
    }
    QCOMPARE(Bajty(s.hub->netWrites().front()).toHex(' '), Bajty(oczekiwany).toHex(' '));
    QTRY_COMPARE_WITH_TIMEOUT(s.hub->restarts(), 1, 5000);
}

void TestStronaSieci::rekordSpozaZakresu_data() {
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("dhcp");
    QTest::addColumn<QString>("akcja");
    QTest::addColumn<QString>("wpis");
    QTest::addColumn<int>("wyslanyPan");
    QTest::addColumn<int>("wyslanyTryb");
    // Without an action, PAN 0, 17 and 255 and mode 2 go back as read. A typed value such as 16 or
    // 1 replaces the PAN, and clicking a mode on a mode-2 record sends 0 or 1.
    QTest::newRow("PAN 0 bez zmian") << 0 << 0 << QString() << QString() << 0 << 0;
    QTest::newRow("PAN 17 bez zmian") << 17 << 1 << QString() << QString() << 17 << 1;
    QTest::newRow("PAN 255 i DHCP 2 bez zmian") << 255 << 2 << QString() << QString() << 255 << 2;
    QTest::newRow("PAN 0, fokus przeszedl przez pole") << 0 << 0 << "IntEditPanId" << QString() << 0 << 0;
    QTest::newRow("PAN 17 wpisane na nowo jako 16") << 17 << 0 << "IntEditPanId"
                                                    << "16" << 16 << 0;
    QTest::newRow("PAN 255, wpisane 1") << 255 << 0 << "IntEditPanId"
                                        << "1" << 1 << 0;
    QTest::newRow("DHCP 2, wybrany staly adres") << 5 << 2 << "RadioButton2" << QString() << 5 << 0;
    QTest::newRow("DHCP 2, wybrany adres automatyczny") << 5 << 2 << "Label158" << QString() << 5 << 1;
}

// A byte the page cannot show in range goes back as read; only the operator's own edit changes it.
void TestStronaSieci::rekordSpozaZakresu() {
    QFETCH(int, pan);
    QFETCH(int, dhcp);
    QFETCH(QString, akcja);
    QFETCH(QString, wpis);
    QFETCH(int, wyslanyPan);
    QFETCH(int, wyslanyTryb);
    Rekord rekord = RekordWzorcowy(static_cast<uint8_t>(dhcp));
    rekord[154] = static_cast<uint8_t>(pan);
    s.hub->setNetRecord(rekord);
    OtworzStrone();
    QCOMPARE(Kontrolka<TIntEdit>(s.w, "IntEditPanId")->text(), QString::number(pan));
    // An unknown mode leaves both radio buttons unchecked.
    if (dhcp == 2) {
        QVERIFY(!Kontrolka<QRadioButton>(s.w, "RadioButton1")->isChecked());
        QVERIFY(!Kontrolka<QRadioButton>(s.w, "RadioButton2")->isChecked());
    }
    if (!akcja.isEmpty()) {
        QWidget* k = Kontrolka(s.w, akcja);
        Kliknij(k);
        if (!wpis.isEmpty()) {
            QTest::keyClick(k, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(k, wpis);
        } else if (akcja == QLatin1String("IntEditPanId")) {
            // Passing through the edit without typing.
            QTest::keyClick(k, Qt::Key_Tab);
            QVERIFY(!k->hasFocus());
            // Leaving the edit by Tab alone does not change the value it shows.
            QCOMPARE(Kontrolka<TIntEdit>(s.w, "IntEditPanId")->text(), QString::number(pan));
        }
    }
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
    Rekord oczekiwany = rekord;
    oczekiwany[154] = static_cast<uint8_t>(wyslanyPan);
    oczekiwany[83] = static_cast<uint8_t>(wyslanyTryb);
    QCOMPARE(s.hub->netWrites().size(), size_t(1));
    QCOMPARE(Bajty(s.hub->netWrites().front()).toHex(' '), Bajty(oczekiwany).toHex(' '));
}

void TestStronaSieci::enterWPoluNicNieRobi_data() {
    QTest::addColumn<QString>("pole");
    // One row for each edit of the page: the twelve address octets and the PAN ID.
    for (const char* nazwa :
         {"IntEdit3", "IntEdit5", "IntEdit18", "IntEdit19", "IntEdit20", "IntEdit21", "IntEdit22",
          "IntEdit23", "IntEdit24", "IntEdit25", "IntEdit26", "IntEdit27", "IntEditPanId"}) {
        QTest::newRow(nazwa) << QString::fromLatin1(nazwa);
    }
}

// Enter in an edit presses no button: no internet check, no write, nothing on the link.
void TestStronaSieci::enterWPoluNicNieRobi() {
    QFETCH(QString, pole);
    s.hub->setNetRecord(RekordWzorcowy(0));
    OtworzStrone();
    QWidget* e = Kontrolka(s.w, pole);
    Kliknij(e);
    QVERIFY(e->hasFocus());
    // Both the main Return key and the keypad Enter are tried.
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClick(e, Qt::Key_Enter);
    QVERIFY(!QApplication::overrideCursor());
    // No task is queued and only the opening read reached the hub.
    QCOMPARE(s.w->Kontekst().ZleceniaWToku(), 0);
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
    QVERIFY(s.w->isVisible());
    QCOMPARE(s.hub->requestCount(), size_t(1));
    QVERIFY(s.okna->teksty.isEmpty());
}

void TestStronaSieci::sprawdzeniePolaczenia_data() {
    // A status of -1 silences the hub instead of setting a LAN status. Status 2 is one the page
    // has no message for, so no message is expected.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("bez internetu") << 0 << "UWAGA! Brak połączenia z internetem!";
    QTest::newRow("z internetem") << 1 << "Połączenie rejestratora z internetem poprawne";
    QTest::newRow("rejestrator nieosiagalny") << -1 << BrakKomunikacji;
    QTest::newRow("nieznany status") << 2 << QString();
}

void TestStronaSieci::sprawdzeniePolaczenia() {
    QFETCH(int, status);
    QFETCH(QString, komunikat);
    s.hub->setNetRecord(RekordWzorcowy(0));
    OtworzStrone();
    if (status < 0) {
        s.hub->setSilent(true);
    } else {
        s.hub->setLanStatus(static_cast<uint8_t>(status), 0);
    }
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton5"));
    // The busy cursor shows while the check is underway and has to be gone before the messages are
    // compared.
    QVERIFY(QApplication::overrideCursor());
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
    QCOMPARE(s.okna->teksty, komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
    if (!komunikat.isEmpty()) {
        QCOMPARE(s.okna->tytuly, QStringList{QStringLiteral("Veltra soft")});
    }
    // A silent hub gets three status requests against one when it answers. The hub's count is
    // those plus the opening read, since unanswered requests are logged too.
    QCOMPARE(s.Zadania(STATUS_SIECI), size_t(status < 0 ? 3 : 1));
    QCOMPARE(s.hub->requestCount(), s.Zadania(STATUS_SIECI) + 1);
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
}

void TestStronaSieci::nieudanyOdczytNieOtwieraStrony() {
    const Rekord rekord = RekordWzorcowy(1);
    s.hub->setNetRecord(rekord);
    // Silenced before the page opens, so the opening read fails.
    s.hub->setSilent(true);
    Kliknij(Kontrolka<TKafel>(s.w, "Imagesiec"));
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "lbDalejFunkcje"));
    QTRY_COMPARE_WITH_TIMEOUT(s.okna->teksty, QStringList{BrakKomunikacji}, 5000);
    QCOMPARE(s.okna->tytuly, QStringList{QStringLiteral("Veltra soft")});
    // The wizard stays on the function choice and sends only read requests, without any write.
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(s.hub->requestCount(), s.Zadania(ODCZYT_SIECI));
    QVERIFY(s.hub->netWrites().empty());

    // Once the hub answers, the page opens with what it holds.
    s.hub->setSilent(false);
    OtworzStrone();
    // The page's copy of the record has to match the hub's record byte for byte over all 220
    // bytes.
    QCOMPARE(std::memcmp(&s.w->Strona<TStronaSieci>(TStrona::USTAWSIECLOUD)->FUstawieniaLAN, rekord.data(),
                         rekord.size()),
             0);
    QVERIFY(Kontrolka<QRadioButton>(s.w, "RadioButton1")->isChecked());
    // The single message is still the one from the failed read; opening the page successfully adds
    // none.
    QCOMPARE(s.okna->teksty.size(), 1);
}

void TestStronaSieci::nieudanyZapisZostajeNaStronie_data() {
    QTest::addColumn<QList<int>>("bledy");
    // zapisy is the number of write tasks expected: 3 when the write gets no answer, which means
    // it was retried, and 1 when it was answered.
    QTest::addColumn<int>("zapisy");
    using F = hubsim::Fault;
    // Each reply in turn: the identity, the read kept as a copy, the identity again, then the write's
    // attempts, then the read-back's.
    const int ok = int(F::None);
    QTest::newRow("zapis bez odpowiedzi")
        << QList<int>{ok, ok, ok, int(F::NoReply), int(F::NoReply), int(F::NoReply)} << 3;
    // A write that is accepted but not stored makes the read-back differ from what was sent.
    QTest::newRow("zapis przyjety, nie zapamietany") << QList<int>{ok, ok, ok, int(F::DroppedWrite)} << 1;
    QTest::newRow("odczyt zwrotny bez odpowiedzi")
        << QList<int>{ok, ok, ok, ok, int(F::NoReply), int(F::NoReply), int(F::NoReply)} << 1;
    QTest::newRow("odczyt zwrotny ze zlym CRC")
        << QList<int>{ok, ok, ok, ok, int(F::BadCrc), int(F::BadCrc), int(F::BadCrc)} << 1;
}

// A record that is not read back as sent is reported as not sent: no closing page, no restart.
void TestStronaSieci::nieudanyZapisZostajeNaStronie() {
    QFETCH(QList<int>, bledy);
    QFETCH(int, zapisy);
    const Rekord rekord = RekordWzorcowy(0);
    s.hub->setNetRecord(rekord);
    OtworzStrone();
    Kliknij(Kontrolka<TIntEdit>(s.w, "IntEditPanId"));
    QTest::keyClick(Kontrolka<TIntEdit>(s.w, "IntEditPanId"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Kontrolka<TIntEdit>(s.w, "IntEditPanId"), QStringLiteral("9"));
    for (int b : bledy) {
        // Faults are queued in order, one for each reply, following the sequence described above.
        s.hub->injectOnce(static_cast<hubsim::Fault>(b));
    }
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(s.okna->teksty, QStringList{BrakKomunikacji}, 5000);
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(s.Zadania(ZAPIS_SIECI), size_t(zapisy));
    QCOMPARE(s.Zadania(RESTART), size_t(0));
    QCOMPARE(s.hub->restarts(), 0);

    // The same settings go out again once the hub takes them, and only then the hub is restarted.
    s.hub->clearFaults();
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.hub->restarts(), 1, 5000);
    Rekord oczekiwany = rekord;
    // Only the typed PAN 9 differs from the record that was loaded.
    oczekiwany[154] = 9;
    QCOMPARE(Bajty(s.hub->netRecord()).toHex(' '), Bajty(oczekiwany).toHex(' '));
    // The retry adds exactly one write task to those of the failed attempt.
    QCOMPARE(s.Zadania(ZAPIS_SIECI), size_t(zapisy + 1));
    QCOMPARE(s.okna->teksty.size(), 1);
}

// A hub that does not answer to the chosen serial number, or another one on the cable, gets nothing. Only
// another serial number sends the wizard back to the USB search; no answer is the page's lost link.
void TestStronaSieci::innyRejestratorNicNieDostaje_data() {
    QTest::addColumn<QString>("rejestrator");
    QTest::newRow("inny rejestrator na tym samym porcie") << "inny";
    QTest::newRow("rejestrator milczy") << "milczy";
    QTest::newRow("smieci w odpowiedzi na identyfikacje") << "smieci";
}

// Another program changed the hub's PAN ID after the page read it: "Dalej >" with no edits would put the old
// one back, so nothing is written and the operator is sent back to read again.
void TestStronaSieci::zmienionyPrzezInnyProgram() {
    Rekord rekord = RekordWzorcowy(0);
    rekord[154] = 5;
    s.hub->setNetRecord(rekord);
    OtworzStrone();
    // The number of saved copies before the click; the test checks later that no copy was added.
    const qsizetype kopie = ListaKopiiSieci().size();
    Rekord zmieniony = rekord;
    zmieniony[154] = 9;
    // The record is changed behind the page's back, after the page has read it.
    s.hub->setNetRecord(zmieniony);
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(
        s.okna->teksty,
        QStringList{QStringLiteral("UWAGA! Ustawienia rejestratora zmieniły się od odczytu. Nic nie zostało "
                                   "zapisane. Wróć i odczytaj je ponownie.")},
        5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
    QVERIFY(s.hub->netWrites().empty());
    // The hub still holds the other program's record.
    QVERIFY(s.hub->netRecord() == zmieniony);
    QCOMPARE(s.hub->restarts(), 0);
    QCOMPARE(ListaKopiiSieci().size(), kopie);
    QVERIFY(!QApplication::overrideCursor());
}

void TestStronaSieci::innyRejestratorNicNieDostaje() {
    QFETCH(QString, rejestrator);
    const Rekord rekord = RekordWzorcowy(0);
    s.hub->setNetRecord(rekord);
    OtworzStrone();
    // Each row breaks the identity check in its own way: a silent hub, a different serial number,
    // or a corrupted reply.
    const bool cichy = rejestrator == QLatin1String("milczy");
    if (cichy) {
        s.hub->setSilent(true);
    } else if (rejestrator == QLatin1String("inny")) {
        s.hub->setSerial(54321);
    } else {
        s.hub->injectOnce(hubsim::Fault::BadCrc, 3);
    }
    // Only the requests made after "Dalej >" are checked below.
    const size_t przed = s.hub->requestCount();
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    const bool inny = rejestrator == QLatin1String("inny");
    QTRY_COMPARE_WITH_TIMEOUT(s.okna->teksty, QStringList{inny ? INNY_REJESTRATOR : BrakKomunikacji}, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(),
                              inny ? QStringLiteral("USB") : QStringLiteral("USTAWSIECLOUD"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    const auto zadania = s.hub->requests();
    // Every request after the click is the same three-byte identity query, so no read and no write
    // got through.
    for (size_t i = przed; i < zadania.size(); ++i) {
        QCOMPARE(
            QByteArray::fromRawData(reinterpret_cast<const char*>(zadania[i].bytes.data()), 3).toHex(' '),
            QByteArray("f6 4a ab"));
    }
    QVERIFY(s.hub->netWrites().empty());
    QCOMPARE(s.hub->restarts(), 0);
    // The wizard stays usable: its new search finds the hub that answers.
    if (inny) {
        // The longer 10 s limit gives the wizard's new search time to connect to the hub.
        QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<QLabel>(s.w, "LabelStatusUSB")
                                     ->text()
                                     .startsWith(QStringLiteral("połączono z urządzeniem")),
                                 10000);
        QVERIFY(s.hub->netWrites().empty());
    }
}

void TestStronaSieci::ZapiszNowyPanId() {
    s.hub->setNetRecord(RekordWzorcowy(0));
    OtworzStrone();
    auto* pan = Kontrolka<TIntEdit>(s.w, "IntEditPanId");
    Kliknij(pan);
    QTest::keyClick(pan, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pan, QStringLiteral("9"));
    // The function returns without waiting; callers wait for the outcome they expect.
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
}

void TestStronaSieci::MilczPoRestarcie(int pominiete, bool zRestartem) {
    // The state is held by a shared_ptr copied into the observer, so it stays alive for as long as
    // the observer does after this function returns.
    struct TStan {
        std::atomic<bool> poRestarcie{false};
        std::atomic<int> pominiete{0};
    };
    auto stan = std::make_shared<TStan>();
    hubsim::Hub* hub = s.hub.get();
    // The observer runs before the hub answers, so silence set here already swallows this request.
    hub->setRequestObserver([hub, stan, pominiete, zRestartem](const hubsim::LoggedRequest& r) {
        // A request counts as the restart when its bytes 1 and 2 are 4A and 0A.
        const bool restart = r.bytes.size() > 2 && r.bytes[1] == 0x4A && r.bytes[2] == 0x0A;
        // Before the restart, each request sets poRestarcie to whether it was the restart; only
        // the restart is silenced, and only when zRestartem is set.
        if (!stan->poRestarcie) {
            stan->poRestarcie = restart;
            hub->setSilent(restart && zRestartem);
            return;
        }
        // After the restart, -1 keeps the hub silent for good. With 4, the counter values 0 to 3
        // pass the test, so four requests go unanswered and the fifth gets an answer.
        hub->setSilent(pominiete < 0 || stan->pominiete++ < pominiete);
    });
}

void TestStronaSieci::brakKopii_data() {
    QTest::addColumn<bool>("bezDomu");
    QTest::newRow("brak folderu domowego") << true;
    QTest::newRow("folder, ktorego nie da sie utworzyc") << false;
}

// No copy, no write: the message names the copies' folder where there is one, and reads whole without it.
void TestStronaSieci::brakKopii() {
    QFETCH(bool, bezDomu);
    // Both variables are saved so they can be put back after the click.
    const QByteArray dom = qgetenv("HOME");
    const QByteArray dane = qgetenv("XDG_DATA_HOME");
    QTemporaryDir katalog;
    QVERIFY(katalog.isValid());
    const QString plik = katalog.filePath(QStringLiteral("plik"));
    // An empty file is used, so a copies folder under XDG_DATA_HOME cannot be created.
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    s.hub->setNetRecord(RekordWzorcowy(0));
    OtworzStrone();
    if (bezDomu) {
        // With neither variable set there is no folder to name, so the message ends after its
        // first sentence.
        qunsetenv("HOME");
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", plik.toLocal8Bit());
    }
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label165"));
    const QString tekst = QStringLiteral(
        "UWAGA! Nie udało się zachować kopii ustawień sieci rejestratora, więc nic nie zostało zapisane.");
    QTRY_COMPARE_WITH_TIMEOUT(s.okna->teksty,
                              QStringList{bezDomu ? tekst
                                                  : tekst + QStringLiteral(" Folder kopii: ") + plik +
                                                        QStringLiteral("/veltra-config-tool/kopie")},
                              5000);
    qputenv("HOME", dom);
    qputenv("XDG_DATA_HOME", dane);
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
    QVERIFY(s.hub->netWrites().empty());
    QCOMPARE(s.hub->restarts(), 0);
}

void TestStronaSieci::powrotPoRestarcie_data() {
    // pominiete and zRestartem are passed to MilczPoRestarcie; tekst is the expected end-page
    // line, and %1 in it is replaced by the port path.
    QTest::addColumn<int>("pominiete");
    QTest::addColumn<bool>("zRestartem");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("wraca po chwili") << 4 << false
                                     << QStringLiteral(
                                            "Rejestrator uruchomił się ponownie i odpowiada na porcie %1.");
    QTest::newRow("nie wraca") << -1 << false
                               << QStringLiteral("Rejestrator nie odpowiedział w ciągu 2 s od ponownego "
                                                 "uruchomienia.");
    QTest::newRow("restart bez odpowiedzi")
        << -1 << true << QStringLiteral("Nie potwierdzono ponownego uruchomienia rejestratora.");
}

// After a confirmed write the hub is restarted and the page waits for it, hourglass and text shown, before
// the end page says how it came back.
void TestStronaSieci::powrotPoRestarcie() {
    QFETCH(int, pominiete);
    QFETCH(bool, zRestartem);
    QFETCH(QString, tekst);
    // A limit the page's own text names ("w ciągu 2 s"), looked at often enough for a hub that comes back
    // within it.
    const TProfilNaChwile profil([](TProfilCzasu& p) {
        p.odstepPowrotuMs = 200;
        p.limitPowrotuMs = 2000;
    });
    MilczPoRestarcie(pominiete, zRestartem);
    ZapiszNowyPanId();
    auto* czekaj = Kontrolka<QLabel>(s.w, "LabelCzekaj");
    // The page's waiting label has to show while the hub is being polled.
    QTRY_VERIFY_WITH_TIMEOUT(s.hub->requestCount() > 0 && czekaj->isVisible(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(s.Zadania(RESTART) > 0, 5000);
    QElapsedTimer odRestartu;
    odRestartu.start();
    if (!zRestartem) {
        QCOMPARE(czekaj->text(), QStringLiteral("Proszę czekać, rejestrator uruchamia się ponownie..."));
        // The operator cannot go on, nor back, before the hub answered or the limit passed.
        QTest::qWait(600);
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
        QVERIFY(QApplication::overrideCursor());
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label18"));
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 10000);
    if (pominiete < 0 && !zRestartem) {
        // The hub never comes back, so the 2000 ms limit has to run out. The timer starts only
        // once the restart is seen, so the bound is kept below that limit.
        QVERIFY2(odRestartu.elapsed() >= 1300, qPrintable(QString::number(odRestartu.elapsed())));
    }
    QVERIFY(!czekaj->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(Kontrolka<QLabel>(s.w, "LabelPowrot")->text(),
             tekst.contains(QLatin1String("%1")) ? tekst.arg(s.katalog.filePath(QStringLiteral("hub0")))
                                                 : tekst);
    QVERIFY(s.okna->teksty.isEmpty());
    // The page's read; the write with its copy, read-back and identity checks; the restart; then identity
    // requests only.
    const QStringList polecenia = s.Polecenia();
    const qsizetype restart = polecenia.indexOf(RESTART);
    // Before the restart the commands come in this order: the opening read, the copy and identity
    // checks, the write, and the read-back followed by identity checks.
    QCOMPARE(polecenia.mid(0, restart), (QStringList{ODCZYT_SIECI, TOZSAMOSC, ODCZYT_SIECI, TOZSAMOSC,
                                                     ZAPIS_SIECI, ODCZYT_SIECI, TOZSAMOSC, TOZSAMOSC}));
    const QStringList po = polecenia.mid(restart + 1);
    if (zRestartem) {
        // An unanswered restart is only ever followed by further restarts.
        QCOMPARE(QSet<QString>(po.begin(), po.end()), QSet<QString>{RESTART});
    } else {
        // More requests than were skipped: with 4 skipped, at least five identity queries, so the
        // answered one is included. A hub that never returns has to be polled more than twice.
        QVERIFY(po.size() > (pominiete < 0 ? 2 : pominiete));
        QCOMPARE(QSet<QString>(po.begin(), po.end()), QSet<QString>{TOZSAMOSC});
    }
    // The observer and the silence are cleared before the wizard is used again.
    s.hub->setRequestObserver({});
    s.hub->setSilent(false);

    // The line belongs to this visit: the end page reached again from the functions says nothing of it.
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "Label106"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    // The end page is opened directly, without a new write.
    s.w->Pokaz(TStrona::EKRANKONCOWY);
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"));
    QCOMPARE(Kontrolka<QLabel>(s.w, "LabelPowrot")->text(), QString());
}

// Closing the wizard while it waits for a silent hub ends the wait at its next look, not at the limit.
void TestStronaSieci::zamkniecieWTrakcieCzekania() {
    MilczPoRestarcie(-1);
    ZapiszNowyPanId();
    QTRY_VERIFY_WITH_TIMEOUT(s.Zadania(RESTART) > 0, 5000);
    // More than four identity queries show the wait is well underway before the window closes.
    QTRY_VERIFY_WITH_TIMEOUT(s.Zadania(TOZSAMOSC) > 4, 5000);
    QVERIFY(Kontrolka<QLabel>(s.w, "LabelCzekaj")->isVisible());
    QElapsedTimer zamykanie;
    zamykanie.start();
    // Closing and destroying the wizard has to return within 5 s; the observer still silences
    // every request.
    s.w->close();
    s.w.reset();
    QVERIFY2(zamykanie.elapsed() < 5000, qPrintable(QString::number(zamykanie.elapsed())));
    // The observer is removed only after the wizard is gone, so the wizard's last requests still
    // go unanswered.
    s.hub->setRequestObserver({});
}

int main(int argc, char* argv[]) {
    // The variables are set before QApplication is built, so they are in place when it starts;
    // offscreen lets the window show without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestStronaSieci test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_strona_sieci.moc"
