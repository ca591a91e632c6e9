/*
 * Runs the wizard's hub search and collects what it finds. Szukaj builds WatekWizard workers,
 * either one identity probe per listed serial port or a single LAN discovery. UruchomWatki hands
 * them to the context's link thread, where ExecuteRazem runs them on Qt threads. Their results
 * come back to PrzejmijWynikiUSB or PrzejmijWynikLAN, which fill the shared table, and WynikSkanu
 * then either signals the find or arms the one-second retry timer. A generation counter and
 * FjestWatek keep one batch running at a time.
 */
#include "szukanie_rejestratora.h"

#include "blad_gniazda.h"
#include "dekodery.h"
#include "kody.h"
#include "kontekst_kreatora.h"
#include "porty.h"
#include "powod_portu.h"

#include <QStandardItemModel>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// The extended identity request, which carries the model bytes in the data word.
constexpr int32_t TYP_IDENTYFIKACJI = 14;

} // namespace

WatekWizard::WatekWizard(int tryb, int adres, const TParamTrans& t) : Ftryb(tryb), Fadresrs(adres), Ft(t) {}

void WatekWizard::Execute(TFkomunikacja& kom) {
    if (Ftryb == TRYB_LAN) {
        FhubyLAN = SzukajRejestratorowLAN(kom);
        return;
    }
    // A read that does not return KOD_OK leaves FWynik at 0, which PrzejmijWynikiUSB reads as no
    // hub on that port.
    FWynik = 0;
    uint32_t data = 0;
    uint32_t nrseryjny = 0;
    if (kom.OdczytajSoftSentaroPonow(data, nrseryjny, static_cast<uint8_t>(Fadresrs), Ft, TYP_IDENTYFIKACJI,
                                     &Fpowod) != KOD_OK) {
        return;
    }
    FWynik = nrseryjny;
    // Keeps the low 20 bits of the data word; the table later shows only the low 16.
    Fsoft = data & 0xFFFFF;
    FtypCentr = NazwaModelu(RodzajCentrali(data), WariantCentrali(data));
}

void WatekWizard::ExecuteRazem(std::vector<WatekWizard>& watki, TFkomunikacja& kom, int naRaz) {
    // For example, naRaz 2 over 5 ports runs groups of 2, 2, then 1, and naRaz 0 runs all 5
    // together. An empty list gets group size 1, so the step is never 0 and the loop simply does
    // not run.
    const size_t grupa = naRaz > 0 ? static_cast<size_t>(naRaz) : std::max<size_t>(1, watki.size());
    for (size_t od = 0; od < watki.size(); od += grupa) {
        // Qt threads: the serial port waits through socket notifiers, which need one.
        // QThread::wait synchronises through locks ThreadSanitizer cannot see, so results cross under a
        // mutex.
        std::mutex wyniki;
        std::vector<std::unique_ptr<QThread>> biegnace;
        for (size_t i = od; i < std::min(watki.size(), od + grupa); ++i) {
            // Each thread works on its own copy and writes it back into its own slot, so results
            // stay in port order whichever thread ends first.
            biegnace.emplace_back(QThread::create([&w = watki[i], &kom, &wyniki] {
                WatekWizard sonda = w;
                // An exception must not leave a thread; the worker then simply found nothing.
                try {
                    sonda.Execute(kom);
                } catch (const TBladGniazda& e) {
                    sonda.FhubyLAN.clear();
                    sonda.Fblad = QString::fromStdString(e.what());
                } catch (...) {
                    sonda.FWynik = 0;
                    sonda.FhubyLAN.clear();
                }
                std::lock_guard blokada(wyniki);
                w = std::move(sonda);
            }));
            biegnace.back()->start();
        }
        for (auto& b : biegnace) {
            // Each group is waited out before the next one starts, so at most `grupa` probes run
            // at once; the QThread objects are freed when `biegnace` leaves scope.
            b->wait();
        }
        // Taking the mutex once after the waits orders every thread's write-back before the caller
        // reads the vector.
        std::lock_guard odbior(wyniki);
    }
}

