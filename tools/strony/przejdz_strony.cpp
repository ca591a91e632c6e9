// The demo where no display is found: walks the real wizard through its main pages against the hub in
// VELTRA_PORTS, as an operator clicks, and saves each page as <folder>/NN_PAGE.png.
#include "czujniki_model.h"
#include "etykieta_link.h"
#include "kafel.h"
#include "komunikacja.h"
#include "kontekst_kreatora.h"
#include "okno_kreatora.h"
#include "strona_czas.h"
#include "strona_czujniki.h"
#include "strona_wyboru_polaczenia.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStandardItemModel>
#include <QTest>
#include <QTextStream>

#include <functional>

namespace {

// The limit for each wait in Czekaj, in milliseconds; it is printed as 30 s.
constexpr int CZEKANIE_MS = 30000;

// Clicks through the wizard window and numbers each saved page, so the files sort in the order
// they were taken.
class TPrzejscie {
  public:
    TPrzejscie(TFWizardNew& w, const QDir& folder) : w_(w), folder_(folder) {}

    void Kliknij(QWidget* kontrolka) {
        QTest::mouseClick(kontrolka, Qt::LeftButton, Qt::NoModifier, kontrolka->rect().center());
    }

    // Waits until the page shows what it waited for and the link has nothing left to do.
    bool Czekaj(const std::function<bool()>& gotowe, const char* co) {
        // qWaitFor keeps processing events while it polls, so the link's replies arrive in between
        // checks. The page condition and an idle link must both hold at the same check, and on
        // timeout the stalled step is named.
        if (QTest::qWaitFor([&] { return gotowe() && w_.Kontekst().ZleceniaWToku() == 0; }, CZEKANIE_MS)) {
            return true;
        }
        QTextStream(stderr) << "the simulated hub did not " << co << " within " << CZEKANIE_MS / 1000
                            << " s\n";
        return false;
    }

    bool Zapisz() {
        // Pending repaints are handled first, so the grab shows the current state.
        QApplication::processEvents();
        // The counter is padded to two digits, so the third save while on page WYBORFUNKCJI is
        // named 03_WYBORFUNKCJI.png.
        const QString plik = folder_.filePath(
            QStringLiteral("%1_%2.png").arg(++numer_, 2, 10, QLatin1Char('0')).arg(w_.AktualnaStrona()));
        if (!w_.grab().save(plik)) {
            QTextStream(stderr) << "cannot write " << plik << "\n";
            return false;
        }
        QTextStream(stdout) << plik << Qt::endl;
        return true;
    }

  private:
    TFWizardNew& w_;
    QDir folder_;
    int numer_ = 0;
};

// Each step clicks, waits and saves. It returns false at the first stall or failed save, leaving
// images only of the pages reached so far.
bool Przejdz(TFWizardNew& w, TPrzejscie& p) {
    // Builds a predicate that is true while the wizard's current page has the given name.
    const auto strona = [&w](const char* nazwa) {
        return [&w, nazwa] { return w.AktualnaStrona() == QLatin1String(nazwa); };
    };
    if (!p.Czekaj(strona("START_PLUS"), "show the start page") || !p.Zapisz()) {
        return false;
    }
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("Label5")));
    if (!p.Czekaj(strona("PLUS_PODLACZENIA"), "show the connection choice") || !p.Zapisz()) {
        return false;
    }
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("Label11")));
    if (!p.Czekaj(
            [&w] {
                // The USB step is done when btnDalejUSB's tag equals 1 and the connection page has
                // stopped searching.
                return w.findChild<TEtykietaLink*>(QStringLiteral("btnDalejUSB"))->tag() == 1 &&
                       !w.Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow();
            },
            "answer the USB scan") ||
        !p.Zapisz()) {
        return false;
    }
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("btnDalejUSB")));
    if (!p.Czekaj(strona("WYBORFUNKCJI"), "show the function choice") || !p.Zapisz()) {
        return false;
    }
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("lbDalejFunkcje")));
    if (!p.Czekaj(
            [&w] {
                // Ready when the sensors page no longer waits for its list and the sensor model
                // has at least one row.
                return !w.Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe() &&
                       w.findChild<TMemCzujniki*>(QStringLiteral("memczujniki"))->rowCount() > 0;
            },
            "list its sensors") ||
        !p.Zapisz()) {
        return false;
    }
    // Back to the function choice, then the time tile, then on. The wait that follows covers all
    // three clicks.
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("LabelwsteczCzujniki")));
    p.Kliknij(w.findChild<TKafel*>(QStringLiteral("Imageczas")));
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("lbDalejFunkcje")));
    // The display timer shows the hub's clock once a second after it was read.
    const auto czasWidac = [&w] {
        return w.Strona<TStronaCzasu>(TStrona::USTAWCZAS)->FczasCentr != 0.0 &&
               w.findChild<QLabel*>(QStringLiteral("LabelCzasRejestratora"))->text() != QLatin1String("---");
    };
    if (!p.Czekaj(czasWidac, "tell its clock") || !p.Zapisz()) {
        return false;
    }
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("LabelwsteczCzas")));
    p.Kliknij(w.findChild<TKafel*>(QStringLiteral("Imagesiec")));
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("lbDalejFunkcje")));
    // The network page is taken as settled once it is shown and no override cursor is left set.
    if (!p.Czekaj([&] { return strona("USTAWSIECLOUD")() && !QApplication::overrideCursor(); },
                  "send its network record") ||
        !p.Zapisz()) {
        return false;
    }
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("Label18")));
    p.Kliknij(w.findChild<TKafel*>(QStringLiteral("Imageczujniki")));
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("lbDalejFunkcje")));
    // This second visit to the sensors is not saved; it only has to finish before the click that
    // leads to the end page.
    if (!p.Czekaj([&w] { return !w.Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(); },
                  "list its sensors again")) {
        return false;
    }
    p.Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("Label35")));
    return p.Czekaj(strona("EKRANKONCOWY"), "show the last page") && p.Zapisz();
}

} // namespace

int main(int argc, char* argv[]) {
    // Offscreen is only a default, so a platform set in the environment still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication aplikacja(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    if (argc < 2) {
        QTextStream(stderr) << "usage: " << argv[0] << " <folder>\n";
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << folder.absolutePath() << "\n";
        return 1;
    }
    // The link parameters the start-up sets.
    TFkomunikacja kom;
    kom.IleSleep = 5;
    kom.ReadInterval = 500;
    kom.ReadTotalMultiplier = 2;
    kom.timeoutStand = 1000;
    // Called after the four fields are assigned, so it applies them.
    kom.UstawParametry();
    TFWizardNew w(kom);
    w.show();
    TPrzejscie p(w, folder);
    // Exits with 0 only when every page was reached and saved.
    return Przejdz(w, p) ? 0 : 1;
}
