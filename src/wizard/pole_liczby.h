#pragma once

#include <QLineEdit>

// An integer edit with a range: accepts only digits and sign characters, shows a value set by the program
// clamped to the range, and clamps typed text to the range when it loses the focus. A value shown as read
// (UstawOdczytana) may stand outside the range until the operator types in the edit.
class TIntEdit : public QLineEdit {
    Q_OBJECT

  public:
    TIntEdit(int minimum, int maksimum, int domyslna, QWidget* rodzic = nullptr);

    int Minimum() const { return min_; }
    int Maksimum() const { return max_; }
    void UstawWartosc(int wartosc);
    // Shows `wartosc` unclamped and forgets any typing, so that an untouched edit gives back what was read.
    void UstawOdczytana(int wartosc);
    // True once the operator has typed in the edit since the program last set it.
    bool Edytowana() const { return edytowana_; }
    // The typed value clamped to the range; the minimum when the text holds no number.
    int wartosc() const;

  protected:
    void focusOutEvent(QFocusEvent* e) override;

  private:
    int Przytnij(qint64 w) const;

    int min_;
    int max_;
    bool edytowana_ = false;
    bool odczytana_ = false;
};
