#pragma once

#include <QString>
#include <QWidget>

// The wizard's pages. Each page's objectName is its name here (NazwaStrony), by which tests and the
// accessibility tree find it.
enum class TStrona {
    START_PLUS,
    PLUS_PODLACZENIA,
    USB,
    LAN,
    WIFI,
    WYBORCENTRALIUSB,
    WYBORCENTRALILAN,
    WYBORFUNKCJI,
    EKRANCZUJNIKI,
    WLACZCZUJNIKI,
    DODAJCZUJNIKI,
    USTAWCZAS,
    USTAWSIECLOUD,
    EKRANKONCOWY,
    POMIAR,
    ODBIOR,
    DIAGNOZA, // the last: LICZBA_STRON counts up to it
};

inline constexpr int LICZBA_STRON = static_cast<int>(TStrona::DIAGNOZA) + 1;

QString NazwaStrony(TStrona strona);

class TEtykietaLink;
class TKontekstKreatora;

// What every page is: a widget named after its TStrona that reaches the rest of the wizard only through
// the context. The window calls the hooks.
class TStronaKreatora : public QWidget {
    Q_OBJECT

  public:
    TStronaKreatora(TKontekstKreatora& kontekst, TStrona strona);

    TStrona Strona() const { return strona_; }

    // Asked to open as the page's own way in does (TKontekstKreatora::Otworz); a page without one stays
    // where the wizard is.
    virtual void Otworz() {}
    // The page became the current one / stops being it.
    virtual void Wejdz() {}
    virtual void Wyjdz() {}
    // The window goes: a job that polls its flag stops now, whatever the page shows.
    virtual void Porzuc() {}
    // The window is being closed by the operator, after every page's Porzuc; a page may still talk to the
    // hub here and wait for it.
    virtual void PrzyZamknieciu() {}
    // The link that Esc presses: "< Wstecz" where it only moves to another page. None where going back
    // would talk to the hub or there is no way back; Esc then does nothing.
    virtual TEtykietaLink* LinkKlawiszaEsc() const { return linkEsc_; }
    // The link that Enter presses and that has the focus as the page opens, as a wizard's "Next" does:
    // "Dalej >" (or "Koniec ") where it only moves on. None where it writes to the hub; the focus then starts
    // on no control and Enter does nothing until the operator moves to one.
    TEtykietaLink* LinkKlawiszaEnter() const { return linkEnter_; }

  protected:
    void UstawLinkKlawiszaEsc(TEtykietaLink* link) { linkEsc_ = link; }
    void UstawLinkKlawiszaEnter(TEtykietaLink* link) { linkEnter_ = link; }

    TKontekstKreatora& kontekst_;

  private:
    const TStrona strona_;
    TEtykietaLink* linkEsc_ = nullptr;
    TEtykietaLink* linkEnter_ = nullptr;
};
