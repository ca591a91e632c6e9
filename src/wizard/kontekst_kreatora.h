#pragma once

#include "klepsydra.h"
#include "komunikacja.h"
#include "strona.h"
#include "watek_lacza.h"
#include "wizyta.h"
#include "wybrany_hub.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;
class TSzukanieRejestratora;
struct TWynikZapisu;

// A hub job given by a page, for a page that stops it before it is left (a superseded pass). Anuluj() raises
// the flag the job may poll and drops its result: the page's handler is not called for it. A default handle
// cancels nothing. Leaving the page needs no handle: the context cancels the page's jobs itself.
class TZadanieStrony {
  public:
    TZadanieStrony() = default;
    explicit TZadanieStrony(std::shared_ptr<std::atomic<bool>> anulowane)
        : anulowane_(std::move(anulowane)) {}

    void Anuluj() {
        if (anulowane_) {
            anulowane_->store(true);
        }
    }

  private:
    std::shared_ptr<std::atomic<bool>> anulowane_;
};

// What a running job sees of its page, on the link thread.
class TPrzebiegZlecenia {
  public:
    TPrzebiegZlecenia(TWatekLacza& lacze, QObject* strona, std::shared_ptr<std::atomic<bool>> anulowane)
        : lacze_(lacze), strona_(strona), anulowane_(std::move(anulowane)) {}

    const std::atomic<bool>& Anulowane() const { return *anulowane_; }
    // Hands `odbior()` to the page on the GUI thread, before the job's result, unless the job was cancelled.
    template <class G> void Przekaz(G odbior) const {
        lacze_.Przekaz(strona_, [anulowane = anulowane_, odbior = std::move(odbior)]() mutable {
            if (!anulowane->load()) {
                odbior();
            }
        });
    }

  private:
    TWatekLacza& lacze_;
    QObject* strona_;
    std::shared_ptr<std::atomic<bool>> anulowane_;
};

// How a job shows itself: the hourglass while it runs, the error box when the link threw; and whether it
// ends with its page. A job that ends with its page is cancelled as the page is left or the window goes; one
// that does not still hands its result to the page wherever the operator went: a write, whose outcome is
// told once it is known, and work whose result the page keeps for its next visit.
struct TSposobZlecenia {
    bool klepsydra = true;
    bool bladWOknie = true;
    bool konczySieZeStrona = true;
};

// What every page of the wizard may use: the chosen hub (to read), navigation, the job runner, the boxes, the
// visit, and the signals by which a page tells the others what they must know. Pages hold no pointer to one
// another, and no page reaches the link or its thread: every hub conversation is a job given here.
class TKontekstKreatora : public QObject {
    Q_OBJECT

  public:
    TKontekstKreatora(TFkomunikacja& kom, QObject* rodzic);
    ~TKontekstKreatora() override;

    const TWybranyHub& Hub() const { return hub_; }
    // Jobs given and not yet handed back, of every page.
    int ZleceniaWToku() const;

    virtual void Pokaz(TStrona strona) = 0;
    virtual TStrona Aktualna() const = 0;
    virtual void Zamknij() = 0;
    // The window the boxes stand over.
    virtual QWidget* Okno() = 0;

    // Asks the page `strona` to open as its own way in does (a new search, a read, a list pass): that page
    // alone hears it (TStronaKreatora::Otworz).
    virtual void Otworz(TStrona strona) = 0;
    // The function page of the chosen hub, with the hub's header line on every page that shows it.
    void PokazFunkcjeHuba();
    // Another hub answered in place of the chosen one: says so and goes back to the USB search.
    void InnyRejestrator();
    // A write flow stopped by an identity check. No answer shows the page's own lost-link box
    // (`pokazBrakLacza`) and the wizard stays on the page; another serial number before the write is
    // InnyRejestrator, after it (the chosen hub may hold the write) the lost-link box and the USB search.
    // False for any other outcome.
    bool TozsamoscNiepotwierdzona(const TWynikZapisu& wynik, const std::function<void()>& pokazBrakLacza);

    // Adds a sensor found in a pairing search to the visit's list (Wizyta().sparowane), once, in the order
    // found.
    void DodajSparowany(int32_t nr);

    // The names this PC keeps for the chosen hub's sensors, read anew each time: the CLI may have named one
    // meanwhile. A file that cannot be read gives none, and the operator is told once per hub.
    QHash<int32_t, QString> NazwyCzujnikow();
    // Keeps the name of the chosen hub's sensor `nr` (an empty text removes it); false, with the operator
    // told why, when it could not be kept.
    bool NazwijCzujnik(int32_t nr, const QString& tekst);

    // What this visit did and found on the chosen hub, for the end page and the report. Each hub keeps its
    // own record, so what was done on one is never shown or reported for another; the site, customer and
    // installer are the visit's and follow it from hub to hub.
    TWizyta& Wizyta();

    // The hub search the connection pages share, and the hubs it found.
    TSzukanieRejestratora& Szukanie() { return *szukanie_; }
    const TSzukanieRejestratora& Szukanie() const { return *szukanie_; }
    // The operator's choice of the hub in row `wiersz` of the last search: after its checks it becomes the
    // chosen hub, whole, and the function page shows. A hub refused by a check is not chosen and the
    // operator is told why; false then, and for a row the search does not hold.
    bool WybierzZnaleziony(int wiersz);

    // The sensor the survey page watches, chosen on the sensor page; 0 for none.
    int32_t CzujnikPomiaru() const { return czujnikPomiaru_; }
    void UstawCzujnikPomiaru(int32_t nr) { czujnikPomiaru_ = nr; }
    // The sensors that should be there, as the operator's list gave them; none until one is loaded.
    const std::optional<QList<int32_t>>& ListaOczekiwanych() const { return oczekiwane_; }
    void UstawListeOczekiwanych(const QList<int32_t>& lista) { oczekiwane_ = lista; }

