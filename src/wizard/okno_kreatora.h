#pragma once

#include "komunikacja.h"
#include "strona_czas.h"
#include "strona_czujniki.h"
#include "strona_funkcje.h"
#include "strona_koncowa.h"
#include "strona_parowania.h"
#include "strona_polaczenia.h"
#include "strona_siec.h"
#include "strona_start.h"
#include "strona_wlaczania.h"
#include "strona_wyboru_centrali.h"
#include "strona_wyboru_polaczenia.h"
#include "watek_lacza.h"
#include "wybrany_hub.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <functional>

class QLabel;
class QStackedWidget;

// The commissioning wizard: one borderless window with a stack of named pages. Each page is a class of its
// own (strona_*.h) with its controls, handlers and timers; the window keeps the stack and the navigation,
// the title bar, the header line, the link thread and the chosen hub, and one pointer per page.
class TFWizardNew : public QDialog {
    Q_OBJECT

  public:
    explicit TFWizardNew(TFkomunikacja& kom, QWidget* rodzic = nullptr);
    ~TFWizardNew() override;

    void PokazStrone(const QString& nazwa);
    QString AktualnaStrona() const;

    TFkomunikacja& Fkom;
    // Every hub conversation of the wizard runs here, one at a time.
    TWatekLacza* Flacze;

    // The chosen hub.
    TWybranyHub hub;

    // Shell and navigation.
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void EkranWyboruFunkcji();
    // The chosen hub's serial number where a write must check it first (a serial port), else none.
    TWybranyRejestrator WybranyRejestrator() const;
    // Another hub answered in place of the chosen one: says so and goes back to the USB search.
    void InnyRejestrator();
    // A write flow stopped by an identity check. No answer shows the page's own lost-link box
    // (`pokazBrakLacza`) and the wizard stays on the page; another serial number before the write is
    // InnyRejestrator, after it (the chosen hub may hold the write) the lost-link box and the USB search.
    // False for any other outcome.
    bool TozsamoscNiepotwierdzona(const TWynikZapisu& wynik, const std::function<void()>& pokazBrakLacza);
    // The USB page with a new scan, as "Dalej >" with "Kabel USB" opens it.
    void WrocDoPolaczeniaUSB();
    // "Dalej >" and "< Wstecz" of EKRANCZUJNIKI and of USTAWCZAS; both stop the clock display.
    void Label35Click();
    void LabelwsteczCzujnikiClick();

    QStackedWidget* Strony = nullptr;
    QLabel* LabelTytul = nullptr;

    // START_PLUS, PLUS_PODLACZENIA (with the hub search), USB, LAN, WIFI, WYBORCENTRALIUSB, WYBORCENTRALILAN.
    TStronaStartu* start = nullptr;
    TStronaWyboruPolaczenia* wyborPolaczenia = nullptr;
    TStronaPolaczenia* usb = nullptr;
    TStronaPolaczenia* lan = nullptr;
    TStronaPolaczenia* wifi = nullptr;
    TStronaWyboruCentrali* wyborUSB = nullptr;
    TStronaWyboruCentrali* wyborLAN = nullptr;

    // WYBORFUNKCJI and EKRANKONCOWY.
    TStronaFunkcji* funkcje = nullptr;
    TStronaKoncowa* koncowa = nullptr;

    // EKRANCZUJNIKI, WLACZCZUJNIKI, DODAJCZUJNIKI.
    TStronaCzujnikow* czujniki = nullptr;
    TStronaWlaczania* wlaczanie = nullptr;
    TStronaParowania* parowanie = nullptr;

    // USTAWCZAS and USTAWSIECLOUD.
    TStronaCzasu* czas = nullptr;
    TStronaSieci* siec = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QPixmap Ftlo;
    QPoint FpunktChwytu;
    bool FprzeciaganieOkna = false;
};

// Creates the wizard, fills its COM-port list, shows it modally and frees it when it closes.
int UruchomKreator(TFkomunikacja& kom);
