#pragma once

#include "czujniki.h"
#include "czujniki_model.h"
#include "etykietalink.h"
#include "intedit.h"
#include "kafel.h"
#include "komunikacja.h"
#include "rekordy.h"
#include "uwatekwizard.h"
#include "watekLacza.h"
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
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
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

    // The chosen hub and its link.
    TParamTrans t;
    int32_t adresRS = 0;
    int32_t nr_seryjny_centralki = 0;
    QString FSoft;
    QString FTypRej;
    bool wyjdzzWyszukiwania = false;
    eth_config_t FUstawieniaLAN{};
    TDateTime FczasCentr = 0.0;

    // Shell, navigation and tiles (uWizardNew.cpp).
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void EkranWyboruFunkcji();
    void KoniecInstalacji();
    // The chosen hub's serial number where a write must check it first (a serial port), else none.
    TWybranyRejestrator WybranyRejestrator() const;
    // Another hub, or none, answered in place of the chosen one: says so and goes back to the USB search.
    void InnyRejestrator();
    // The USB page with a new scan, as "Dalej >" with "Kabel USB" opens it.
    void WrocDoPolaczeniaUSB();
    // Shows the USB page and starts its search, as "Dalej >" of the start page does.
    void PokazUSBiSzukaj();
    void Image3Click(TKafel* kafel);
    void ImagesiecClick(TKafel* kafel);
    void Label17Click();
    void Label18Click();
    void Label30Click();
    void Label35Click();
    void Label106Click();
    void Label107Click();
    void lbWsteczFunkcjeClick();
    void lbDalejFunkcjeClick();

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
    TObrazSvg* ImageWybranePolaczenie = nullptr;
    TObrazSvg* ImageWybranaFunkcja = nullptr;

    // START_PLUS and PLUS_PODLACZENIA (strona_start.cpp).
    void Label4Click();
    void Label10Click();
    TEtykietaLink* Label4 = nullptr;
    TEtykietaLink* Label5 = nullptr;
    TEtykietaLink* Label10 = nullptr;
    TEtykietaLink* Label11 = nullptr;
    TKafel* Image3 = nullptr;
    TKafel* Image4 = nullptr;
    TKafel* ImageWifi = nullptr;
    QLabel* LabelWifi = nullptr;

    // USB, LAN, WIFI, WYBORCENTRALIUSB, WYBORCENTRALILAN (strona_polaczenie.cpp).
    void Label5Click();
    void Label11Click();
    void btnDalejUSBClick(TEtykietaLink* nadawca);
    void Label139Click();
    void Label54Click();
    void Label140Click();
    void PodajPorty();
    int PodajnrComa();
    void SzukajRejestratorow(bool usb);
    void TimerSzukajcentraliTimer();
    void ThreadDone(const WatekWizard& watek);
    void WybierzRejestratorUSB(int nr_seryjny, const QString& soft, const QString& portCOM,
                               const QString& typ);
    void WybierzRejestratorLAN(int nr_seryjny, const QString& soft, const QString& typ);
    // False, with the operator told why, for a LAN hub that cannot be the only receiver of the writes.
    bool SprawdzRejestratorLAN(int nr_seryjny);
    // True from the start of a scan until its outcome (or its cancellation) is known.
    bool SzukaRejestratorow() const { return FskanTrwa; }
    int nrportu = -1;
    uint32_t FwynikWatka = 0;
    bool FjestWatek = false;
    // Serial probes of a scan that run at the same time; 0 = every listed port at once, 1 = one by one.
    int FsondyNaRaz = 0;
    // Puts a scan page into its "no hub yet" state: red status, grey forward link with tag 0.
    void UstawBrakPolaczenia(QLabel* status, TEtykietaLink* dalej);
    QLabel* LabelStatusUSB = nullptr;
    QLabel* LabelStatusLAN = nullptr;
    QLabel* LabelStatusWIFI = nullptr;
    // Under the USB status: why a listed port could not be used, with the fix.
    QLabel* LabelPowodUSB = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QProgressBar* ProgressBar3 = nullptr;
    TEtykietaLink* LabelWsteczUSB = nullptr;
    TEtykietaLink* LabelWsteczLAN = nullptr;
    TEtykietaLink* LabelWsteczWIFI = nullptr;
    TEtykietaLink* btnDalejUSB = nullptr;
    TEtykietaLink* btnDalejLAN = nullptr;
    TEtykietaLink* btnDalejWIFI = nullptr;
    QComboBox* ComboBoxCom = nullptr;
    QTimer* TimerSzukajcentrali = nullptr;
    QStandardItemModel* memNoweCentrale = nullptr;
    // The hubs of the last LAN scan, in the order of their rows in memNoweCentrale.
    QList<TRejestratorLAN> FhubyLAN;
    QTableView* JvDBGrid1 = nullptr;
    QTableView* JvDBGrid3 = nullptr;
    TEtykietaLink* Label53 = nullptr;
    TEtykietaLink* Label54 = nullptr;
    TEtykietaLink* Label139 = nullptr;
    TEtykietaLink* Label140 = nullptr;

    // WYBORFUNKCJI and EKRANKONCOWY (strona_funkcje.cpp).
    QLabel* LabelRejFunkcje = nullptr;
    TKafel* Imageczujniki = nullptr;
    TKafel* Imageczas = nullptr;
    TKafel* Imagesiec = nullptr;
    TEtykietaLink* lbWsteczFunkcje = nullptr;
    TEtykietaLink* lbDalejFunkcje = nullptr;
    TEtykietaLink* Label106 = nullptr;
    TEtykietaLink* Label107 = nullptr;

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
    // Sensors found by a pairing search during this run, for the report.
    QList<int32_t> FsparowaneWSesji;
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

    // USTAWCZAS (strona_czas.cpp).
    void TimerCzytajCzasZCentralkiTimer();
    void TimerCzasRejTimer();
    void SpeedButton4Click();
    QLabel* LabelRejCzas = nullptr;
    QLabel* LabelCzasKomputera = nullptr;
    QLabel* LabelCzasRejestratora = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QLabel* LabelCzekajCzas = nullptr;
    TEtykietaLink* LabelwsteczCzas = nullptr;
    TEtykietaLink* LabelDalejCzas = nullptr;
    QTimer* TimerCzytajCzasZCentralki = nullptr;
    QTimer* TimerCzasRej = nullptr;

    // USTAWSIECLOUD (strona_siec.cpp).
    void UstawParametrySiecioweCloud();
    void UstawWidocznoscLANCLOUD();
    // Copies the controls into FUstawieniaLAN, writes it on the link thread and reads it back; `gotowe` gets
    // the outcome.
    void ZapiszUstawieniaSieciowe(std::function<void(TWynikZlecenia<TWynikZapisu>)> gotowe);
    void Label158Click();
    void Label159Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void SpeedButton5Click();
    void Label165Click();
    QLabel* Label166 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    TEtykietaLink* Label158 = nullptr;
    TEtykietaLink* Label159 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label160 = nullptr;
    QLabel* Label161 = nullptr;
    QLabel* Label162 = nullptr;
    TIntEdit* IntEdit3 = nullptr;
    TIntEdit* IntEdit5 = nullptr;
    TIntEdit* IntEdit18 = nullptr;
    TIntEdit* IntEdit19 = nullptr;
    TIntEdit* IntEdit20 = nullptr;
    TIntEdit* IntEdit21 = nullptr;
    TIntEdit* IntEdit22 = nullptr;
    TIntEdit* IntEdit23 = nullptr;
    TIntEdit* IntEdit24 = nullptr;
    TIntEdit* IntEdit25 = nullptr;
    TIntEdit* IntEdit26 = nullptr;
    TIntEdit* IntEdit27 = nullptr;
    TIntEdit* IntEditPanId = nullptr;
    QPushButton* SpeedButton5 = nullptr;
    TEtykietaLink* Label18 = nullptr;
    TEtykietaLink* Label165 = nullptr;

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
    void ZbudujStartPlus(QWidget* s);
    void ZbudujPlusPodlaczenia(QWidget* s);
    void ZbudujStronePolaczenia(QWidget* s, const QString& przewod, QLabel*& status, QProgressBar*& pasek,
                                TEtykietaLink*& wstecz, TEtykietaLink*& dalej);
    void ZbudujWyborCentrali(QWidget* s, QTableView*& siatka, bool lan, TEtykietaLink*& wstecz,
                             TEtykietaLink*& dalej);
    void ZbudujEkranKoncowy(QWidget* s);
    void ZbudujUstawSiecCloud(QWidget* s);
    void ZbudujWyborFunkcji(QWidget* s);
    void ZbudujEkranCzujniki(QWidget* s);
    void ZbudujWlaczCzujniki(QWidget* s);
    void ZbudujDodajCzujniki(QWidget* s);
    void ZbudujUstawCzas(QWidget* s);
    // Selects `kafel` in its group of three and moves the group's marker onto it.
    void ZaznaczKafel(TKafel* kafel, TKafel* const (&grupa)[3], TObrazSvg* znacznik);
    void ZlecPrzebiegListy(int pokolenie);
    // Supersedes the pass in progress, if any, and numbers the next one.
    int NastepnePokolenieListy();
    // Scan steps (strona_polaczenie.cpp); `pokolenie` tells a superseded scan's late results apart.
    void UruchomWatki(std::vector<WatekWizard> watki, int pokolenie,
                      std::function<void(const std::vector<WatekWizard>&)> dalej);
    void PrzejmijWynikiUSB(const std::vector<WatekWizard>& watki);
    void PrzejmijWynikLAN(const WatekWizard& watek);
    // The discovery's socket error last shown on this visit of the LAN page: retries do not repeat it.
    QString FpokazanyBladLAN;
    void WynikSkanu(bool usb);
    void ZakonczSkan();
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
    bool FczekaNaSiec = false;
    bool FczytaCzas = false;
    bool FustawiaCzas = false;
    bool FpracaSieci = false;
    int FpokolenieSkanu = 0;
    bool FskanTrwa = false;
    std::optional<bool> FzadanySkan;
};

// Creates the wizard, fills its COM-port list, shows it modally and frees it when it closes.
int UruchomKreator(TFkomunikacja& kom);
