// The kept frame log keeps a share of its limit for writes, so that a long run of reads cannot push out what
// was changed on the hub; frames of writes are told apart on the serial line and inside datagrams.

#include "dziennik_ramek.h"
#include "protokol.h"
#include "ramka.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray Odczyt(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A frame behind a datagram's 4-byte serial number.
QByteArray Datagram(const QByteArray& ramka) {
    return QByteArray::fromHex("39300000") + ramka;
}

const QByteArray ODCZYT = ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_CZUJNIK, QByteArray::fromHex("07d1"));
const QByteArray ZEGAR = ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_ZEGAR, QByteArray(6, '\x01'));

} // namespace

class TestDziennikRamek : public QObject {
    Q_OBJECT

  private slots:
    void ramkaZapisu_data() {
        QTest::addColumn<QByteArray>("bajty");
        QTest::addColumn<bool>("zapis");
        QTest::newRow("odczyt czujnika") << ODCZYT << false;
        QTest::newRow("odczyt w datagramie") << Datagram(ODCZYT) << false;
        QTest::newRow("zegar") << ZEGAR << true;
        QTest::newRow("zegar w datagramie") << Datagram(ZEGAR) << true;
        QTest::newRow("usuniecie") << ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_CZUJNIK,
                                                  QByteArray::fromHex("07d1"))
                                   << true;
        QTest::newRow("zapis sieci") << ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI,
                                                    QByteArray(220, 'a'))
                                     << true;
        QTest::newRow("restart w datagramie")
            << Datagram(ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_RESTART)) << true;
        QTest::newRow("odczyt sieci") << ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI) << false;
        QTest::newRow("tozsamosc") << ZbudujRamke(ADRES_IDENTYFIKACJI, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC)
                                   << false;
        // A write's header with a length field that names no frame here: cut, so not taken for one.
        QTest::newRow("uciety zapis") << ZEGAR.left(8) << false;
        QTest::newRow("pusty") << QByteArray() << false;
    }

    void ramkaZapisu() {
        QFETCH(QByteArray, bajty);
        QTEST(TDziennikRamek::RamkaZapisu(bajty), "zapis");
    }

    // Reads stop at three quarters of the limit with a line that says so; a write still goes in after them;
    // at the limit one line says that nothing more is kept. The operator's file gets every frame.
    void budzetZapisow() {
        QTemporaryDir katalog;
        QVERIFY(katalog.isValid());
        const QString plik = katalog.filePath(QStringLiteral("operator.log"));
        const QString staly = katalog.filePath(QStringLiteral("staly.log"));
        TDziennikRamek dziennik;
        QVERIFY(dziennik.Otworz(plik));
        QVERIFY(dziennik.OtworzStaly(staly, 2000));
        const QString port = QStringLiteral("/dev/ttyUSB0");
        for (int i = 0; i < 40; ++i) {
            dziennik.Dopisz(TDziennikRamek::TKierunek::Wyslana, port, ODCZYT);
        }
        const QByteArray poOdczytach = Odczyt(staly);
        // Three quarters, and the line that says so.
        QVERIFY2(poOdczytach.size() <= 1500 + 120, qPrintable(QString::number(poOdczytach.size())));
        QVERIFY(poOdczytach.trimmed().endsWith(
            "kept log full of reads; later reads are not kept, writes still are"));

        dziennik.Dopisz(TDziennikRamek::TKierunek::Wyslana, port, ZEGAR);
        dziennik.Dopisz(TDziennikRamek::TKierunek::Odebrana, port, ZEGAR);
        dziennik.Dopisz(TDziennikRamek::TKierunek::Wyslana, port, ODCZYT);
        dziennik.DopiszUwage(QStringLiteral("a warning is no write"));
        const QByteArray poZapisie = Odczyt(staly);
        const QList<QByteArray> linie = poZapisie.trimmed().split('\n');
        QCOMPARE(linie.size(), poOdczytach.trimmed().split('\n').size() + 2);
        QVERIFY(linie.last().endsWith(" RX " + port.toUtf8() + ' ' + ZEGAR.toHex(' ')));

        for (int i = 0; i < 40; ++i) {
            dziennik.Dopisz(TDziennikRamek::TKierunek::Wyslana, port, ZEGAR);
        }
        const QByteArray pelny = Odczyt(staly);
        QVERIFY2(pelny.size() <= 2000 + 100, qPrintable(QString::number(pelny.size())));
        QVERIFY(pelny.trimmed().endsWith("kept log full; later frames are not kept"));
        QCOMPARE(Odczyt(plik).count('\n'), 40 + 4 + 40);
    }

    // Frames of reads inside a summary reach the kept log as one line; a write inside it and frames of
    // another thread meanwhile are kept as ever.
    void streszczenie() {
        QTemporaryDir katalog;
        QVERIFY(katalog.isValid());
        const QString staly = katalog.filePath(QStringLiteral("staly.log"));
        TDziennikRamek dziennik;
        QVERIFY(dziennik.OtworzStaly(staly, 1 << 20));
        const QString port = QStringLiteral("/dev/ttyUSB0");
        {
            const TStreszczenieDziennika s(&dziennik, QStringLiteral("acceptance pass"));
            QVERIFY(!dziennik.RozpocznijStreszczenie());
            for (int i = 0; i < 5; ++i) {
                dziennik.Dopisz(TDziennikRamek::TKierunek::Wyslana, port, ODCZYT);
                dziennik.Dopisz(TDziennikRamek::TKierunek::Odebrana, port, ODCZYT);
            }
            dziennik.Dopisz(TDziennikRamek::TKierunek::Wyslana, port, ZEGAR);
            dziennik.Dopisz(TDziennikRamek::TKierunek::Wyslana, port, ODCZYT);
            std::thread inny([&] {
                dziennik.Dopisz(TDziennikRamek::TKierunek::Wyslana, QStringLiteral("192.168.1.5"),
                                Datagram(ODCZYT));
            });
            inny.join();
        }
        const QList<QByteArray> linie = Odczyt(staly).trimmed().split('\n');
        QCOMPARE(linie.size(), 3);
        QVERIFY(linie[0].endsWith(" TX " + port.toUtf8() + ' ' + ZEGAR.toHex(' ')));
        QVERIFY(linie[1].contains(" TX 192.168.1.5 "));
        QVERIFY2(linie[2].endsWith(" SUM /dev/ttyUSB0 acceptance pass: 6 frames sent, 5 received"),
                 linie[2].constData());
        // Over, the next frames are lines again.
        dziennik.Dopisz(TDziennikRamek::TKierunek::Wyslana, port, ODCZYT);
        QCOMPARE(Odczyt(staly).trimmed().split('\n').size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestDziennikRamek)
#include "test_dziennik_ramek.moc"
