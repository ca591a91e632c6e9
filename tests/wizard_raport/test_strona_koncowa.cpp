// The closing page after each way to it, in the real wizard against the simulated hub: it says the
// configuration was sent only when something was, and lists what the hub confirmed.

#include "czujnik_testowy.h"
#include "etykieta_link.h"
#include "jezyk.h"
#include "kafel.h"
#include "klik.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "stanowisko.h"
#include "straz_klikniec.h"
#include "strona_czujniki.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>

class TestStronaKoncowa : public QObject {
    Q_OBJECT

    TStanowisko s;

    QString Tytul() const { return Kontrolka<QLabel>(s.w, "Label105")->text(); }
    QString Lista() const { return Kontrolka<QLabel>(s.w, "LabelWizyta")->text(); }

    void Otworz(const char* kafel, const char* strona) {
        Kliknij(Kontrolka<TKafel>(s.w, kafel));
        Kliknij(Kontrolka<QWidget>(s.w, "lbDalejFunkcje"));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QString::fromLatin1(strona), 5000);
    }

    void Zegar(bool ustaw) {
        Otworz("Imageczas", "USTAWCZAS");
        if (ustaw) {
            Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton4"));
            QTRY_VERIFY_WITH_TIMEOUT(!Kontrolka<QLabel>(s.w, "LabelCzekajCzas")->isVisible(), 5000);
            QVERIFY(s.okna->teksty.isEmpty());
        }
        Kliknij(Kontrolka<QWidget>(s.w, "LabelDalejCzas"));
    }

    void Usuniecie() {
        Otworz("Imageczujniki", "EKRANCZUJNIKI");
        auto* strona = s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI);
        QTRY_VERIFY_WITH_TIMEOUT(!strona->CzekaNaListe(), 5000);
        // The grid opens with its first row current: 4711.
        s.okna->odpowiedz = QStringLiteral("Tak");
        Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.okna->teksty.contains(QStringLiteral("Czujnik został usunięty")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!strona->CzekaNaListe(), 5000);
        Kliknij(Kontrolka<QWidget>(s.w, "Label35"));
    }

    void Siec() {
        Otworz("Imagesiec", "USTAWSIECLOUD");
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
        Kliknij(Kontrolka<QWidget>(s.w, "Label165"));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!Kontrolka<QLabel>(s.w, "LabelPowrot")->text().isEmpty(), 10000);
    }

    // From the end page back to the functions, for the next thing the visit does.
    void DoFunkcji() {
        Kliknij(Kontrolka<QWidget>(s.w, "Label106"));
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    }

    // A sensor joins the pairing search, and "Dalej >" ends it.
    void Parowanie() {
        Otworz("Imageczujniki", "EKRANCZUJNIKI");
        QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(),
                                 5000);
        Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton2"));
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WLACZCZUJNIKI"));
        s.hub->queueJoining(Czujnik(6001), 1);
        Kliknij(Kontrolka<QWidget>(s.w, "Label31"));
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("DODAJCZUJNIKI"));
        QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(s.w, "LabelDalejSzukaj")->tag(), 1, 10000);
        Kliknij(Kontrolka<QWidget>(s.w, "LabelDalejSzukaj"));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(),
                                 10000);
        Kliknij(Kontrolka<QWidget>(s.w, "Label35"));
    }

    // No two visible parts of the page stand on each other, and each stands within the page.
    void BezNakladania() {
        QWidget* strona = s.w->findChild<QWidget*>(QStringLiteral("EKRANKONCOWY"));
        QList<QWidget*> widoczne;
        for (QWidget* d : strona->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (d->isVisible()) {
                widoczne << d;
            }
        }
        QVERIFY(widoczne.size() >= 6);
        for (qsizetype i = 0; i < widoczne.size(); ++i) {
            const QRect a = widoczne[i]->geometry();
            QVERIFY2(strona->rect().contains(a), qPrintable(widoczne[i]->objectName()));
            for (qsizetype j = i + 1; j < widoczne.size(); ++j) {
                QVERIFY2(!a.intersects(widoczne[j]->geometry()),
                         qPrintable(widoczne[i]->objectName() + QStringLiteral(" / ") +
                                    widoczne[j]->objectName()));
            }
        }
    }

  private slots:
    void init() {
        // The language is the wizard's from its start, as the program loads it before the window.
        if (QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String(", en"))) {
            QVERIFY(ZaladujTlumaczenia(*QCoreApplication::instance(), QStringLiteral("en")));
        }
        s.Uruchom();
        s.hub->addSensor(Czujnik(4711));
        s.hub->addSensor(Czujnik(4712));
    }
    void cleanup() {
        s.Zatrzymaj();
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
    }

    void poPrzebiegu_data() {
        QTest::addColumn<QString>("przebieg");
        QTest::addColumn<QString>("tytul");
        // The beginnings of the list's lines, in order.
        QTest::addColumn<QStringList>("linie");
        const QString wyslane = QStringLiteral("Dane konfiguracyjne zostały wysłane do rejestratora");
        QTest::newRow("nic nie zapisano") << "nic"
                                          << "Do rejestratora nie wysłano żadnych zmian." << QStringList{};
        QTest::newRow("zegar") << "zegar" << wyslane
                               << QStringList{"• Zegar rejestratora ustawiony na " +
                                              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))};
        QTest::newRow("usuniecie") << "usuniecie" << wyslane << QStringList{"• Usunięte czujniki: 4711."};
        // The restart's outcome stands in the line under the list, so the list does not say it twice.
        QTest::newRow("siec z restartem")
            << "siec" << wyslane
            << QStringList{"• Ustawienia sieci zapisane w rejestratorze.", "• Kopia poprzednich ustawień: /"};
    }

    void poPrzebiegu() {
        QFETCH(QString, przebieg);
        QFETCH(QString, tytul);
        QFETCH(QStringList, linie);
        if (przebieg == QLatin1String("nic") || przebieg == QLatin1String("zegar")) {
            Zegar(przebieg == QLatin1String("zegar"));
        } else if (przebieg == QLatin1String("usuniecie")) {
            Usuniecie();
        } else {
            Siec();
        }
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
        QCOMPARE(Tytul(), tytul);
        const QStringList widziane = Lista().isEmpty() ? QStringList() : Lista().split(QLatin1Char('\n'));
        QCOMPARE(widziane.size(), linie.size());
        for (int i = 0; i < linie.size(); ++i) {
            QVERIFY2(widziane[i].startsWith(linie[i]), qPrintable(widziane[i]));
        }
        BezNakladania();
        if (przebieg != QLatin1String("siec")) {
            return;
        }
        QVERIFY(s.w->Kontekst().Wizyta().siec->wrocil.value_or(false));
        // Come back to the page later: the line under the list is gone, so the list says how it came back.
        s.w->Pokaz(TStrona::WYBORFUNKCJI);
        s.w->Pokaz(TStrona::EKRANKONCOWY);
        QCOMPARE(Kontrolka<QLabel>(s.w, "LabelPowrot")->text(), QString());
        QVERIFY2(Lista().endsWith(QStringLiteral("• Rejestrator uruchomił się ponownie i odpowiada: ") +
                                  s.katalog.filePath(QStringLiteral("hub0")) + QLatin1Char('.')),
                 qPrintable(Lista()));
    }

    void uklad_data() {
        QTest::addColumn<bool>("przebiegiem");
        // Sensors removed and paired, each list as long.
        QTest::addColumn<int>("czujnikow");
        QTest::addColumn<bool>("dwaUrzadzenia");
        QTest::newRow("pelna wizyta w kreatorze, pl") << true << 1 << false;
        QTest::newRow("pelna wizyta, en") << false << 1 << false;
        QTest::newRow("najdluzsza wizyta, pl") << false << 64 << true;
        QTest::newRow("najdluzsza wizyta, en") << false << 64 << true;
    }

    // After a full visit (clock, removal, pairing, network with its restart line) nothing on the end page
    // stands on anything else, at any length of the list and in either language; a list longer than the
    // page scrolls, every line still there.
    void uklad() {
        QFETCH(bool, przebiegiem);
        QFETCH(int, czujnikow);
        QFETCH(bool, dwaUrzadzenia);
        if (przebiegiem) {
            Zegar(true);
            DoFunkcji();
            Usuniecie();
            DoFunkcji();
            Parowanie();
            DoFunkcji();
            Siec();
        } else {
            TWizyta& w = s.w->Kontekst().Wizyta();
            w.zegarUstawiony = QDateTime::currentDateTime();
            for (int i = 0; i < czujnikow; ++i) {
                w.usuniete << 1000000 + i;
                w.sparowane << 2000000 + i;
            }
            w.siec =
                TZapisSieci{QDateTime::currentDateTime(), QStringLiteral("192.168.100.200"), std::nullopt,
                            QStringLiteral("/home/instalator/.local/share/veltra-config-tool/kopie/"
                                           "12345-20261214-213000.bin")};
            w.siec->wrocil = !dwaUrzadzenia;
            s.w->Pokaz(TStrona::EKRANKONCOWY);
            const QString powrot =
                dwaUrzadzenia
                    ? QCoreApplication::translate("TStronaSieci",
                                                  "Dwa urządzenia odpowiadają jako ten rejestrator (%1); "
                                                  "kreator nic do niego nie wyśle.")
                          .arg(QStringLiteral("192.168.100.200, 192.168.100.201"))
                    : QCoreApplication::translate(
                          "TStronaSieci", "Rejestrator uruchomił się ponownie i odpowiada pod adresem %1.")
                          .arg(QStringLiteral("192.168.100.200"));
            emit s.w->Kontekst().PowrotPoRestarcie(powrot);
        }
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
        QVERIFY(!Kontrolka<QLabel>(s.w, "LabelPowrot")->text().isEmpty());
        // Clock, removed, paired, network, copy: the restart's outcome stands in the line under the list.
        QCOMPARE(Lista().split(QLatin1Char('\n')).size(), 5);
        BezNakladania();
        auto* przewijanie = Kontrolka<QScrollArea>(s.w, "PrzewijanieWizyty");
        // What the area does not show scrolls into view, from the keyboard too.
        QTRY_COMPARE(
            przewijanie->verticalScrollBar()->maximum(),
            std::max(0, Kontrolka<QLabel>(s.w, "LabelWizyta")->height() - przewijanie->viewport()->height()));
        const bool przewija = przewijanie->verticalScrollBar()->maximum() > 0;
        QCOMPARE(przewija, czujnikow > 1);
        QCOMPARE(przewijanie->focusPolicy(), przewija ? Qt::TabFocus : Qt::NoFocus);
        // Come back later: the restart line has gone into the list, and still nothing overlaps.
        DoFunkcji();
        s.w->Pokaz(TStrona::EKRANKONCOWY);
        QCOMPARE(Lista().split(QLatin1Char('\n')).size(), 6);
        BezNakladania();
    }
};

QTEST_MAIN(TestStronaKoncowa)
#include "test_strona_koncowa.moc"
