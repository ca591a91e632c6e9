#pragma once

#include "klepsydra.h"
#include "komunikacja.h"
#include "odkrywanie_hubow.h"
#include "rekordy.h"
#include "strona.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QStandardItemModel;
class QTimer;
class TKontekstKreatora;

// One hub search of the wizard: the identity probe of one serial port (tryb 1) or the LAN discovery
// (tryb 2). A plain value that runs on the link thread and is handed back whole to ThreadDone.
class WatekWizard {
  public:
    static constexpr int TRYB_USB = 1;
    static constexpr int TRYB_LAN = 2;
    static constexpr int ADRES_SZUKANIA = 246;

    WatekWizard() = default;
    WatekWizard(int tryb, int adres, const TParamTrans& t);

    // Fills the results; they stay empty when no hub answered. Throws TBladGniazda from the discovery.
    void Execute(TFkomunikacja& kom);
    // Runs every worker on a thread of its own, `naRaz` at a time (0 = all at once), and returns when all
    // have ended; the results stay in the given order.
    static void ExecuteRazem(std::vector<WatekWizard>& watki, TFkomunikacja& kom, int naRaz);

    int Ftryb = 0;
    int Fadresrs = ADRES_SZUKANIA;
    TParamTrans Ft{};
    uint32_t FWynik = 0;
    // The hubs the discovery found, in order of arrival.
    QList<TRejestratorLAN> FhubyLAN;
    uint32_t Fsoft = 0;
    QString FtypCentr;
    // Why the probe's port could not be used; Brak when it opened (whether or not a hub answered).
    TPowodPortu Fpowod = TPowodPortu::Brak;
    // The socket error that ended a discovery, for the operator; empty when there was none.
    QString Fblad;
};

// The hub search the connection pages share: PLUS_PODLACZENIA starts it for the USB or the LAN page, which
// shows its state; it repeats every second until a hub answers and fills the table of found hubs that the
// choice pages (TStronaWyboruCentrali) show. It only finds: the operator's choice sets the chosen hub.
class TSzukanieRejestratora : public QObject {
    Q_OBJECT

  public:
    explicit TSzukanieRejestratora(TKontekstKreatora& kontekst);

    // The hubs the last search found, a row each: nr_seryjny, "Rejestrator <serial>", Soft, type, IP, port
    // index, port device name; on LAN also the answers themselves, in the same order.
    QStandardItemModel* Znalezione() const { return znalezione_; }
    const QList<TRejestratorLAN>& HubyLAN() const { return hubyLAN_; }

    // Shows the USB page (`usb`) or the LAN page and searches for it; with `pokaz` false no page is shown.
    void Rozpocznij(bool usb, bool pokaz = true);
    // The operator left the search; its late results then change nothing.
    void Opusc() { wyjdzzWyszukiwania = true; }
    // True from the start of a search until its outcome (or its cancellation) is known.
    bool Trwa() const { return klepsydra_.Wlaczona(); }
    // The serial ports the USB page lists, by index, for the next search.
    void UstawPorty(const QList<int>& porty) { FportyDoSondowania = porty; }
    // Asks the USB page to list the machine's serial ports.
    void PodajPorty() { emit PortyPotrzebne(); }

    // Set when the operator left the search; its late results then change nothing.
    bool wyjdzzWyszukiwania = false;
    // Serial probes of a search that run at the same time; 0 = every listed port at once, 1 = one by one.
    int FsondyNaRaz = 0;

  signals:
    // A new search shown on `strona`, its progress bar, the ports it needs, why a port failed, a pass that
    // found no hub (the search goes on), and the hubs found (`tagDalej` as the page's "Dalej >" takes it:
    // 1 one hub, 2 several on LAN, 3 several on USB; 0 leaves it).
    void Rozpoczete(TStrona strona);
    void Pasek(bool widoczny);
    void PortyPotrzebne();
    void PowodPortu(const QString& powod, bool widoczny);
    void BezWyniku(TStrona strona);
    void Znaleziono(TStrona strona, int tagDalej);

  private:
    void Szukaj(bool usb);
    void TimerSzukajcentraliTimer();
    // `pokolenie` tells a superseded search's late results apart.
    void UruchomWatki(std::vector<WatekWizard> watki, int pokolenie,
                      std::function<void(const std::vector<WatekWizard>&)> dalej);
    void ThreadDone(const WatekWizard& watek);
    void PrzejmijWynikiUSB(const std::vector<WatekWizard>& watki);
    void PrzejmijWynikLAN(const WatekWizard& watek);
    void WynikSkanu(bool usb);
    void ZakonczSkan();

    TKontekstKreatora& kontekst_;
    QStandardItemModel* znalezione_;
    QList<TRejestratorLAN> hubyLAN_;
    QTimer* TimerSzukajcentrali = nullptr;
    QList<int> FportyDoSondowania;
    int nrportu = -1;
    uint32_t FwynikWatka = 0;
    bool FjestWatek = false;
    // The discovery's socket error last shown on this visit of the LAN page: retries do not repeat it.
    QString FpokazanyBladLAN;
    int FpokolenieSkanu = 0;
    std::optional<bool> FzadanySkan;
    TKlepsydra klepsydra_;
};
