/*
 * Checks the order in which NadajZKierunkiem drives an RS-485 line, and the count it returns.
 * TLiniaZapisujaca stands in for the line, logging each call as text with the RTS level at that
 * moment, so a whole sequence can be compared with one QCOMPARE.
 */
#include "rs485.h"

#include <QTest>

namespace {

// Records every line operation with the RTS level it found, and answers as told.
class TLiniaZapisujaca final : public TLiniaRS485 {
  public:
    TLiniaZapisujaca(bool rtsDziala, qint64 przyjete, bool nadaje)
        : rtsDziala_(rtsDziala), przyjete_(przyjete), nadaje_(nadaje) {}

    bool UstawRTS(bool wysoki) override {
        kroki << QStringLiteral("RTS %1").arg(wysoki ? "up" : "down");
        // The level follows the request even when the call reports failure, so a line without RTS
        // still logs "up" in the later steps.
        rts_ = wysoki;
        return rtsDziala_;
    }
    qint64 Zapisz(const QByteArray& dane) override {
        kroki << QStringLiteral("write %1 with RTS %2").arg(dane.size()).arg(rts_ ? "up" : "down");
        // Mimics a driver taking part of the frame: with przyjete 3 and the 7-byte frame, 3 is
        // returned.
        return std::min<qint64>(przyjete_, dane.size());
    }
    bool CzekajNaNadanie() override {
        kroki << QStringLiteral("drain with RTS %1").arg(rts_ ? "up" : "down");
        return nadaje_;
    }

    QStringList kroki;

  private:
    bool rtsDziala_;
    qint64 przyjete_;
    bool nadaje_;
    bool rts_ = false;
};

} // namespace

class TestKierunekRS485 : public QObject {
    Q_OBJECT
  private slots:
    void kolejnoscKrokow_data() {
        QTest::addColumn<bool>("rtsDziala");
        QTest::addColumn<qint64>("przyjete");
        QTest::addColumn<bool>("nadaje");
        QTest::addColumn<qint64>("wynik");
        QTest::addColumn<QStringList>("kroki");
        const QStringList pelne{"RTS up", "write 7 with RTS up", "drain with RTS up", "RTS down"};
        QTest::newRow("whole frame") << true << qint64(7) << true << qint64(7) << pelne;
        // A failing RTS does not stop the send: the steps and the result match the whole-frame
        // case.
        QTest::newRow("line without RTS (pseudo-terminal)")
            << false << qint64(7) << true << qint64(7) << pelne;
        QTest::newRow("driver took part of it") << true << qint64(3) << true << qint64(3) << pelne;
        // If the drain fails, the result is 0 even though all 7 bytes were taken, and RTS is still
        // lowered.
        QTest::newRow("drain failed") << true << qint64(7) << false << qint64(0) << pelne;
        QTest::newRow("nothing written: nothing to wait for")
            << true << qint64(0) << true << qint64(0)
            << QStringList{"RTS up", "write 7 with RTS up", "RTS down"};
    }

    // RTS is up exactly from before the first byte until the last one has left the line.
    void kolejnoscKrokow() {
        QFETCH(bool, rtsDziala);
        QFETCH(qint64, przyjete);
        QFETCH(bool, nadaje);
        QFETCH(qint64, wynik);
        QFETCH(QStringList, kroki);
        TLiniaZapisujaca linia(rtsDziala, przyjete, nadaje);
        // The frame is seven bytes long, which is where "write 7" in the expected steps comes
        // from.
        QCOMPARE(NadajZKierunkiem(linia, QByteArray::fromHex("f64aab0007ca2f")), wynik);
        QCOMPARE(linia.kroki, kroki);
    }
};

QTEST_GUILESS_MAIN(TestKierunekRS485)
#include "test_kierunek_rs485.moc"
