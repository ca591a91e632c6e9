// The closing page after each way to it, in the real wizard against the simulated hub: it says the
// configuration was sent only when something was, and lists what the hub confirmed.

#include "czujnik_testowy.h"
#include "kafel.h"
#include "klik.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "stanowisko.h"
#include "straz_klikniec.h"
#include "strona_czujniki.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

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
        // The current row is the last listed: 4712.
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

  private slots:
    void init() {
        s.Uruchom();
        s.hub->addSensor(Czujnik(4711));
        s.hub->addSensor(Czujnik(4712));
    }
    void cleanup() { s.Zatrzymaj(); }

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
        QTest::newRow("usuniecie") << "usuniecie" << wyslane << QStringList{"• Usunięte czujniki: 4712."};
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
        QVERIFY(!Kontrolka<QLabel>(s.w, "LabelWizyta")
                     ->geometry()
                     .intersects(Kontrolka<QLabel>(s.w, "LabelPowrot")->geometry()));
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
};

QTEST_MAIN(TestStronaKoncowa)
#include "test_strona_koncowa.moc"
