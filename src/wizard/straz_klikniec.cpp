#include "straz_klikniec.h"

#include "etykieta_link.h"
#include "kafel.h"
#include "profil_czasu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyleHints>

#include <algorithm>

namespace {
const char* const WlasciwoscZapisu = "zapisDoRejestratora";
}

TStrazKlikniec::TStrazKlikniec(QWidget* okno, QStackedWidget* strony) : QObject(okno), okno_(okno) {
    // Tests find the guard by name to wait out the pause before a write, as an operator would.
    setObjectName(QStringLiteral("TStrazKlikniec"));
    odZmianyStrony_.start();
    connect(strony, &QStackedWidget::currentChanged, this, &TStrazKlikniec::ZmianaStrony);
    qApp->installEventFilter(this);
}

void TStrazKlikniec::OznaczZapis(QWidget* kontrolka) {
    kontrolka->setProperty(WlasciwoscZapisu, true);
}

bool TStrazKlikniec::JestZapisem(const QObject* kontrolka) {
    return kontrolka->property(WlasciwoscZapisu).toBool();
}

qint64 TStrazKlikniec::DoGotowosciZapisu() const {
    return std::max<qint64>(0, ProfilCzasu().czasNaZastanowienieMs - odZmianyStrony_.elapsed());
}

void TStrazKlikniec::ZmianaStrony() {
    ++pokolenie_;
    odZmianyStrony_.restart();
    pominZwolnienieZapisu_ = false;
    // The page stack hands the focus to the new page's first control, which may be a write button that
    // Space would then press: the operator reaches it with Tab instead.
    QWidget* fokus = QApplication::focusWidget();
    if (fokus && fokus->window() == okno_ && JestZapisem(fokus)) {
        fokus->clearFocus();
    }
}

bool TStrazKlikniec::ZaWczesnieDlaZapisu(QObject* o, QEvent* e) {
    const QEvent::Type typ = e->type();
    bool wcisniecie = false;
    switch (typ) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        wcisniecie = true;
        break;
    case QEvent::MouseButtonRelease:
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int klawisz = static_cast<QKeyEvent*>(e)->key();
        if (klawisz != Qt::Key_Space && klawisz != Qt::Key_Enter && klawisz != Qt::Key_Return &&
            klawisz != Qt::Key_Select) {
            return false;
        }
        wcisniecie = typ == QEvent::KeyPress;
        break;
    }
    default:
        return false;
    }
    if (!o->isWidgetType() || !JestZapisem(o) || static_cast<QWidget*>(o)->window() != okno_) {
        return false;
    }
    if (!wcisniecie) {
        const bool pomin = pominZwolnienieZapisu_;
        pominZwolnienieZapisu_ = false;
        return pomin;
    }
    pominZwolnienieZapisu_ = odZmianyStrony_.elapsed() < ProfilCzasu().czasNaZastanowienieMs;
    return pominZwolnienieZapisu_;
}

TStrazKlikniec::~TStrazKlikniec() {
    qApp->removeEventFilter(this);
}

bool TStrazKlikniec::Pilnowany(QObject* o) const {
    if (!o->isWidgetType()) {
        return false;
    }
    auto* w = static_cast<QWidget*>(o);
    return w->window() == okno_ &&
           (qobject_cast<TEtykietaLink*>(w) || qobject_cast<TKafel*>(w) || qobject_cast<QAbstractButton*>(w));
}

bool TStrazKlikniec::eventFilter(QObject* o, QEvent* e) {
    if (!wysyla_ && ZaWczesnieDlaZapisu(o, e)) {
        return true;
    }
    const QEvent::Type typ = e->type();
    if (wysyla_ ||
        (typ != QEvent::MouseButtonPress && typ != QEvent::MouseButtonRelease &&
         typ != QEvent::MouseButtonDblClick) ||
        !Pilnowany(o)) {
        return false;
    }
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() != Qt::LeftButton) {
        return false;
    }
    const qint64 czas = static_cast<qint64>(m->timestamp());
    const QPoint miejsce = m->globalPosition().toPoint();
    const QStyleHints* wskazowki = QGuiApplication::styleHints();
    const bool wSerii =
        czasOstatniego_ && czas >= *czasOstatniego_ &&
        czas - *czasOstatniego_ < wskazowki->mouseDoubleClickInterval() &&
        (miejsce - miejsceOstatniego_).manhattanLength() <= wskazowki->mouseDoubleClickDistance();
    if (!wSerii) {
        pokolenieSerii_ = pokolenie_;
    }
    czasOstatniego_ = czas;
    miejsceOstatniego_ = miejsce;
    // A press of a burst that began on another page is not aimed at this one.
    if (typ != QEvent::MouseButtonRelease && pokolenieSerii_ != pokolenie_) {
        pominZwolnienie_ = true;
        return true;
    }
    if (typ == QEvent::MouseButtonDblClick) {
        // The first half of the double-click was the click; this press and its release are not another.
        pominZwolnienie_ = true;
        return true;
    }
    if (typ == QEvent::MouseButtonPress) {
        pokolenieWcisniecia_ = pokolenie_;
        pominZwolnienie_ = false;
        return false;
    }
    if (pominZwolnienie_) {
        pominZwolnienie_ = false;
        return true;
    }
    if (pokolenieWcisniecia_ == pokolenie_) {
        return false;
    }
    // Released after the page changed: the control is released away from itself, so it lets go without
    // acting (a button that kept its press would stay down).
    auto* w = static_cast<QWidget*>(o);
    const QPointF obok(-1.0, -1.0);
    QMouseEvent zwolnienie(QEvent::MouseButtonRelease, obok, w->mapToGlobal(obok), m->button(), m->buttons(),
                           m->modifiers(), m->pointingDevice());
    wysyla_ = true;
    QApplication::sendEvent(w, &zwolnienie);
    wysyla_ = false;
    return true;
}
