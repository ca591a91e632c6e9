// How long the USB scan takes from "Dalej >" to "połączono z urządzeniem" when the hub sits behind
// silent ports, against the time for the hub alone: probing one port after another and all at once.
// Uses the program's own link settings.
#include "etykieta_link.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "kontekst_kreatora.h"
#include "okno_kreatora.h"
#include "porty.h"
#include "strona_wyboru_polaczenia.h"
#include "szukanie_rejestratora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

void Kliknij(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// One scan with `ciche` silent ports before the hub; milliseconds, or -1 when no hub was found.
qint64 ZmierzSkan(const QTemporaryDir& katalog, int ciche, int naRaz) {
    static int licznik = 0;
    hubsim::Hub hub(12345, 0x03340102, 1);
    hubsim::Hub cisza(1, 0x03340102, 1);
    cisza.setSilent(true);
    std::vector<std::unique_ptr<hubsim::PtyEndpoint>> porty;
    QStringList sciezki;
    for (int i = 0; i <= ciche; ++i) {
        const QString sciezka = katalog.filePath(QStringLiteral("port%1").arg(licznik++));
        porty.push_back(
            std::make_unique<hubsim::PtyEndpoint>(i == ciche ? &hub : &cisza, sciezka.toStdString()));
        sciezki << sciezka;
    }
    qputenv("VELTRA_PORTS", sciezki.join(QLatin1Char(':')).toLocal8Bit());

    TFkomunikacja kom;
    kom.ReadInterval = 500;
    kom.ReadTotalMultiplier = 2;
    kom.timeoutStand = 1000;
    kom.UstawParametry();
    TFWizardNew w(kom);
    w.Kontekst().Szukanie().FsondyNaRaz = naRaz;
    w.show();
    Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("Label5")));
    QElapsedTimer zegar;
    zegar.start();
    Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("Label11")));
    const bool znaleziony = QTest::qWaitFor(
        [&] {
            return w.findChild<QLabel*>(QStringLiteral("LabelStatusUSB"))->text() ==
                   QStringLiteral("połączono z urządzeniem");
        },
        120000);
    const qint64 ms = zegar.elapsed();
    const bool zakonczony = QTest::qWaitFor(
        [&] { return !w.Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow(); },
        10000);
    return znaleziony && zakonczony ? ms : -1;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication app(argc, argv);
    QTemporaryDir katalog;
    if (!katalog.isValid()) {
        std::fprintf(stderr, "no temporary directory\n");
        return 1;
    }
    std::printf("%-8s %14s %9s %14s %9s\n", "ports", "one by one ms", "x alone", "all at once ms", "x alone");
    std::vector<qint64> rownolegle;
    qint64 samKolejno = 0;
    qint64 samRazem = 0;
    for (int porty : {1, 2, 4, 8}) {
        const qint64 kolejno = ZmierzSkan(katalog, porty - 1, 1);
        const qint64 razem = ZmierzSkan(katalog, porty - 1, 0);
        if (porty == 1) {
            samKolejno = kolejno;
            samRazem = razem;
        }
        rownolegle.push_back(razem);
        std::printf("%-8d %14lld %9.1f %14lld %9.1f\n", porty, static_cast<long long>(kolejno),
                    samKolejno > 0 ? double(kolejno) / double(samKolejno) : 0.0,
                    static_cast<long long>(razem), samRazem > 0 ? double(razem) / double(samRazem) : 0.0);
    }
    // Hub behind 7 silent ports against behind 1, all at once; the goal is at most 1.2.
    std::printf("all at once, 7 silent / 1 silent: %.2f\n",
                rownolegle[1] > 0 ? double(rownolegle[3]) / double(rownolegle[1]) : 0.0);
    return 0;
}
