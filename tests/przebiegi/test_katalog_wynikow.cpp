/*
 * Checks the outcome catalogue KatalogWynikow against every TWynik value, the man page and the Qt
 * translation file. Each outcome must have exactly one row, and codes must be unique lowercase
 * words joined by hyphens. Every error code must be listed in the man page's JSON OUTPUT section,
 * and each Polish text must have a finished English translation. The code and exit status of each
 * outcome must stay fixed, and WynikZapisu must map a write stage and link code to the right
 * outcome.
 */
#include "katalog_wynikow.h"
#include "kody.h"
#include "kody_tabela.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

// The outcome catalogue is what scripts and operators read: a code must name one outcome, be in the man
// page, and have its Polish text translated.
class TestKatalogWynikow : public QObject {
    Q_OBJECT
  private slots:
    void kazdyWynikMaJedenWiersz();
    void kodyJednoznaczne();
    void kodyOpisaneWStronieMan();
    void tekstyPrzetlumaczone();
    void stabilneKodyIStatusy_data();
    void stabilneKodyIStatusy();
    void wynikZapisu_data();
    void wynikZapisu();
};

namespace {

// Builds each TWynik by casting the integers 0 to Nieudany, so it covers the enumeration only as
// far as its values run without gaps up to Nieudany.
QList<TWynik> WszystkieWyniki() {
    QList<TWynik> wyniki;
    for (int i = 0; i <= int(TWynik::Nieudany); ++i) {
        wyniki << TWynik(i);
    }
    return wyniki;
}

// Finished English translations of the context "TWynik", by Polish source text.
QHash<QString, QString> TlumaczeniaAngielskie() {
    // A missing file gives an empty table, so tekstyPrzetlumaczone fails on its first row instead
    // of here.
    QFile plik(QStringLiteral(PLIK_TLUMACZEN));
    if (!plik.open(QIODevice::ReadOnly)) {
        return {};
    }
    QHash<QString, QString> tlumaczenia;
    QXmlStreamReader xml(&plik);
    QString kontekst;
    QString zrodlo;
    // Walks a Qt Linguist .ts file, remembering the last context name and the last source text
    // met, so each translation is filed under the source read just before it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            kontekst = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            zrodlo = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && kontekst == QLatin1String("TWynik")) {
            // A translation marked unfinished is dropped even if it has text, so only finished
            // English counts.
            const bool niegotowe =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString tekst = xml.readElementText();
            // An empty translation is skipped as well, which makes the Polish text count as
            // untranslated.
            if (!niegotowe && !tekst.isEmpty()) {
                tlumaczenia.insert(zrodlo, tekst);
            }
        }
    }
    return tlumaczenia;
}

} // namespace

void TestKatalogWynikow::kazdyWynikMaJedenWiersz() {
    QSet<TWynik> widziane;
    for (const TOpisWyniku& o : KatalogWynikow()) {
        // A second row for the same outcome fails, naming it by its English text.
        QVERIFY2(!widziane.contains(o.wynik), o.angielski);
        widziane.insert(o.wynik);
    }
    for (const TWynik w : WszystkieWyniki()) {
        QVERIFY2(widziane.contains(w), qPrintable(QString::number(int(w))));
        // OpisWyniku must return each outcome's own row.
        QCOMPARE(OpisWyniku(w).wynik, w);
    }
}

void TestKatalogWynikow::kodyJednoznaczne() {
    QHash<QString, TWynik> kody;
    for (const TWynik w : WszystkieWyniki()) {
        // Ok and Centrala have no code of their own; for Centrala the code comes from the link
        // code passed with it, as the second loop checks.
        const bool bezKodu = w == TWynik::Ok || w == TWynik::Centrala;
        const QString kod = KodWyniku(w);
        if (bezKodu) {
            QVERIFY2(QString::fromLatin1(OpisWyniku(w).kod).isEmpty(), qPrintable(kod));
            continue;
        }
        // Lowercase ASCII words joined by single hyphens, for example no-such-port; a leading,
        // trailing or doubled hyphen fails.
        QVERIFY2(QRegularExpression(QStringLiteral("^[a-z]+(-[a-z]+)*$")).match(kod).hasMatch(),
                 qPrintable(kod));
        QVERIFY2(!kody.contains(kod), qPrintable(kod));
        kody.insert(kod, w);
    }
    QSet<QString> kodyLacza;
    // Link code names must be unique too, and Centrala with a link code must report that code's
    // name.
    for (const int32_t kod : KodyWynikow()) {
        QVERIFY2(!kodyLacza.contains(NazwaKodu(kod)), qPrintable(NazwaKodu(kod)));
        kodyLacza.insert(NazwaKodu(kod));
        QCOMPARE(KodWyniku(TWynik::Centrala, kod), NazwaKodu(kod));
    }
}

