// Renders every page of the wizard to <folder>/<PAGE>.png, filled with a sample hub, for reviewing the look;
// in Polish, or in the language of "--jezyk <lang>".
#include "czas.h"
#include "czujniki_model.h"
#include "jezyk.h"
#include "komunikacja.h"
#include "kontekst_kreatora.h"
#include "okno_kreatora.h"
#include "strona_czujniki.h"
#include "strona_pomiaru.h"
#include "szukanie_rejestratora.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTextStream>

#include <algorithm>
#include <tuple>

// The survey as it stands after a few minutes of a sensor at `sygnal`.
static void PokazProbki(TFWizardNew& w, int sygnal, bool swieze) {
    // Feeds nine samples, oldest first (i from 8 down to 0), 20 s apart. The signal rises by 2 per
    // step up to sygnal: for sygnal 12 it is 0, 0, 0, 2, 4, 6, 8, 10, 12.
    auto* pomiar = w.Strona<TStronaPomiaru>(TStrona::POMIAR);
    const QDateTime teraz = QDateTime::currentDateTime();
    for (int i = 8; i >= 0; --i) {
        TWierszCzujnika r{
            4711, 21.5, 48, 3.2, 12, DataCzasZQt(teraz.addSecs(-20 * i - 30)), std::max(0, sygnal - 2 * i),
            85,   0};
        // For a stale survey, every reading time is moved to 10 minutes ago.
        if (!swieze) {
            r.czas_odczytu = DataCzasZQt(teraz.addSecs(-600));
        }
        pomiar->PokazProbke(ProbkaZWiersza(r, teraz.addSecs(-20 * i)));
    }
}

// Fills in the hub's identity, the sensor list and names, the pairing memo, a visit record and two
// search results. sygnal and swieze reach only PokazProbki.
static void WypelnijPrzyklad(TFWizardNew& w, int sygnal = 100, bool swieze = true) {
    w.Hub().nr_seryjny = 12345;
    w.Hub().typ = QStringLiteral("KLD-02-HD");
    w.Hub().soft = QStringLiteral("258");
    w.Kontekst().PokazFunkcjeHuba();

    // One sensor of each kind, one that no longer reports and one that did not answer at all.
    TPrzebiegListy lista;
    const TDateTime teraz = Teraz();
    // The older date is used for the one row meant to have stopped reporting.
    const TDateTime dawno = DataCzasZQt(QDateTime::currentDateTime().addDays(-21));
    lista.wiersze = {{4711, 21.5, 48, 3.2, 12, teraz, 92, 100, 0},
                     {4712, -12.3, -400000.0, 0.5, 0, teraz, 71, 85, 0},
                     {5120, 1523, 17, 0, 5, teraz, 64, 40, 4},
                     {6001, 1, 1, 0, 3, teraz, 35, 90, 9},
                     {6002, 12.5, -400000.0, 0, 0, teraz, 18, 60, 6},
                     {7003, 19.0, 51, 0, 0, dawno, 0, 20, 0},
                     {7004, -100000.0, -100000.0, -100000.0, -100000.0, teraz, 0, 0, 0, false}};
    auto* czujniki = w.Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI);
    czujniki->WypelnijListe(lista);
    // Only two sensors get names, so the list also shows sensors without one.
    czujniki->Model()->UstawNazwy({{4711, QStringLiteral("Chłodnia 1")}, {5120, QStringLiteral("Woda")}});
    PokazProbki(w, sygnal, swieze);
    // %1 takes the translated prefix, so in Polish the first line reads "1. Czujnik 4711".
    w.findChild<QPlainTextEdit*>(QStringLiteral("memoCzujniki"))
        ->setPlainText(QStringLiteral("1. %14711\n2. %14712")
                           .arg(QCoreApplication::translate("TStronaParowania", "Czujnik ")));

    // A full visit, so that the end page shows its longest usual list.
    TWizyta& wizyta = w.Kontekst().Wizyta();
    wizyta.zegarUstawiony = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
    wizyta.usuniete = {4712};
    wizyta.sparowane = {6001, 6002};
    wizyta.siec =
        TZapisSieci{QDateTime(QDate(2026, 12, 14), QTime(10, 40)), QStringLiteral("/dev/ttyACM0"), true,
                    QStringLiteral("/home/instalator/.local/share/veltra-config-tool/kopie/"
                                   "12345-20261214-104000.bin")};

    // The hub's name as the search gives it, in the language shown.
    const QString Rejestrator = QCoreApplication::translate("TStronaWyboruPolaczenia", "Rejestrator ");
    // Each row holds seven fields in the column order of the search model. The name column is
    // built from the translated prefix.
    const QList<QStringList> centrale = {
        {QStringLiteral("12345"), Rejestrator + QStringLiteral("12345"), QStringLiteral("258"),
         QStringLiteral("KLD-02-HD"), QStringLiteral("192.168.1.50"), QStringLiteral("2"),
         QStringLiteral("/dev/ttyUSB0")},
        {QStringLiteral("23456"), Rejestrator + QStringLiteral("23456"), QStringLiteral("260"),
         QStringLiteral("VELTRA"), QStringLiteral("192.168.1.51"), QStringLiteral("4"),
         QStringLiteral("/dev/ttyACM0")}};
    for (const QStringList& c : centrale) {
        QList<QStandardItem*> wiersz;
        for (const QString& pole : c) {
            wiersz << new QStandardItem(pole);
        }
        // The model takes ownership of the items appended to it.
        w.Kontekst().Szukanie().Znalezione()->appendRow(wiersz);
    }
}

