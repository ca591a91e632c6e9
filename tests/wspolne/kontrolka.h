#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>

// A control of the wizard by its objectName, the name the pages give it; a missing one fails the test
// at the lookup instead of crashing it later.
template <class T = QWidget> T* Kontrolka(QObject* okno, const QString& nazwa) {
    T* k = okno->findChild<T*>(nazwa);
    if (!k) {
        QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(nazwa)), __FILE__, __LINE__);
    }
    return k;
}

template <class T = QWidget, class O> T* Kontrolka(const std::unique_ptr<O>& okno, const QString& nazwa) {
    return Kontrolka<T>(okno.get(), nazwa);
}
