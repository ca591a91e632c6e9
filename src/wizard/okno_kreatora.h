#pragma once

#include "komunikacja.h"
#include "strona.h"
#include "wybrany_hub.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QLabel;
class QPushButton;
class QStackedWidget;
class TEtykietaLink;
class TKontekstKreatora;

// The commissioning wizard: one borderless window with a stack of named pages. Each page is a class of its
// own (strona_*.h) that reaches the rest only through the wizard's context; the window keeps the stack,
// the navigation and the title bar, and calls the pages' hooks as the current page changes.
class TFWizardNew : public QDialog {
    Q_OBJECT

  public:
    explicit TFWizardNew(TFkomunikacja& kom, QWidget* rodzic = nullptr);
    ~TFWizardNew() override;

    void Pokaz(TStrona strona);
    TStrona Aktualna() const;
    // The current page's objectName.
    QString AktualnaStrona() const;
    // What the pages share; for the tests and the page tools, which look at it.
    TKontekstKreatora& Kontekst() { return *kontekst_; }
    // The chosen hub, set outright where the wizard starts on a hub already known (tests, the page tools)
    // instead of the operator's choice on the connection pages.
    TWybranyHub& Hub();
    // The link the wizard's jobs talk through, for the tests that look at the hub beside it.
    TFkomunikacja& Komunikacja();
    // A page by its name, as the tests and the page tools reach one.
    template <class T> T* Strona(TStrona strona) const { return findChild<T*>(NazwaStrony(strona)); }
    // The share of the design size the window is shown at: below 1 on a screen too small for it.
    double Skala() const { return Fskala; }

    // Shell.
    void FormShow();
    void FormCloseQuery(bool& CanClose);

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    class TKontekstOkna;
    TStronaKreatora* StronaNr(int i) const;
    // The window goes: every page lets go of its work, and the jobs that end with a page are cancelled.
    void Porzuc();
    // The page's Enter link where it can be pressed now; none otherwise.
    static TEtykietaLink* LinkEnter(const TStronaKreatora* strona);
    void UstawFokusStrony(TStronaKreatora* strona);
    void DopasujDoEkranu();
    void NarysujTlo();

    TKontekstKreatora* kontekst_ = nullptr;
    QStackedWidget* Strony = nullptr;
    QLabel* LabelTytul = nullptr;
    QPushButton* BtnMinimalizuj = nullptr;
    double Fskala = 1.0;
    int FwysokoscTytulu = 0;
    QPixmap Ftlo;
    QPoint FpunktChwytu;
    bool FprzeciaganieOkna = false;
};

// Creates the wizard, fills its COM-port list, shows it modally and frees it when it closes.
int UruchomKreator(TFkomunikacja& kom);
