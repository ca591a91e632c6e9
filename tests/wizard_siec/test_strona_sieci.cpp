#include "stanowisko.h"

#include <QGroupBox>
#include <QRadioButton>

#include <array>
#include <cstring>

namespace {
using Rekord = std::array<uint8_t, 220>;

const QString BrakKomunikacji = QStringLiteral("UWAGA! Brak komunkacji z centralką");
const QColor Srebrny(192, 192, 192);
const QColor Niebieski(35, 118, 174);
constexpr uint8_t SERWIS = 0x4A;

// Every byte distinct from its neighbours and non-zero, so that a byte moved or zeroed shows.
Rekord RekordWzorcowy(uint8_t ip_from_dhcp) {
    Rekord r{};
    for (size_t i = 0; i < r.size(); ++i) {
        r[i] = static_cast<uint8_t>(1 + (i * 37) % 255);
    }
    r[83] = ip_from_dhcp;
    r[154] = 5;
    return r;
}

QByteArray Bajty(const Rekord& r) {
    return QByteArray(reinterpret_cast<const char*>(r.data()), int(r.size()));
}
} // namespace

// The network and radio settings page of the real wizard against the simulated hub.
class TestStronaSieci : public QObject {
    Q_OBJECT

  private slots:
    void init() { s.Uruchom(); }
    void cleanup() { s.Zatrzymaj(); }

    void stronaZRekordu_data();
    void stronaZRekordu();
    void przelaczanieTrybu_data();
    void przelaczanieTrybu();
    void zapisWpisanychWartosci_data();
    void zapisWpisanychWartosci();
    void sprawdzeniePolaczenia_data();
    void sprawdzeniePolaczenia();
    void nieudanyOdczytNieOtwieraStrony();
    void nieudanyZapisZostajeNaStronie();

  private:
    void OtworzStrone();
    // The mode shown: 'A' automatic address, 'S' fixed address; the group, colours and focus must agree.
    void SprawdzTryb(QChar tryb);
    QWidget* Kontrolka(const QString& nazwa) { return s.w->findChild<QWidget*>(nazwa); }

    TStanowisko s;
};

void TestStronaSieci::OtworzStrone() {
    Kliknij(s.w->Imagesiec);
    Kliknij(s.w->lbDalejFunkcje);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), 5000);
    QVERIFY(!QApplication::overrideCursor());
}

void TestStronaSieci::SprawdzTryb(QChar tryb) {
    const bool automatyczny = tryb == QLatin1Char('A');
    QCOMPARE(s.w->RadioButton1->isChecked(), automatyczny);
    QCOMPARE(s.w->RadioButton2->isChecked(), !automatyczny);
    QCOMPARE(s.w->GroupBox2->isEnabled(), !automatyczny);
    const QColor kolor = automatyczny ? Srebrny : Niebieski;
    for (const char* nazwa : {"Label160", "Label161", "Label162"}) {
        QCOMPARE(Kontrolka(QLatin1String(nazwa))->palette().color(QPalette::WindowText), kolor);
    }
    for (TIntEdit* e : s.w->GroupBox2->findChildren<TIntEdit*>()) {
        QCOMPARE(e->palette().color(QPalette::Disabled, QPalette::Text), kolor);
        QCOMPARE(e->palette().color(QPalette::Active, QPalette::Text), kolor);
    }
    if (!automatyczny) {
        QVERIFY(s.w->IntEdit3->hasFocus());
        QCOMPARE(s.w->IntEdit3->selectedText(), s.w->IntEdit3->text());
    }
}

void TestStronaSieci::stronaZRekordu_data() {
    QTest::addColumn<int>("dhcp");
    QTest::addColumn<bool>("automatyczny");
    QTest::addColumn<bool>("staly");
    QTest::addColumn<int>("wyslanyTryb");
    QTest::newRow("staly adres") << 0 << false << true << 0;
    QTest::newRow("adres automatyczny") << 1 << true << false << 1;
    QTest::newRow("nieznany tryb") << 2 << false << false << 0;
}