int main(int argc, char* argv[]) {
    // Set unconditionally, so the images never depend on a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplikacja(argc, argv);
    const QStringList argumenty = QApplication::arguments();
    // Without --jezyk the language defaults to pl. With "out --jezyk en", opcja is 2 and jezyk
    // becomes en.
    const qsizetype opcja = argumenty.indexOf(QStringLiteral("--jezyk"));
    const QString jezyk =
        opcja >= 1 && opcja + 1 < argumenty.size() ? argumenty[opcja + 1] : QStringLiteral("pl");
    // --jezyk as the first argument is rejected, because the folder must come first.
    if (argc < 2 || (opcja >= 1 && !JezykiKreatora().contains(jezyk)) || opcja == 1) {
        QTextStream(stderr) << "usage: " << argv[0] << " <folder> [--jezyk "
                            << JezykiKreatora().join(QLatin1Char('|')) << "]\n";
        return 2;
    }
    // Translations are loaded before any window is built, so every text comes out translated.
    if (!ZaladujTlumaczenia(aplikacja, jezyk)) {
        QTextStream(stderr) << "no translation for " << jezyk << "\n";
        return 1;
    }
    // Dates and times as an operator's system in that language shows them.
    QLocale::setDefault(jezyk == QLatin1String("en") ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                                     : QLocale(QLocale::Polish, QLocale::Poland));
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << folder.absolutePath() << "\n";
        return 1;
    }
    TFkomunikacja kom;
    TFWizardNew okno(kom);
    WypelnijPrzyklad(okno);
    okno.show();
    // Pages are saved in stack order, each one named after its objectName.
    const auto* strony = okno.findChild<QStackedWidget*>(QStringLiteral("Strony"));
    for (int i = 0; i < strony->count(); ++i) {
        const auto* strona = static_cast<const TStronaKreatora*>(strony->widget(i));
        const QString nazwa = strona->objectName();
        okno.Pokaz(strona->Strona());
        // The restart message is emitted before the grab, so the end page shows it.
        if (strona->Strona() == TStrona::EKRANKONCOWY) {
            emit okno.Kontekst().PowrotPoRestarcie(
                QCoreApplication::translate("TStronaSieci",
                                            "Rejestrator uruchomił się ponownie i odpowiada na porcie %1.")
                    .arg(QStringLiteral("/dev/ttyACM0")));
        }
        QApplication::processEvents();
        const QString plik = folder.filePath(nazwa + QStringLiteral(".png"));
        if (!okno.grab().save(plik)) {
            QTextStream(stderr) << "cannot write " << plik << "\n";
            return 1;
        }
        QTextStream(stdout) << plik << "\n";
    }
    // The survey's bar at the other levels and with a stale reading, each on a window of its own.
    for (const auto& [sygnal, swieze, nazwa] :
         {std::tuple{35, true, "POMIAR_35"}, {12, true, "POMIAR_12"}, {60, false, "POMIAR_nieaktualny"}}) {
        // Shares the same link object as the main window.
        TFWizardNew inne(kom);
        WypelnijPrzyklad(inne, sygnal, swieze);
        inne.show();
        inne.Pokaz(TStrona::POMIAR);
        QApplication::processEvents();
        const QString plik = folder.filePath(QString::fromLatin1(nazwa) + QStringLiteral(".png"));
        if (!inne.grab().save(plik)) {
            QTextStream(stderr) << "cannot write " << plik << "\n";
            return 1;
        }
        QTextStream(stdout) << plik << "\n";
    }
    // The first failed save has already returned 1, so reaching here means every image was
    // written.
    return 0;
}
