#include "komunikacja.h"
#include "porty.h"
#include "stale.h"
#include "transport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// What the flows learn from a path without knowing its kind, and what each path refuses before sending.
class TestTransport : public QObject {
    Q_OBJECT
  private slots:
    void sciezkiSieci_data() {
        QTest::addColumn<uint32_t>("numer");
        QTest::addColumn<QStringList>("znane");
        QTest::addColumn<int>("kodOtwarcia");
        QTest::addColumn<QString>("opis");
        const QString hub = QStringLiteral("192.0.2.7");
        QTest::newRow("hub heard at one address") << NR_HUBA << QStringList{hub} << int(KOD_OK) << hub;
        QTest::newRow("never heard") << NR_HUBA << QStringList{} << int(KOD_BRAK_UDP) << QString();
        QTest::newRow("two devices claim it")
            << NR_HUBA << QStringList{hub, QStringLiteral("192.0.2.8")} << int(KOD_BRAK_UDP) << QString();
        QTest::newRow("blank hub") << 0u << QStringList{hub} << int(KOD_BRAK_UDP) << hub;
        QTest::newRow("every hub") << 0xFFFFFFFFu << QStringList{hub} << int(KOD_BRAK_UDP) << hub;
    }

    // The LAN path names its hub in every request, and sends nothing to a hub it cannot tell apart.
    void sciezkiSieci() {
        QFETCH(uint32_t, numer);
        QFETCH(QStringList, znane);
        QFETCH(int, kodOtwarcia);
        QFETCH(QString, opis);
        TFkomunikacja k;
        k.UstawAdresyCentrali(numer, znane);
        const TParamTrans t = TParamTrans::DoSieci(numer);
        QVERIFY(t.PrzezSiec());
        const auto transport = k.Transport(t);
        QCOMPARE(transport->NumerAdresowany(), std::optional<uint32_t>(numer));
        QCOMPARE(transport->Opis(), opis);
        QCOMPARE(transport->Otworz(13, nullptr), int32_t(kodOtwarcia));
        if (kodOtwarcia != KOD_OK) {
            // Refused before a socket was bound, so nothing was lost: no discovery either.
            QVERIFY(!transport->OdnalezionaGdzieIndziej());
        }
    }

    // A serial port lets any hub on the cable answer: the flows must ask its identity.
    void sciezkaSzeregowa() {
        QTemporaryDir katalog;
        // A plain file: listed as a port, yet no serial port opens on it.
        const QString sciezka = katalog.filePath(QStringLiteral("nie-port"));
        QFile plik(sciezka);
        QVERIFY(plik.open(QIODevice::WriteOnly));
        plik.close();
        qputenv("VELTRA_PORTS", sciezka.toLocal8Bit());
        QVERIFY(PodajNazwyPortow().contains(sciezka));
        TParamTrans t;
        t.port = IndeksPortu(sciezka);
        t.predkosc = PREDKOSC_115200;
        QVERIFY(!t.PrzezSiec());
        TFkomunikacja k;
        k.PauzaBleduMs = 0;
        const auto transport = k.Transport(t);
        QCOMPARE(transport->NumerAdresowany(), std::nullopt);
        QCOMPARE(transport->Opis(), sciezka);
        QVERIFY(!transport->OdnalezionaGdzieIndziej());
        TPowodPortu powod = TPowodPortu::Brak;
        QCOMPARE(transport->Otworz(3, &powod), int32_t(KOD_ZLA_DLUGOSC_OCZEKIWANA));
        QCOMPARE(transport->Otworz(13, &powod), int32_t(KOD_BLAD_OTWARCIA));
        QVERIFY(powod != TPowodPortu::Brak);
    }
};

QTEST_GUILESS_MAIN(TestTransport)
#include "test_transport.moc"
