#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;

// Where the information box puts its parts: `szerokosc` is the box width, the positions are in its client.
struct TUkladKomunikatu {
    int szerokosc = 0;
    int wysokoscKlienta = 0;
    QPoint etykieta;
    QPoint przycisk;
};

// The information box's arithmetic for a label and a button of the given sizes.
TUkladKomunikatu UlozKomunikat(QSize etykieta, QSize przycisk);

// The information box: one message and an "OK" button, titled "Veltra soft".
class TMymessageDlg : public QDialog {
    Q_OBJECT

  public:
    explicit TMymessageDlg(QWidget* rodzic = nullptr);

    // Puts `tekst` into Label1 and lays the box out around it.
    void UstawTekst(const QString& tekst);
    TUkladKomunikatu Uklad() const { return uklad_; }

    QLabel* Label1;
    QPushButton* Button1;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    TUkladKomunikatu uklad_;
};

// Shows `tekst` in the information box and returns when the box is closed.
void PokazKomunikat(const QString& tekst);