void TestStronaSieci::stronaZRekordu() {
    QFETCH(int, dhcp);
    QFETCH(bool, automatyczny);
    QFETCH(bool, staly);
    QFETCH(int, wyslanyTryb);
    const Rekord rekord = RekordWzorcowy(static_cast<uint8_t>(dhcp));
    s.hub->setNetRecord(rekord);
    OtworzStrone();

    const std::pair<const char*, int> oktety[] = {
        {"IntEdit3", 0},   {"IntEdit5", 1},   {"IntEdit18", 2},     {"IntEdit19", 3}, {"IntEdit24", 4},
        {"IntEdit25", 5},  {"IntEdit26", 6},  {"IntEdit27", 7},     {"IntEdit20", 8}, {"IntEdit21", 9},
        {"IntEdit22", 10}, {"IntEdit23", 11}, {"IntEditPanId", 154}};
    for (auto [nazwa, przesuniecie] : oktety) {
        QCOMPARE(qobject_cast<TIntEdit*>(Kontrolka(QLatin1String(nazwa)))->text(),
                 QString::number(rekord[przesuniecie]));
    }
    QCOMPARE(s.w->RadioButton1->isChecked(), automatyczny);
    QCOMPARE(s.w->RadioButton2->isChecked(), staly);
    if (dhcp != 2) {
        SprawdzTryb(automatyczny ? QLatin1Char('A') : QLatin1Char('S'));
    } else {
        QVERIFY(s.w->GroupBox2->isEnabled());
        QCOMPARE(s.w->Label160->palette().color(QPalette::WindowText), Niebieski);
    }

    // A second click while the write is on the link adds nothing.
    Kliknij(s.w->Label165);
    QVERIFY(QApplication::overrideCursor());
    Kliknij(s.w->Label165);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.hub->restarts(), 1, 5000);
    QVERIFY(!QApplication::overrideCursor());
    Rekord oczekiwany = rekord;
    oczekiwany[83] = static_cast<uint8_t>(wyslanyTryb);
    QCOMPARE(s.hub->netWrites().size(), size_t(1));
    QCOMPARE(Bajty(s.hub->netWrites().front()).toHex(' '), Bajty(oczekiwany).toHex(' '));
    // The restart follows the write.
    const auto zadania = s.hub->requests();
    QCOMPARE(zadania.back().bytes[2], uint8_t(0x0A));
    QCOMPARE(zadania[zadania.size() - 2].bytes[2], uint8_t(0x03));
    QVERIFY(s.okna->teksty.isEmpty());
}

void TestStronaSieci::przelaczanieTrybu_data() {
    QTest::addColumn<int>("dhcp");
    QTest::addColumn<QStringList>("klikniecia");
    QTest::addColumn<QString>("tryby");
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
        Kliknij(Kontrolka(klikniecia[i]));
        SprawdzTryb(tryby[i]);
        if (QTest::currentTestFailed()) {
            qWarning() << "po kliknieciu" << i + 1;
            return;
        }
    }
    QCOMPARE(s.hub->requestCount(), size_t(1));
}

