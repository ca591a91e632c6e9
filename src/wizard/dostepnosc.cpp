/*
 * Gives the wizard's links and tiles an accessible interface built on QAccessibleWidget. A factory
 * installed once picks this interface by class name, and a screen reader then asks it for name,
 * role, relations and state. A link that describes a control beside it becomes static text
 * labelling that control, other links stay links, and tiles read as checkable radio buttons,
 * checked at tag 1. The press action is replayed as a Space press and release, so the control's
 * own key handling decides whether it clicks.
 */
#include "dostepnosc.h"

#include "etykieta_link.h"
#include "kafel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextDocumentFragment>

TDostepnaKontrolka::TDostepnaKontrolka(QWidget* w, QAccessible::Role rola) : QAccessibleWidget(w, rola) {}

QString TDostepnaKontrolka::text(QAccessible::Text t) const {
    QString tekst = QAccessibleWidget::text(t);
    // Only the name is filled in, and only when Qt gave none; an AutoText label counts as rich
    // text by the same test QLabel uses, and is then stripped to plain text.
    if (t == QAccessible::Name && tekst.isEmpty()) {
        if (auto* l = qobject_cast<const QLabel*>(widget())) {
            const bool html = l->textFormat() == Qt::RichText ||
                              (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
            // The text as shown, a trailing space included ("Koniec "): a reader's name and the screen agree.
            tekst = html ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text();
        }
    }
    return tekst;
}

QAccessible::Role TDostepnaKontrolka::role() const {
    // A link that only names the control beside it is that control's label, not a second control.
    if (auto* l = qobject_cast<const TEtykietaLink*>(widget()); l && l->Opisywana()) {
        return QAccessible::StaticText;
    }
    return QAccessibleWidget::role();
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
TDostepnaKontrolka::relations(QAccessible::Relation match) const {
    auto wynik = QAccessibleWidget::relations(match);
    auto* l = qobject_cast<const TEtykietaLink*>(widget());
    // The described control is reported under Labelled, so a reader can announce this text as its
    // label; with no described control, or a match without Labelled, nothing is added.
    if (l && l->Opisywana() && (match & QAccessible::Labelled)) {
        if (QAccessibleInterface* kontrolka = QAccessible::queryAccessibleInterface(l->Opisywana())) {
            wynik.append({kontrolka, QAccessible::Labelled});
        }
    }
    return wynik;
}

QAccessible::State TDostepnaKontrolka::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (auto* k = qobject_cast<const TKafel*>(widget())) {
        s.checkable = true;
        s.checked = k->tag() == 1;
    } else if (!qobject_cast<const TEtykietaLink*>(widget())->Opisywana()) {
        s.linked = true;
    }
    return s;
}

QStringList TDostepnaKontrolka::actionNames() const {
    // As with Qt's own buttons, a control that cannot act offers no action; a label has none of its own.
    if (!widget()->isEnabled() || role() == QAccessible::StaticText) {
        return QAccessibleWidget::actionNames();
    }
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void TDostepnaKontrolka::doAction(const QString& akcja) {
    if (akcja != pressAction()) {
        QAccessibleWidget::doAction(akcja);
        return;
    }
    if (!widget()->isEnabled() || role() == QAccessible::StaticText) {
        return;
    }
    // Both events go through sendEvent, so they pass the widget's event filters and its key
    // handlers: the press records Space, and the release then emits clicked().
    QKeyEvent wcisniecie(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent zwolnienie(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(widget(), &wcisniecie);
    QApplication::sendEvent(widget(), &zwolnienie);
}

QStringList TDostepnaKontrolka::keyBindingsForAction(const QString& akcja) const {
    if (akcja == pressAction()) {
        return {QStringLiteral("Space"), QStringLiteral("Enter")};
    }
    return QAccessibleWidget::keyBindingsForAction(akcja);
}

namespace {
QAccessibleInterface* Fabryka(const QString& klasa, QObject* o) {
    if (!o || !o->isWidgetType()) {
        return nullptr;
    }
    auto* w = static_cast<QWidget*>(o);
    // Names are compared exactly; any other class, or an object that is not a widget, gets null
    // and keeps Qt's default interface.
    if (klasa == QLatin1String("TEtykietaLink")) {
        return new TDostepnaKontrolka(w, QAccessible::Link);
    }
    if (klasa == QLatin1String("TKafel")) {
        return new TDostepnaKontrolka(w, QAccessible::RadioButton);
    }
    return nullptr;
}
} // namespace

void ZarejestrujDostepnosc() {
    // A function-local static is initialised once, so the factory is installed on the first call
    // only, however many links and tiles make it.
    static const bool zarejestrowana = [] {
        QAccessible::installFactory(Fabryka);
        return true;
    }();
    Q_UNUSED(zarejestrowana);
}