    // What a pairing search does not count as new; the sensor page keeps it up to date.
    const QSet<int32_t>& ZnaneCzujniki() const { return znane_; }
    void UstawZnaneCzujniki(const QSet<int32_t>& znane) { znane_ = znane; }

    // Every box of the wizard, over its window, by kind; the kind gives the title: the system's own
    // information box says "Veltra soft", the platform's boxes carry the application's name.
    void Komunikat(const QString& tekst) { PokazOkno(TRodzajOkna::Komunikat, tekst); }
    void Wiadomosc(const QString& tekst) { PokazOkno(TRodzajOkna::Wiadomosc, tekst); }
    void PokazBlad(const QString& tekst) { PokazOkno(TRodzajOkna::Blad, tekst); }

    // Runs `praca(kom, hub)` or `praca(kom, hub, przebieg)` on the link thread with a copy of the chosen
    // hub, then `gotowe(TWynikZlecenia<R>)` on the GUI thread while `strona` lives and the job was not
    // cancelled. A thrown link error comes back as the result's error text, shown in the error box once the
    // page has taken the result.
    // `strona` is the page or an object on it; a job given for anything else ends with nothing but the
    // object itself.
    template <class F, class G>
    TZadanieStrony Zlec(QObject* strona, F praca, G gotowe, TSposobZlecenia sposob = {}) {
        auto anulowane = std::make_shared<std::atomic<bool>>(false);
        if (sposob.konczySieZeStrona) {
            ZapiszZlecenieStrony(strona, anulowane);
        }
        TWatekLacza* lacze = lacze_;
        TFkomunikacja* kom = &kom_;
        const TWybranyHub hub = hub_;
        auto zadanie = [lacze, kom, hub, strona, anulowane, praca = std::move(praca)]() mutable {
            if constexpr (std::is_invocable_v<F&, TFkomunikacja&, const TWybranyHub&,
                                              const TPrzebiegZlecenia&>) {
                const TPrzebiegZlecenia przebieg(*lacze, strona, anulowane);
                return praca(*kom, hub, przebieg);
            } else {
                return praca(*kom, hub);
            }
        };
        using R = std::invoke_result_t<decltype(zadanie)&>;
        if (sposob.klepsydra) {
            WlaczKlepsydre();
        }
        QPointer<QObject> zywa(strona);
        // The result comes back to the context, which outlives the pages, so the hourglass always goes.
        lacze_->Zlec(
            std::move(zadanie), this,
            [this, zywa, anulowane, sposob, gotowe = std::move(gotowe)](TWynikZlecenia<R> wynik) mutable {
                if (sposob.klepsydra) {
                    WylaczKlepsydre();
                }
                if (!zywa || anulowane->load()) {
                    return;
                }
                const QString blad = sposob.bladWOknie ? wynik.blad : QString();
                gotowe(std::move(wynik));
                if (!blad.isEmpty()) {
                    PokazBlad(blad);
                }
            });
        return TZadanieStrony(anulowane);
    }

  signals:
    // A hub was chosen: its header line for the pages that show it.
    void HubWybrany(const QString& naglowek);
    // Pairing: a search started (`ws`: the wireless-sensor mode) and the end of one asked for.
    void ParowanieZadane(bool ws);
    void KoniecParowania();
    // The network page's restart wait ended; the end page shows the line (empty: nothing to say).
    void PowrotPoRestarcie(const QString& tekst);

  private:
    // The window sets the hub outright where it starts on one already known (tests, the page tools) and
    // ends a page's jobs as the page is left.
    friend class TFWizardNew;
    enum class TRodzajOkna { Komunikat, Wiadomosc, Blad };
    void WybierzHubUSB(int32_t nr_seryjny, const QString& soft, const QString& portCOM, const QString& typ);
    void WybierzHubLAN(int32_t nr_seryjny, const QString& soft, const QString& typ);
    // False, with the operator told why, for a LAN hub that cannot be the only receiver of the writes.
    bool SprawdzRejestratorLAN(int32_t nr_seryjny);
    void ZapiszZlecenieStrony(QObject* strona, const std::shared_ptr<std::atomic<bool>>& anulowane);
    // Cancels the jobs of `strona` that end with it; the window calls it as the page is left and as the
    // window goes.
    void AnulujZleceniaStrony(const TStronaKreatora* strona);
    void PokazOkno(TRodzajOkna rodzaj, const QString& tekst);
    void WlaczKlepsydre();
    void WylaczKlepsydre();

    TFkomunikacja& kom_;
    // Every hub conversation of the wizard runs here, one at a time.
    TWatekLacza* lacze_;
    TWybranyHub hub_;
    // The visit's record of each hub chosen in it, by serial number, and the hub whose record was used last.
    std::map<uint32_t, TWizyta> wizyty_;
    uint32_t rejestratorWizyty_ = 0;
    // The hub whose unreadable names file the operator has already been told of.
    std::optional<uint32_t> nazwyZBledem_;
    QSet<int32_t> znane_;
    int32_t czujnikPomiaru_ = 0;
    std::optional<QList<int32_t>> oczekiwane_;
    TSzukanieRejestratora* szukanie_;
    // The cancellation flags of the jobs each page gave that end with it; a flag whose job is over has gone.
    std::multimap<const TStronaKreatora*, std::weak_ptr<std::atomic<bool>>> zleceniaStron_;
    int zleceniaZKlepsydra_ = 0;
    TKlepsydra klepsydra_;
};