void TestKatalogWynikow::kodyOpisaneWStronieMan() {
    QFile plik(QStringLiteral(STRONA_MAN));
    QVERIFY(plik.open(QIODevice::ReadOnly));
    const QString strona = QString::fromUtf8(plik.readAll());
    const qsizetype poczatek = strona.indexOf(QLatin1String(".SH JSON OUTPUT"));
    // Searching from one past the heading finds the next .SH, which ends the section, rather than
    // the heading itself.
    const qsizetype koniec = strona.indexOf(QLatin1String(".SH"), poczatek + 1);
    QVERIFY(poczatek >= 0 && koniec > poczatek);
    const QString rozdzial = strona.mid(poczatek, koniec - poczatek);
    const QStringList kody = WszystkieKodyBledow();
    // The list must hold outcome codes and link codes alike, but not the name of the success code.
    QVERIFY(kody.contains(KodWyniku(TWynik::Uzycie)));
    QVERIFY(kody.contains(NazwaKodu(KOD_BRAK_ODPOWIEDZI)));
    QVERIFY(!kody.contains(NazwaKodu(KOD_OK)));
    for (const QString& kod : kody) {
        QString wpis = kod;
        // In the man page source a hyphen is written as \-, so each code is looked for in that
        // form, alone on a line after .B.
        wpis.replace(QLatin1Char('-'), QLatin1String("\\-"));
        const QRegularExpression wiersz(QStringLiteral("^\\.B %1$").arg(QRegularExpression::escape(wpis)),
                                        QRegularExpression::MultilineOption);
        QVERIFY2(wiersz.match(rozdzial).hasMatch(), qPrintable(kod));
    }
}

void TestKatalogWynikow::tekstyPrzetlumaczone() {
    const QHash<QString, QString> angielskie = TlumaczeniaAngielskie();
    for (const TOpisWyniku& o : KatalogWynikow()) {
        const QString polski = QString::fromUtf8(o.polski);
        const QString angielski = QString::fromLatin1(o.angielski);
        QVERIFY2(!angielski.isEmpty(), qPrintable(polski));
        QVERIFY2(!polski.isEmpty(), o.angielski);
        // An English text that merely copies the Polish one is caught here.
        QVERIFY2(polski != angielski, o.angielski);
        QVERIFY2(angielskie.contains(polski), qPrintable(polski));
        // The finished translation must differ from the Polish source it translates.
        QVERIFY2(angielskie.value(polski) != polski, qPrintable(polski));
        // Without a translator loaded the wizard shows the Polish source.
        QCOMPARE(TekstWyniku(o.wynik), polski);
    }
}