void TestStronaSieci::zapisWpisanychWartosci_data() {
    QTest::addColumn<QStringList>("pola");
    QTest::addColumn<QStringList>("wpisy");
    QTest::addColumn<QList<int>>("przesuniecia");
    QTest::addColumn<QByteArray>("bajty");
    QTest::newRow("192.168.1.50 / 255.255.255.0 / 192.168.1.1, PAN ID 7")
        << QStringList{"IntEdit3",  "IntEdit5",  "IntEdit18",   "IntEdit19", "IntEdit20",
                       "IntEdit21", "IntEdit22", "IntEdit23",   "IntEdit24", "IntEdit25",
                       "IntEdit26", "IntEdit27", "IntEditPanId"}
        << QStringList{"192", "168", "1", "50", "255", "255", "255", "0", "192", "168", "1", "1", "7"}
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 154}
        << QByteArray::fromHex("C0A80132 C0A80101 FFFFFF00 07");
    QTest::newRow("300 w oktecie, ktory ma fokus")
        << QStringList{"IntEdit19"} << QStringList{"300"} << QList<int>{3} << QByteArray::fromHex("FF");
    QTest::newRow("300 w oktecie, ktory stracil fokus")
        << QStringList{"IntEdit3", "IntEdit5"} << QStringList{"300", "2"} << QList<int>{0, 1}
        << QByteArray::fromHex("FF02");
    QTest::newRow("oktet ujemny") << QStringList{"IntEdit20"} << QStringList{"-5"} << QList<int>{8}
                                  << QByteArray::fromHex("00");
    QTest::newRow("litery odrzucone")
        << QStringList{"IntEdit24"} << QStringList{"1a2"} << QList<int>{4} << QByteArray::fromHex("0C");
    QTest::newRow("PAN ID ponad zakres")
        << QStringList{"IntEditPanId"} << QStringList{"300"} << QList<int>{154} << QByteArray::fromHex("10");
    QTest::newRow("PAN ID zero") << QStringList{"IntEditPanId"} << QStringList{"0"} << QList<int>{154}
                                 << QByteArray::fromHex("01");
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
        QWidget* pole = Kontrolka(pola[i]);
        Kliknij(pole);
        QVERIFY(pole->hasFocus());
        QTest::keyClick(pole, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pole, wpisy[i]);
    }
    Kliknij(s.w->Label165);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
    QCOMPARE(s.hub->netWrites().size(), size_t(1));
    Rekord oczekiwany = rekord;
    for (int i = 0; i < przesuniecia.size(); ++i) {
        oczekiwany[przesuniecia[i]] = static_cast<uint8_t>(bajty[i]);
    }
    QCOMPARE(Bajty(s.hub->netWrites().front()).toHex(' '), Bajty(oczekiwany).toHex(' '));
    QTRY_COMPARE_WITH_TIMEOUT(s.hub->restarts(), 1, 5000);
}

void TestStronaSieci::sprawdzeniePolaczenia_data() {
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
    Kliknij(s.w->SpeedButton5);
    QVERIFY(QApplication::overrideCursor());
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
    QCOMPARE(s.okna->teksty, komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
    if (!komunikat.isEmpty()) {
        QCOMPARE(s.okna->tytuly, QStringList{QStringLiteral("Veltra soft")});
    }
    QCOMPARE(s.Zadania(SERWIS, 0x42), size_t(status < 0 ? 3 : 1));
    QCOMPARE(s.hub->requestCount(), s.Zadania(SERWIS, 0x42) + 1);
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
}

void TestStronaSieci::nieudanyOdczytNieOtwieraStrony() {
    const Rekord rekord = RekordWzorcowy(1);
    s.hub->setNetRecord(rekord);
    s.hub->setSilent(true);
    Kliknij(s.w->Imagesiec);
    Kliknij(s.w->lbDalejFunkcje);
    QTRY_COMPARE_WITH_TIMEOUT(s.okna->teksty, QStringList{BrakKomunikacji}, 5000);
    QCOMPARE(s.okna->tytuly, QStringList{QStringLiteral("Veltra soft")});
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(s.hub->requestCount(), s.Zadania(SERWIS, 0x02));
    QVERIFY(s.hub->netWrites().empty());

    // Once the hub answers, the page opens with what it holds.
    s.hub->setSilent(false);
    OtworzStrone();
    QCOMPARE(std::memcmp(&s.w->FUstawieniaLAN, rekord.data(), rekord.size()), 0);
    QVERIFY(s.w->RadioButton1->isChecked());
    QCOMPARE(s.okna->teksty.size(), 1);
}

void TestStronaSieci::nieudanyZapisZostajeNaStronie() {
    const Rekord rekord = RekordWzorcowy(0);
    s.hub->setNetRecord(rekord);
    OtworzStrone();
    s.hub->setSilent(true);
    Kliknij(s.w->Label165);
    QTRY_COMPARE_WITH_TIMEOUT(s.okna->teksty, QStringList{BrakKomunikacji}, 5000);
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(s.Zadania(SERWIS, 0x03), size_t(3));
    QCOMPARE(s.Zadania(SERWIS, 0x0A), size_t(0));

    // The same settings go out again once the hub answers, and only then the hub is restarted.
    s.hub->setSilent(false);
    Kliknij(s.w->Label165);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.hub->restarts(), 1, 5000);
    QCOMPARE(s.hub->netWrites().size(), size_t(1));
    QCOMPARE(Bajty(s.hub->netWrites().front()).toHex(' '), Bajty(rekord).toHex(' '));
    QCOMPARE(s.okna->teksty.size(), 1);
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestStronaSieci test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_strona_sieci.moc"
