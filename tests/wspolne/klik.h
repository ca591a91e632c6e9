#pragma once

#include <QMetaObject>
#include <QTest>
#include <QWidget>

// A click in the middle of a control, as the pointer would give it. A control that writes to the hub acts
// only on a press that comes a moment after its page showed; the click waits that moment out, as an operator
// does (a test of the too-early press clicks by hand).
inline void Kliknij(QWidget* w) {
    if (w->property("zapisDoRejestratora").toBool()) {
        if (QObject* straz = w->window()->findChild<QObject*>(QStringLiteral("TStrazKlikniec"))) {
            qint64 ms = 0;
            QMetaObject::invokeMethod(straz, "DoGotowosciZapisu", Q_RETURN_ARG(qint64, ms));
            if (ms > 0) {
                QTest::qWait(static_cast<int>(ms) + 20);
            }
        }
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}