TSzukanieRejestratora::TSzukanieRejestratora(TKontekstKreatora& kontekst)
    : QObject(&kontekst), kontekst_(kontekst), znalezione_(new QStandardItemModel(0, 7, this)) {
    // The port's device name beside its index: two hubs on the USB choice page are told apart by it.
    znalezione_->setObjectName(QStringLiteral("memNoweCentrale"));
    // A screen reader reads the hidden columns' titles too: every title is one a person understands.
    znalezione_->setHorizontalHeaderLabels(
        {QCoreApplication::translate("TKontekstKreatora", "Numer seryjny"),
         QCoreApplication::translate("TKontekstKreatora", "Numer rejestratora"), QStringLiteral("Soft"),
         QCoreApplication::translate("TKontekstKreatora", "Typ rejestratora"), QStringLiteral("IP"),
         QCoreApplication::translate("TKontekstKreatora", "Numer portu"),
         QCoreApplication::translate("TKontekstKreatora", "Port")});
    // The timer is not started here; only WynikSkanu arms it, after a pass that found nothing.
    TimerSzukajcentrali = new QTimer(this);
    TimerSzukajcentrali->setObjectName(QStringLiteral("TimerSzukajcentrali"));
    TimerSzukajcentrali->setInterval(1000);
    connect(TimerSzukajcentrali, &QTimer::timeout, this, &TSzukanieRejestratora::TimerSzukajcentraliTimer);
}

void TSzukanieRejestratora::Rozpocznij(bool usb, bool pokaz) {
    wyjdzzWyszukiwania = false;
    emit Pasek(true);
    if (pokaz) {
        const TStrona strona = usb ? TStrona::USB : TStrona::LAN;
        if (usb) {
            // Asks for the port list before the USB page shows; Szukaj asks again before each
            // pass.
            PodajPorty();
        }
        kontekst_.Pokaz(strona);
        emit Rozpoczete(strona);
        if (!usb) {
            FpokazanyBladLAN.clear();
        }
    }
    Szukaj(usb);
}

void TSzukanieRejestratora::Szukaj(bool usb) {
    if (wyjdzzWyszukiwania) {
        ZakonczSkan();
        return;
    }
    // The timer is stopped so a pending retry tick cannot start a second pass. The generation bump
    // marks any batch still running as superseded.
    TimerSzukajcentrali->stop();
    ++FpokolenieSkanu;
    klepsydra_.Wlacz();
    // Only one worker at a time: the superseded one's end starts this search.
    if (FjestWatek) {
        FzadanySkan = usb;
        return;
    }
    PodajPorty();
    nrportu = -1;
    TParamTrans t{};
    t.predkosc = PREDKOSC_115200;
    znalezione_->removeRows(0, znalezione_->rowCount());
    hubyLAN_.clear();
    const int pokolenie = FpokolenieSkanu;
    if (!usb) {
        UruchomWatki({WatekWizard(WatekWizard::TRYB_LAN, WatekWizard::ADRES_SZUKANIA, t)}, pokolenie,
                     [this](const std::vector<WatekWizard>& watki) { PrzejmijWynikLAN(watki.front()); });
        return;
    }
    std::vector<WatekWizard> sondy;
    // With no ports listed the batch is empty, so the pass finds nothing and the timer retries.
    for (int port : FportyDoSondowania) {
        t.port = port;
        sondy.emplace_back(WatekWizard::TRYB_USB, WatekWizard::ADRES_SZUKANIA, t);
    }
    UruchomWatki(std::move(sondy), pokolenie,
                 [this](const std::vector<WatekWizard>& watki) { PrzejmijWynikiUSB(watki); });
}

void TSzukanieRejestratora::PrzejmijWynikiUSB(const std::vector<WatekWizard>& watki) {
    QString powod;
    for (const WatekWizard& watek : watki) {
        if (wyjdzzWyszukiwania) {
            ZakonczSkan();
            return;
        }
        ThreadDone(watek);
        const int port = watek.Ft.port;
        // A zero serial means no hub answered. nrportu ends as the last port that did answer, or
        // stays -1 when none did.
        if (FwynikWatka != 0) {
            const QString nr = QString::number(FwynikWatka);
            znalezione_->appendRow(
                {new QStandardItem(nr),
                 new QStandardItem(QCoreApplication::translate("TStronaWyboruPolaczenia", "Rejestrator ") +
                                   nr),
                 new QStandardItem(QString::number(watek.Fsoft & 0xFFFF)), new QStandardItem(watek.FtypCentr),
                 new QStandardItem(), new QStandardItem(QString::number(port)),
                 new QStandardItem(NazwaPortu(port))});
            nrportu = port;
        }
        if (powod.isEmpty()) {
            powod = OpisPowoduPortu(watek.Fpowod, NazwaPortu(port));
        }
    }
    emit PowodPortu(powod, nrportu == -1);
    WynikSkanu(true);
}

