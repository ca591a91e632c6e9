#pragma once

#include "etykieta_link.h"
#include "kafel.h"
#include "komunikacja.h"
#include "pole_liczby.h"
#include "rekordy.h"
#include "strona_czujniki.h"
#include "strona_parowania.h"
#include "strona_wlaczania.h"
#include "szukanie_rejestratora.h"
#include "watek_lacza.h"
#include "wybrany_hub.h"
#include "zapisy.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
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

    // The chosen hub.
    TWybranyHub hub;
    bool wyjdzzWyszukiwania = false;
    eth_config_t FUstawieniaLAN{};
    TDateTime FczasCentr = 0.0;

    // Shell, navigation and tiles (okno_kreatora.cpp).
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
    // "Dalej >" and "< Wstecz" of EKRANCZUJNIKI and of USTAWCZAS; both stop the clock display.
    void Label35Click();
    void LabelwsteczCzujnikiClick();
    void Label106Click();
    void Label107Click();
    void lbWsteczFunkcjeClick();
    void lbDalejFunkcjeClick();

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

    // EKRANCZUJNIKI, WLACZCZUJNIKI, DODAJCZUJNIKI.
    TStronaCzujnikow* czujniki = nullptr;
    TStronaWlaczania* wlaczanie = nullptr;
    TStronaParowania* parowanie = nullptr;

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
    void ZbudujUstawCzas(QWidget* s);
    // Selects `kafel` in its group of three and moves the group's marker onto it.
    void ZaznaczKafel(TKafel* kafel, TKafel* const (&grupa)[3], TObrazSvg* znacznik);
    // Scan steps (strona_polaczenie.cpp); `pokolenie` tells a superseded scan's late results apart.
    void UruchomWatki(std::vector<WatekWizard> watki, int pokolenie,
                      std::function<void(const std::vector<WatekWizard>&)> dalej);
    void PrzejmijWynikiUSB(const std::vector<WatekWizard>& watki);
    void PrzejmijWynikLAN(const WatekWizard& watek);
    // The discovery's socket error last shown on this visit of the LAN page: retries do not repeat it.
    QString FpokazanyBladLAN;
    void WynikSkanu(bool usb);
    void ZakonczSkan();

    QPixmap Ftlo;
    QPoint FpunktChwytu;
    bool FprzeciaganieOkna = false;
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