// The codes and statuses scripts depend on; a change here breaks them.
void TestKatalogWynikow::stabilneKodyIStatusy_data() {
    QTest::addColumn<TWynik>("wynik");
    QTest::addColumn<QString>("kod");
    QTest::addColumn<int>("wyjscie");
    // Each row is named by its code, so a failing row shows which code changed.
    const auto wiersz = [](TWynik w, const char* kod, int wyjscie) {
        QTest::newRow(kod) << w << QString::fromLatin1(kod) << wyjscie;
    };
    wiersz(TWynik::Uzycie, "usage", 2);
    wiersz(TWynik::BrakKatalogu, "no-folder", 1);
    wiersz(TWynik::Dziennik, "log", 2);
    wiersz(TWynik::Plik, "file", 1);
    wiersz(TWynik::PlikIstnieje, "file-exists", 2);
    wiersz(TWynik::PlikNazw, "names-file", 1);
    wiersz(TWynik::BrakHuba, "no-hub", 1);
    wiersz(TWynik::PowtorzonyNumer, "duplicate-serial", 1);
    wiersz(TWynik::Siec, "network", 1);
    wiersz(TWynik::BrakPortu, "no-such-port", 1);
    wiersz(TWynik::BrakUprawnien, "permission", 1);
    wiersz(TWynik::PortZajety, "busy", 1);
    wiersz(TWynik::NieZarejestrowany, "not-registered", 1);
    wiersz(TWynik::InnyHub, "another-hub", 1);
    wiersz(TWynik::Zmieniony, "changed", 1);
    wiersz(TWynik::BrakKopii, "no-backup", 1);
    wiersz(TWynik::NiePotwierdzony, "not-confirmed", 1);
    wiersz(TWynik::ZlyAdresStaly, "bad-address", 2);
    wiersz(TWynik::KolizjaPan, "pan-clash", 2);
    wiersz(TWynik::PanNiesprawdzony, "pan-unchecked", 2);
    wiersz(TWynik::OdbiorBezLacza, "aborted-no-link", 1);
    wiersz(TWynik::OdbiorInnyHub, "aborted-other-hub", 1);
    wiersz(TWynik::Nieudany, "failed", 1);
}

void TestKatalogWynikow::stabilneKodyIStatusy() {
    QFETCH(TWynik, wynik);
    QFETCH(QString, kod);
    QFETCH(int, wyjscie);
    QCOMPARE(KodWyniku(wynik), kod);
    QCOMPARE(WyjscieWyniku(wynik), wyjscie);
}

void TestKatalogWynikow::wynikZapisu_data() {
    QTest::addColumn<TEtapZapisu>("etap");
    QTest::addColumn<int32_t>("kod");
    QTest::addColumn<TWynik>("wynik");
    // The stage and the code together choose the outcome: some stages map to a fixed outcome,
    // while Zapis, OdczytZwrotny and BrakOdpowiedzi pass the link code on as Centrala.
    QTest::newRow("potwierdzony") << TEtapZapisu::Potwierdzony << int32_t(KOD_OK) << TWynik::Ok;
    QTest::newRow("inny rejestrator") << TEtapZapisu::InnyRejestrator << int32_t(KOD_OK) << TWynik::InnyHub;
    QTest::newRow("cisza przy tozsamosci")
        << TEtapZapisu::BrakOdpowiedzi << int32_t(KOD_BRAK_ODPOWIEDZI) << TWynik::Centrala;
    QTest::newRow("zmieniony") << TEtapZapisu::Zmieniony << int32_t(KOD_OK) << TWynik::Zmieniony;
    QTest::newRow("zapis") << TEtapZapisu::Zapis << int32_t(KOD_ZLE_CRC) << TWynik::Centrala;
    QTest::newRow("odczyt zwrotny") << TEtapZapisu::OdczytZwrotny << int32_t(KOD_ZLA_FUNKCJA)
                                    << TWynik::Centrala;
    QTest::newRow("niezgodny") << TEtapZapisu::Niezgodny << int32_t(KOD_OK) << TWynik::NiePotwierdzony;
    // A copy that could not be kept on disk is the catalogue's; one the hub did not give is the link's.
    QTest::newRow("kopia na dysku") << TEtapZapisu::Kopia << int32_t(KOD_OK) << TWynik::BrakKopii;
    // Same stage as the row above; only the code moves Kopia from BrakKopii to Centrala.
    QTest::newRow("kopia bez odczytu")
        << TEtapZapisu::Kopia << int32_t(KOD_BRAK_ODPOWIEDZI) << TWynik::Centrala;
}

void TestKatalogWynikow::wynikZapisu() {
    QFETCH(TEtapZapisu, etap);
    QFETCH(int32_t, kod);
    QFETCH(TWynik, wynik);
    TWynikZapisu w;
    w.etap = etap;
    w.kod = kod;
    QCOMPARE(WynikZapisu(w), wynik);
    // Only Centrala outcomes carry the link code, so only for them is the reported code checked to
    // be that code's name.
    if (wynik == TWynik::Centrala) {
        QCOMPARE(KodWyniku(WynikZapisu(w), w.kod), NazwaKodu(kod));
    }
}

QTEST_GUILESS_MAIN(TestKatalogWynikow)
#include "test_katalog_wynikow.moc"
