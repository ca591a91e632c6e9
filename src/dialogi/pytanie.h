#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;

// Where the question box puts its parts: `szerokosc` is the final box width, positions are in its client.
struct TUkladPytania {
    int szerokosc = 0;
    int wysokoscKlienta = 0;
    QPoint etykieta;
    QPoint tak;
    QPoint nie;
};

// The question box's arithmetic for a label and the "Tak" and "Nie" buttons of the given sizes.
TUkladPytania UlozPytanie(QSize etykieta, QSize tak, QSize nie);

inline constexpr uint16_t ODPOWIEDZ_TAK = 6;
inline constexpr uint16_t ODPOWIEDZ_NIE = 7;

// The yes/no question box, titled "VELTRA-SOFT". `wynik` answers "Nie" until "Tak" is pressed. It opens with
// "Nie" focused and default. The buttons speak the wizard's language.
class TFMyMessageDLG : public QDialog {
    Q_OBJECT

  public:
    explicit TFMyMessageDLG(QWidget* rodzic = nullptr);

    void UstawTekst(const QString& tekst);
    TUkladPytania Uklad() const { return uklad_; }

    QLabel* Label1;
    QPushButton* Button1;
    QPushButton* button2;
    uint16_t wynik = ODPOWIEDZ_NIE;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    TUkladPytania uklad_;
};

// Asks `tekst` with "Tak" and "Nie"; 6 for "Tak", 7 otherwise. The other arguments are accepted and ignored.
uint16_t ZadajPytanie(const QString& tekst, int typ = 0, int przyciski = 0, int pomoc = 0);
