#include "komunikacja.h"
#include "okno_kreatora.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

// The real wizard on a Wayland compositor (tests/wizard/pod_westonem.sh starts a headless one).
class TestWayland : public QObject {
    Q_OBJECT

  private slots:
    void pierwszaStrona() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        TFkomunikacja kom;
        TFWizardNew w(kom);
        w.show();
        // Exposed means the compositor configured the surface and took a frame of it.
        QVERIFY(QTest::qWaitForWindowExposed(&w, 10000));
        QCOMPARE(w.AktualnaStrona(), QStringLiteral("START_PLUS"));
        QVERIFY(w.windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(w.windowHandle()->size(), QSize(886, 615));
        // The page is painted: the window colour below the texts.
        QCOMPARE(w.grab().toImage().pixelColor(600, 470), QColor(237, 242, 245));
    }
};

QTEST_MAIN(TestWayland)
#include "test_wayland.moc"
