// The copy of the network record that the network page's write keeps first, in the real wizard against the
// simulated hub; controls are found by their names.

#include "klik.h"
#include "kontrolka.h"
#include "kopie_sieci.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"

#include <QFile>
#include <QTest>

#include <memory>

class TestKopiaSieci : public QObject {
    Q_OBJECT

    TKreatorNaPty s;
    std::unique_ptr<TOdpowiadacz> op;

  private slots:
    void init() {
        s.Zbuduj();
        op = std::make_unique<TOdpowiadacz>();
        s.PokazFunkcje();
    }
    void cleanup() {
        op.reset();
        s.Rozbierz();
    }

    void kopia_data() {
        QTest::addColumn<bool>("folderMozliwy");
        QTest::newRow("kopia zachowana") << true;
        QTest::newRow("folder kopii nie do utworzenia") << false;
    }

    // "Dalej >" keeps the record the hub holds, all 220 bytes, before it writes; without the copy it writes
    // nothing and says so.
    void kopia() {
        QFETCH(bool, folderMozliwy);
        // Each byte is 3 + 11·i wrapped at 256, so a misplaced byte shows: byte 1 is 14, byte 30
        // is 333 − 256 = 77.
        std::array<uint8_t, 220> przed{};
        for (size_t i = 0; i < przed.size(); ++i) {
            przed[i] = static_cast<uint8_t>(3 + i * 11);
        }
        // Bytes 83 and 154 get fixed values; 154 is the byte that the typed PAN ID later sets to
        // 9.
        przed[83] = 1;
        przed[154] = 5;
        s.hub->setNetRecord(przed);
        // A directory name per data tag, so the rows do not share a data home.
        QString dane = s.katalog.filePath(QStringLiteral("dane-%1").arg(QTest::currentDataTag()));
        if (!folderMozliwy) {
            // An ordinary file takes the folder's path, so no copy folder can be created under it.
            QFile zawalidroga(dane);
            QVERIFY(zawalidroga.open(QIODevice::WriteOnly));
        }
        // Copies go under dane; the check below reads dane/veltra-config-tool/kopie.
        qputenv("XDG_DATA_HOME", dane.toLocal8Bit());
        Kliknij(Kontrolka(s.w, QStringLiteral("Imagesiec")));
        Kliknij(Kontrolka(s.w, QStringLiteral("lbDalejFunkcje")));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
        QWidget* pan = Kontrolka(s.w, QStringLiteral("IntEditPanId"));
        Kliknij(pan);
        QTest::keyClick(pan, Qt::Key_A, Qt::ControlModifier);
        // The PAN ID becomes 9, so there is a change to write.
        QTest::keyClicks(pan, QStringLiteral("9"));
        Kliknij(Kontrolka(s.w, QStringLiteral("Label165")));
        if (!folderMozliwy) {
            // The only box must say nothing was written, and the hub keeps its record byte for
            // byte.
            QTRY_COMPARE_WITH_TIMEOUT(op->teksty.size(), 1, 5000);
            QVERIFY2(op->teksty.front().contains(QStringLiteral("nic nie zostało zapisane")),
                     qPrintable(op->teksty.front()));
            QVERIFY(s.hub->netWrites().empty());
            QVERIFY(s.hub->netRecord() == przed);
            QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("EKRANKONCOWY"), 5000);
        // Exactly one copy, tagged with the hub's number, holding all 220 bytes as they were
        // before the write.
        const QList<TKopiaSieci> kopie = ListaKopiiSieci(dane + QStringLiteral("/veltra-config-tool/kopie"));
        QCOMPARE(kopie.size(), 1);
        QCOMPARE(kopie.front().numer, NR_HUBA);
        QFile f(kopie.front().sciezka);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(reinterpret_cast<const char*>(przed.data()), 220));
        QCOMPARE(s.hub->netWrites().size(), size_t(1));
        // After the write, byte 154 holds the typed PAN ID 9.
        QCOMPARE(s.hub->netRecord()[154], uint8_t(9));
    }
};

QTEST_MAIN(TestKopiaSieci)
#include "test_kopia_sieci.moc"
