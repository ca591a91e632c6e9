#pragma once

#include <QColor>
#include <QLineEdit>

#include <functional>

// An integer edit with a range: takes digits only, no more than the maximum has, and shows a value set by the
// program clamped to the range. What the operator types is never clamped: a value outside the range (or
// none) stays as typed, drawn in the error colour with the reason as its tooltip, and Blad() says why until
// it is put right. A value shown as read (UstawOdczytana) may stand outside the range until the operator
// types in the edit.
class TIntEdit : public QLineEdit {
    Q_OBJECT

  public:
    TIntEdit(int minimum, int maksimum, int domyslna, QWidget* rodzic = nullptr);

    int Minimum() const { return min_; }
    int Maksimum() const { return max_; }
    void UstawWartosc(int wartosc);
    // Shows `wartosc` unclamped and forgets any typing, so that an untouched edit gives back what was read.
    void UstawOdczytana(int wartosc);
    // Puts `tekst` in the edit as if the operator had typed it (a paste that fills a whole row).
    void UstawWpisany(const QString& tekst);
    // True once the operator has typed in the edit since the program last set it.
    bool Edytowana() const { return edytowana_; }
    // The typed value clamped to the range; the minimum when the text holds no number.
    int wartosc() const;
    // Why the text cannot be taken as it stands; empty when it can.
    QString Blad() const;
    // The text colour while the value is right; a wrong one is drawn in the error colour.
    void UstawKolor(const QColor& kolor);

    // A paste goes here first, with the clipboard's text; true when it took the text (filled its row).
    std::function<bool(const QString&)> FWklejanie;

  signals:
    // "." or Space (or the keypad's decimal comma): the operator moves on to the next box of the row.
    void NastepnePole();
    // Backspace with nothing before the cursor: the operator goes on deleting in the box before.
    void PoprzedniePole();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    int Przytnij(qint64 w) const;
    void Wklej();
    void PokazStan();

    int min_;
    int max_;
    bool edytowana_ = false;
    bool odczytana_ = false;
    QColor kolor_;
    bool kolorUstawiony_ = false;
};
