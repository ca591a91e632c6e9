/*
 * Checks that an exception escaping an event handler ends the event loop with code 1 after exactly
 * one message box, whose text is the row's. The test posts a User event to a TRzucajacy, polls
 * every 10 ms for a modal QMessageBox to record and accept, and arms a 10 s exit with 99 so that a
 * hang fails the code comparison instead of blocking the run.
 */
#include "aplikacja.h"
#include "blad_gniazda.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <stdexcept>

// An object whose handler throws, as a handler of the wizard would if an error escaped it.
class TRzucajacy : public QObject {
  public:
    explicit TRzucajacy(int rodzaj) : rodzaj_(rodzaj) {}

  protected:
    // Only a User event throws: kind 0 throws a TBladGniazda, kind 1 a std::runtime_error, and any
    // other kind an int. Every other event goes on to QObject::event.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            switch (rodzaj_) {
            case 0:
                throw TBladGniazda("Nie można związać portu 9966");
            case 1:
                throw std::runtime_error("zły rekord");
            default:
                throw 7;
            }
        }
        return QObject::event(e);
    }

  private:
    int rodzaj_;
};

class TestOstatniaSiec : public QObject {
    Q_OBJECT

  private slots:
    void bladKonczyPrzebiegKomunikatem_data();
    void bladKonczyPrzebiegKomunikatem();
};

void TestOstatniaSiec::bladKonczyPrzebiegKomunikatem_data() {
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("blad gniazda") << 0 << QStringLiteral("Nie można związać portu 9966");
    QTest::newRow("std::exception") << 1 << QStringLiteral("zły rekord");
    QTest::newRow("cos innego") << 2 << QStringLiteral("Nieznany błąd");
}

void TestOstatniaSiec::bladKonczyPrzebiegKomunikatem() {
    QFETCH(int, rodzaj);
    QFETCH(QString, tekst);
    TRzucajacy rzucajacy(rodzaj);
    QString pokazany;
    int komunikaty = 0;
    QTimer zamykacz;
    // A timer does the polling because it keeps firing while a modal box is open; accepting the
    // box lets the event loop go on to its end.
    connect(&zamykacz, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++komunikaty;
            pokazany = box->text();
            box->accept();
        }
    });
    zamykacz.start(10);
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    QCoreApplication::postEvent(&rzucajacy, new QEvent(QEvent::User));

    const int kod = QCoreApplication::exec();
    QCOMPARE(kod, 1);
    QCOMPARE(komunikaty, 1);
    QCOMPARE(pokazany, tekst);
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplikacja aplikacja(argc, argv);
    TestOstatniaSiec test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_ostatnia_siec.moc"
