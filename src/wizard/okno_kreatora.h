#pragma once

#include "czujniki.h"
#include "czujniki_model.h"
#include "etykieta_link.h"
#include "kafel.h"
#include "komunikacja.h"
#include "pole_liczby.h"
#include "rekordy.h"
#include "strona_czas.h"
#include "strona_funkcje.h"
#include "strona_koncowa.h"
#include "strona_polaczenia.h"
#include "strona_siec.h"
#include "strona_start.h"
#include "strona_wyboru_centrali.h"
#include "strona_wyboru_polaczenia.h"
#include "szukanie_rejestratora.h"
#include "watek_lacza.h"
#include "wybrany_hub.h"
#include "zapisy.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTimer;
class TObrazSvg;

// The commissioning wizard: one borderless window with a stack of named pages. Each page is built in its
// own file (strona_*.cpp), which also holds that page's handlers.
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

    // Shell, navigation and tiles (okno_kreatora.cpp).
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void EkranWyboruFunkcji();
    // The chosen hub's serial number where a write must check it first (a serial port), else none.
    TWybranyRejestrator WybranyRejestrator() const;
    // Another hub, or none, answered in place of the chosen one: says so and goes back to the USB search.
    void InnyRejestrator();
    // The USB page with a new scan, as "Dalej >" with "Kabel USB" opens it.
    void WrocDoPolaczeniaUSB();
    void Label30Click();
    void Label35Click();

    // Shows EKRANCZUJNIKI and repeats the list pass on the link thread until one succeeds; leaving the page
    // stops the repetition.
    void PokazListeCzujnikow();
    void PrzerwijListeCzujnikow();
    bool CzekaNaListe() const { return FczekaNaListe; }
    // One list pass; runs on the link thread and must not touch widgets. OdczytajListeCzujnikow by default.
    // `przerwij` turns true when the pass is no longer wanted; the pass then ends after its current sensor.
    // `postep` runs on the link thread too; it hands each piece over to the page.
    std::function<TPrzebiegListy(uint8_t adres, const TParamTrans& trans, const std::atomic<bool>& przerwij,
                                 const std::function<void(const TPostepListy&)>& postep)>
        PrzebiegListy;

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

    // EKRANCZUJNIKI, WLACZCZUJNIKI, DODAJCZUJNIKI (strona_czujniki.cpp).
    void WypelnijListeCzujnikow(const TPrzebiegListy& przebieg);
    void PokazPostepListy(const TPostepListy& postep);
    void LabelwsteczCzujnikiClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Label31Click();
    void Label36Click();
    void LabelDalejSzukajClick();
    void RozpocznijWyszukiwanieCzujnikow();
    void UruchomSzukanieWCentrali();
    void TimerSzukanieTimer();
    void KoniecWyszukiwaniaCzujnikow();
    // Closing the window while a pairing search runs ends it as "Dalej >" does: end, mode 0, restart.
    void ZakonczParowaniePrzyZamknieciu();
    // True while a deletion runs: the page's buttons then do nothing. A list pass does not hold them back.
    bool CzujnikiZajete() const { return FusuwaCzujnik; }
    // The serials the page shows, in order: the list's rows, or this pairing search's finds.
    QList<int32_t> FpokazaneCzujniki;
    // The serials the radio memory listed at the last pass, read or not.
    QSet<int32_t> FnumeryZPamieci;
    bool koniecTrybuSzukania = true;
    bool jestobsluga = false;
    QLabel* LabelRejCzujniki = nullptr;
    QLabel* LabelRejWlacz = nullptr;
    QLabel* LabelRejDodaj = nullptr;
    TMemCzujniki* memczujniki = nullptr;
    QTableView* JvDBGrid2 = nullptr;
    QLabel* Labeltrwaodczyt = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    TEtykietaLink* LabelwsteczCzujniki = nullptr;
    TEtykietaLink* Label35 = nullptr;
    QCheckBox* CheckBoxCzujnikiWS = nullptr;
    TEtykietaLink* Label30 = nullptr;
    TEtykietaLink* Label31 = nullptr;
    QPlainTextEdit* memoCzujniki = nullptr;
    TEtykietaLink* Label36 = nullptr;
    TEtykietaLink* LabelDalejSzukaj = nullptr;
    QTimer* TimerSzukanie = nullptr;
    bool FusuwaCzujnik = false;
    // Tells the ticks and start of a superseded search apart from the current one.
    int FpokolenieSzukania = 0;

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
    QWidget* NowaStrona(const QString& nazwa);
    void ZbudujEkranCzujniki(QWidget* s);
    void ZbudujWlaczCzujniki(QWidget* s);
    void ZbudujDodajCzujniki(QWidget* s);
    void ZlecPrzebiegListy(int pokolenie);
    // Supersedes the pass in progress, if any, and numbers the next one.
    int NastepnePokolenieListy();
    void ZakonczCzekanieNaListe();

    QPixmap Ftlo;
    QPoint FpunktChwytu;
    bool FprzeciaganieOkna = false;
    int FpokolenieListy = 0;
    // Set when the running list pass is superseded, so that leaving or closing never waits out a whole pass.
    std::shared_ptr<std::atomic<bool>> FprzerwijPrzebieg = std::make_shared<std::atomic<bool>>(false);
    // Set when the window closes during a search tick.
    std::shared_ptr<std::atomic<bool>> FprzerwijTik = std::make_shared<std::atomic<bool>>(false);
    bool FczekaNaListe = false;
};

// Creates the wizard, fills its COM-port list, shows it modally and frees it when it closes.
int UruchomKreator(TFkomunikacja& kom);
