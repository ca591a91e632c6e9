// The window on screens of laptop sizes at the desktop's scale factors: wholly on the free area, its title
// strip, its links and its minimise button inside it. Each case runs this program again on the headless
// platform with that screen and factor, which are fixed for the life of a process.
#include "etykieta_link.h"
#include "komunikacja.h"
#include "okno_kreatora.h"
#include "proces.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

const char* const OpcjaUkladu = "--uklad";

// The checks of one case, in the child; each fault is one line of the output, the exit code their count.
int SprawdzUklad() {
    QTextStream wyjscie(stdout);
    int bledy = 0;
    const auto blad = [&](const QString& tekst) {
        wyjscie << tekst << '\n';
        ++bledy;
    };
    TFkomunikacja kom;
    TFWizardNew w(kom);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        blad(QStringLiteral("window not exposed"));
        return bledy;
    }
    const QRect wolne = w.screen()->availableGeometry();
    wyjscie << "screen " << wolne.width() << 'x' << wolne.height() << " window " << w.width() << 'x'
            << w.height() << " at " << w.x() << ',' << w.y() << " scale " << w.Skala() << '\n';
    if (!wolne.contains(w.frameGeometry())) {
        blad(QStringLiteral("window outside the free area"));
    }
    if (w.Skala() == 1.0 && w.size() != QSize(886, 615)) {
        blad(QStringLiteral("unscaled window not at the design size"));
    }
    // Everything the operator must reach: the title strip, its button, every page's links.
    QList<QWidget*> kontrolki{w.findChild<QLabel*>(QStringLiteral("LabelTytul")),
                              w.findChild<QPushButton*>(QStringLiteral("BtnMinimalizuj"))};
    for (TEtykietaLink* l : w.findChildren<TEtykietaLink*>()) {
        kontrolki.append(l);
    }
    for (QWidget* k : kontrolki) {
        if (!k) {
            blad(QStringLiteral("a title strip control is missing"));
            continue;
        }
        const QRect miejsce(k->mapTo(&w, QPoint(0, 0)), k->size());
        if (!w.rect().contains(miejsce) || !wolne.contains(miejsce.translated(w.pos()))) {
            blad(QStringLiteral("%1 outside: %2,%3 %4x%5")
                     .arg(k->objectName())
                     .arg(miejsce.x())
                     .arg(miejsce.y())
                     .arg(miejsce.width())
                     .arg(miejsce.height()));
        }
        auto* l = qobject_cast<QLabel*>(k);
        if (l && !l->wordWrap() && l->width() < l->sizeHint().width()) {
            blad(QStringLiteral("%1 clips its text").arg(k->objectName()));
        }
    }
    // The page buttons keep their padding, so the shrunken text must still fit inside it.
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (b->width() < b->sizeHint().width()) {
            blad(QStringLiteral("%1 clips its text").arg(b->objectName()));
        }
    }
    // Pictures of the window and of every page for a look by eye.
    if (!qEnvironmentVariableIsEmpty("VELTRA_OBRAZY_SKALI")) {
        const QDir katalog(qEnvironmentVariable("VELTRA_OBRAZY_SKALI"));
        const QString przypadek = QStringLiteral("%1x%2_%3")
                                      .arg(wolne.width())
                                      .arg(wolne.height())
                                      .arg(qEnvironmentVariable("QT_SCALE_FACTOR"));
        w.grab().save(katalog.filePath(QStringLiteral("okno_%1.png").arg(przypadek)));
        // Only the page shown, not its hooks: no page starts its work without a hub.
        auto* strony = w.findChild<QStackedWidget*>(QStringLiteral("Strony"));
        for (int i = 0; i < strony->count(); ++i) {
            strony->setCurrentIndex(i);
            w.grab().save(katalog.filePath(
                QStringLiteral("%1_%2.png").arg(strony->widget(i)->objectName(), przypadek)));
        }
        strony->setCurrentIndex(0);
    }
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BtnMinimalizuj")), Qt::LeftButton);
    if (!QTest::qWaitFor([&w] { return w.isMinimized(); }, 2000)) {
        blad(QStringLiteral("the title strip's button does not minimise"));
    }
    return bledy;
}

} // namespace

class TestSkalowanie : public QObject {
    Q_OBJECT

  private slots:
    void okno_data();
    void okno();
};

void TestSkalowanie::okno_data() {
    QTest::addColumn<QSize>("ekran");
    QTest::addColumn<QString>("skala");
    // Whether the design size (886 x 615) is too tall for the screen's logical size at that factor.
    QTest::addColumn<bool>("kurczy");
    QTest::newRow("1366x768 100%") << QSize(1366, 768) << "1" << false;
    QTest::newRow("1366x768 125%") << QSize(1366, 768) << "1.25" << true;
    QTest::newRow("1366x768 150%") << QSize(1366, 768) << "1.5" << true;
    QTest::newRow("1366x768 200%") << QSize(1366, 768) << "2" << true;
    QTest::newRow("1920x1080 100%") << QSize(1920, 1080) << "1" << false;
    QTest::newRow("1920x1080 125%") << QSize(1920, 1080) << "1.25" << false;
    QTest::newRow("1920x1080 150%") << QSize(1920, 1080) << "1.5" << false;
    QTest::newRow("1920x1080 200%") << QSize(1920, 1080) << "2" << true;
}

void TestSkalowanie::okno() {
    QFETCH(QSize, ekran);
    QFETCH(QString, skala);
    QFETCH(bool, kurczy);
    QTemporaryDir katalog;
    QVERIFY(katalog.isValid());
    const QString konfiguracja = katalog.filePath(QStringLiteral("ekran.json"));
    QFile plik(konfiguracja);
    QVERIFY(plik.open(QIODevice::WriteOnly));
    plik.write(QStringLiteral(
                   "{\"screens\": [{\"name\": \"ekran\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2,"
                   " \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(ekran.width())
                   .arg(ekran.height())
                   .toUtf8());
    plik.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + konfiguracja);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), skala);
    const TWynikProcesu wynik = UruchomProces(QCoreApplication::applicationFilePath(),
                                              {QString::fromLatin1(OpcjaUkladu)}, env, 30000);
    const QString wyjscie = QString::fromUtf8(wynik.wyjscie + wynik.bledy);
    QVERIFY2(wynik.kod == 0, qPrintable(wyjscie));
    QVERIFY2(wyjscie.contains(kurczy ? QStringLiteral(" scale 0.") : QStringLiteral(" scale 1\n")),
             qPrintable(wyjscie));
}

int main(int argc, char* argv[]) {
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    const bool dziecko = argc > 1 && qstrcmp(argv[1], OpcjaUkladu) == 0;
    if (!dziecko) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication aplikacja(argc, argv);
    if (dziecko) {
        return SprawdzUklad();
    }
    TestSkalowanie test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_skalowanie.moc"
