#pragma once

#include "strona.h"

#include <QList>
#include <QString>
#include <QWidget>

class QColor;
class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;
class TEtykietaLink;

// USB, LAN and WIFI: one page per wire, showing how to connect the hub and the state of the shared search
// (TSzukanieRejestratora) for it. "Dalej >" acts on its tag: 1 one hub found, 2 and 3 several (LAN,
// USB).
class TStronaPolaczenia : public TStronaKreatora {
    Q_OBJECT

  public:
    // `strona` is USB, LAN or WIFI.
    TStronaPolaczenia(TKontekstKreatora& kontekst, TStrona strona);
    void Otworz() override;

    // A search runs and none of its passes has ended yet: "Szukam…", grey forward link with tag 0.
    void UstawSzukanie();
    // The "no hub yet" state, once a pass has found none: red status, grey forward link with tag 0.
    void UstawBrakPolaczenia();
    // The "connected" state: green status naming where the hub answered (the device or the address; each
    // of several) and a live forward link; its tag is given apart.
    void PokazPolaczono();
    void UstawTagDalej(int tag);
    void PokazPasek(bool widoczny);
    // Why a listed port could not be used, with the fix; hidden when empty or `widoczny` is false. USB only.
    void PokazPowod(const QString& powod, bool widoczny);
    void UkryjPowod();
    // Lists the machine's serial ports for the next search. USB only.
    void PodajPorty();

  private:
    void UstawStatus(const QString& tekst, const QColor& kolor);
    void Label17Click();
    void btnDalejUSBClick();
    int PodajnrComa();
    // The port index of each listed port, first to last. USB only.
    QList<int> PortyDoSondowania();

    const bool usb_;
    const bool lan_;
    QLabel* status_ = nullptr;
    QProgressBar* pasek_ = nullptr;
    TEtykietaLink* wstecz_ = nullptr;
    TEtykietaLink* dalej_ = nullptr;
    QLabel* LabelPowodUSB = nullptr;
    QComboBox* ComboBoxCom = nullptr;
    // USB and LAN: the way to the doctor, shown once the search has gone on a while without a hub.
    TEtykietaLink* pomoc_ = nullptr;
    QTimer* czasDoPomocy_ = nullptr;
};
