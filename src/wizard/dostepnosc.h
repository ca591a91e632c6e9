#pragma once

#include <QAccessibleWidget>

// What a screen reader sees of the wizard's own pressable controls (links and tiles): a name, the role of
// the control they stand for, and a press action that arrives as a key press would, so that the guard of
// write controls judges it as it judges the keyboard.
class TDostepnaKontrolka : public QAccessibleWidget {
  public:
    TDostepnaKontrolka(QWidget* w, QAccessible::Role rola);

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& akcja) override;
    QStringList keyBindingsForAction(const QString& akcja) const override;
};

// Makes the wizard's links and tiles known to the accessibility framework; safe to call more than once.
void ZarejestrujDostepnosc();