void TSzukanieRejestratora::PrzejmijWynikLAN(const WatekWizard& watek) {
    ThreadDone(watek);
    // A port held by another program does not go away by itself: say so once, then keep retrying.
    if (!watek.Fblad.isEmpty() && watek.Fblad != FpokazanyBladLAN && !wyjdzzWyszukiwania) {
        FpokazanyBladLAN = watek.Fblad;
        kontekst_.Komunikat(watek.Fblad);
    }
    for (const TRejestratorLAN& znaleziony : hubyLAN_) {
        if (wyjdzzWyszukiwania) {
            ZakonczSkan();
            return;
        }
        const QString nr = QString::number(znaleziony.nrSeryjny);
        znalezione_->appendRow(
            {new QStandardItem(nr),
             new QStandardItem(QCoreApplication::translate("TStronaWyboruPolaczenia", "Rejestrator ") + nr),
             new QStandardItem(QString::number(znaleziony.wersja)), new QStandardItem(znaleziony.model),
             new QStandardItem(znaleziony.adres), new QStandardItem(), new QStandardItem()});
        // nrportu takes the port that TParamTrans::DoSieci gives for the hub's serial; WynikSkanu
        // counts anything but -1 as a find.
        nrportu = TParamTrans::DoSieci(znaleziony.nrSeryjny).port;
    }
    WynikSkanu(false);
}

void TSzukanieRejestratora::UruchomWatki(std::vector<WatekWizard> watki, int pokolenie,
                                         std::function<void(const std::vector<WatekWizard>&)> dalej) {
    FjestWatek = true;
    FwynikWatka = 0;
    // naRaz is read once, so changing FsondyNaRaz affects only the next batch. The search shows
    // its own progress, so the context's hourglass and error window are switched off below.
    const int naRaz = FsondyNaRaz;
    // The search belongs to no page: the connection pages come and go while it runs.
    kontekst_.Zlec(
        this,
        [watki, naRaz](TFkomunikacja& kom, const TWybranyHub&) {
            // The job runs on its own copy, so the original `watki` stay unrun for the failure
            // case below.
            std::vector<WatekWizard> w = watki;
            WatekWizard::ExecuteRazem(w, kom, naRaz);
            return w;
        },
        [this, watki, pokolenie, dalej = std::move(dalej)](TWynikZlecenia<std::vector<WatekWizard>> wynik) {
            FjestWatek = false;
            // A stale batch's results are dropped. If Szukaj was called meanwhile, the newest
            // request runs now, which bumps the generation again.
            if (pokolenie == FpokolenieSkanu) {
                // Workers that failed end as ones that found nothing.
                dalej(wynik.udane() ? wynik.wartosc : watki);
            } else if (FzadanySkan) {
                const bool usb = *FzadanySkan;
                FzadanySkan.reset();
                Szukaj(usb);
            }
        },
        {.klepsydra = false, .bladWOknie = false});
}

void TSzukanieRejestratora::ThreadDone(const WatekWizard& watek) {
    if (watek.Ftryb == WatekWizard::TRYB_USB) {
        FwynikWatka = watek.FWynik;
    } else {
        hubyLAN_ = watek.FhubyLAN;
    }
    FjestWatek = false;
}

void TSzukanieRejestratora::WynikSkanu(bool usb) {
    if (nrportu == -1) {
        // The timer's tag property remembers the kind of search (1 for USB), so the tick repeats
        // the same kind.
        TimerSzukajcentrali->setProperty("tag", usb ? 1 : 0);
        if (!wyjdzzWyszukiwania) {
            emit BezWyniku(usb ? TStrona::USB : TStrona::LAN);
            TimerSzukajcentrali->start();
        }
        ZakonczSkan();
        return;
    }
    int tagDalej = 0;
    if (!wyjdzzWyszukiwania) {
        // For example, two rows after a USB pass give 3 and after a LAN pass give 2, one row gives
        // 1, and a search the operator left gives 0.
        tagDalej = znalezione_->rowCount() > 1 ? (usb ? 3 : 2) : 1;
    }
    emit Znaleziono(usb ? TStrona::USB : TStrona::LAN, tagDalej);
    emit Pasek(false);
    ZakonczSkan();
}

void TSzukanieRejestratora::ZakonczSkan() {
    klepsydra_.Wylacz();
}

void TSzukanieRejestratora::TimerSzukajcentraliTimer() {
    // The timer is stopped first, so only the next pass that finds nothing re-arms it.
    TimerSzukajcentrali->stop();
    Szukaj(TimerSzukajcentrali->property("tag").toInt() == 1);
}
