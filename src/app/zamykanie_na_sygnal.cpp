/*
 * Ends the run on an end signal. The signal channel's read notifier calls Zamknij, which empties
 * the channel and rejects every visible dialog. It then closes the visible wizard, or the main
 * window when no wizard is open.
 */
#include "zamykanie_na_sygnal.h"

#include "okno_kreatora.h"
#include "sygnaly.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>

TZamykanieNaSygnal::TZamykanieNaSygnal(QWidget& glowne, QObject* rodzic)
    : QObject(rodzic), Fglowne(glowne), Fkanal(KanalSygnalowKonca()) {
    // A negative channel means no notifier is made, so nothing here ever reacts to a signal.
    if (Fkanal < 0) {
        return;
    }
    Fpowiadomienie = new QSocketNotifier(Fkanal, QSocketNotifier::Read, this);
    connect(Fpowiadomienie, &QSocketNotifier::activated, this, &TZamykanieNaSygnal::Zamknij);
}

void TZamykanieNaSygnal::Zamknij() {
    // Emptied before the Fzamyka check: a read notifier keeps firing while unread bytes remain,
    // even when the close is already under way.
    OproznijKanalSygnalow(Fkanal);
    if (Fzamyka) {
        return;
    }
    Fzamyka = true;
    // QPointer turns null if rejecting a dialog deletes a widget, so nothing is used after it is
    // gone.
    QPointer<TFWizardNew> kreator;
    QList<QPointer<QDialog>> pytania;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* k = qobject_cast<TFWizardNew*>(w); k && k->isVisible()) {
            kreator = k;
        } else if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
            pytania.append(d);
        }
    }
    // A box closed any other way than by "Tak" answers "Nie": nothing is written on the way out.
    for (const QPointer<QDialog>& d : pytania) {
        if (d) {
            d->reject();
        }
    }
    if (kreator) {
        kreator->close();
    } else {
        Fglowne.close();
    }
}
