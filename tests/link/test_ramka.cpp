/*
 * Pins down the frame layer: the CRC and the byte count it covers, the layout of a built frame,
 * how a reply is judged against its request, byte readers that stay within their data, link code
 * names, and the day-count form of date and time. A frame is address, function, register, a
 * big-endian total length, data, and then the CRC of everything before it, low byte first.
 */
#include "bajty.h"
#include "czas.h"
#include "kody.h"
#include "protokol.h"
#include "ramka.h"

#include <QTest>

class TestRamka : public QObject {
    Q_OBJECT
  private slots:
    void crc_data() {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<int>("ile");
        QTest::addColumn<quint16>("crc");
        QTest::newRow("ascii 123456789") << QByteArray("123456789") << 9 << quint16(0x4B37);
        // With no bytes the CRC stays at its starting value 0xFFFF.
        QTest::newRow("zero bytes") << QByteArray() << 0 << quint16(0xFFFF);
        QTest::newRow("clock request header") << Hex("F646040007") << 5 << quint16(0x5EF9);
        // Only the first ile bytes count, and a count past the end is limited to the data's size,
        // so both rows give the 9-byte result.
        QTest::newRow("count shorter than data") << QByteArray("123456789xyz") << 9 << quint16(0x4B37);
        QTest::newRow("count past the end is clamped") << QByteArray("123456789") << 500 << quint16(0x4B37);
    }
    void crc() {
        QFETCH(QByteArray, dane);
        QFETCH(int, ile);
        QFETCH(quint16, crc);
        QCOMPARE(LiczCRC16(dane, ile), crc);
    }

    void budowa_data() {
        QTest::addColumn<int>("adres");
        QTest::addColumn<int>("funkcja");
        QTest::addColumn<int>("rejestr");
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<QByteArray>("ramka");
        QTest::newRow("clock read") << 0xF6 << 0x46 << 0x04 << QByteArray() << Hex("F646040007F95E");
        // With no data the length field is 0007, the whole frame; the CRC 0xFA3F of the first five
        // bytes is stored as 3F FA.
        QTest::newRow("discovery frame") << 0x01 << 0x4A << 0xAB << QByteArray() << Hex("014AAB00073FFA");
    }
    void budowa() {
        QFETCH(int, adres);
        QFETCH(int, funkcja);
        QFETCH(int, rejestr);
        QFETCH(QByteArray, dane);
        QFETCH(QByteArray, ramka);
        QCOMPARE(ZbudujRamke(uint8_t(adres), uint8_t(funkcja), uint8_t(rejestr), dane).toHex(),
                 ramka.toHex());
    }

    void polaDlugosci_data() {
        QTest::addColumn<int>("bajtowDanych");
        QTest::addColumn<QByteArray>("pole");
        QTest::newRow("none") << 0 << Hex("0007");
        QTest::newRow("one") << 1 << Hex("0008");
        QTest::newRow("two") << 2 << Hex("0009");
        QTest::newRow("six") << 6 << Hex("000D");
        // The field counts the whole frame: 220 data bytes + 7 = 227 = 0x00E3.
        QTest::newRow("network record") << 220 << Hex("00E3");
    }
    void polaDlugosci() {
        QFETCH(int, bajtowDanych);
        QFETCH(QByteArray, pole);
        const QByteArray r = ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_CZUJNIK, QByteArray(bajtowDanych, '\x5A'));
        QCOMPARE(r.size(), 7 + bajtowDanych);
        QCOMPARE(r.mid(3, 2).toHex(), pole.toHex());
        QVERIFY(CrcPoprawne(r));
    }

    void sprawdzenieOdpowiedzi_data() {
        // A 13-byte clock reply with six data bytes. NaprawCrc replaces the two zero bytes at the
        // end with the CRC of the bytes before them.
        const QByteArray dobra = NaprawCrc(Hex("F646040D0019070E0C1E2D0000"));
        QByteArray bitWDanych = dobra;
        bitWDanych[6] = char(bitWDanych[6] ^ 0x10);
        QByteArray zamienioneCrc = dobra;
        // Bytes 11 and 12 are the CRC; swapped, they must fail, so the check depends on their
        // order.
        std::swap(zamienioneCrc[11], zamienioneCrc[12]);
        QByteArray obcyAdres = dobra;
        obcyAdres[0] = char(0x01);

        QTest::addColumn<QByteArray>("odpowiedz");
        QTest::addColumn<int>("kod");
        QTest::newRow("good") << dobra << int(KOD_OK);
        QTest::newRow("flipped data bit") << bitWDanych << int(KOD_ZLE_CRC);
        QTest::newRow("swapped CRC bytes") << zamienioneCrc << int(KOD_ZLE_CRC);
        QTest::newRow("foreign address, good CRC") << NaprawCrc(obcyAdres) << int(KOD_ZLY_ADRES);
        QTest::newRow("nothing") << QByteArray() << int(KOD_BRAK_ODPOWIEDZI);
        QTest::newRow("some bytes") << dobra.left(5) << int(KOD_ODPOWIEDZ_KROTKA);
    }
    void sprawdzenieOdpowiedzi() {
        QFETCH(QByteArray, odpowiedz);
        QFETCH(int, kod);
        // Every reply is judged against the clock read request and an expected length of 13.
        QCOMPARE(SprawdzOdpowiedz(Hex("F646040007F95E"), odpowiedz, 13), kod);
    }

    void czytnikiNieWychodzaPozaDane() {
        const QByteArray b = Hex("8001FF");
        QCOMPARE(SlowoBE(b, 0), quint16(0x8001));
        QCOMPARE(SlowoBEzeZnakiem(b, 0), qint16(-32767));
        // A byte past the end reads as zero, so the word at offset 2 of a 3-byte array is FF then
        // 00.
        QCOMPARE(SlowoBE(b, 2), quint16(0xFF00));
        // Little-endian from offset 1: FF, 01, then two missing bytes read as 00, giving
        // 0x0000FF01.
        QCOMPARE(Slowo32LE(b, 1), quint32(0x0000FF01));
        QCOMPARE(Bajt(b, -1), quint8(0));
        QCOMPARE(Slowo24BE(b, 3), quint32(0));
    }

    void kodyMajaNazwyIOpisy() {
        // 9 is the gap in this list and must fall back to "unknown", as checked below.
        for (const int kod : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, -200000}) {
            QVERIFY2(NazwaKodu(kod) != QStringLiteral("unknown"), qPrintable(QString::number(kod)));
        }
        QCOMPARE(NazwaKodu(9), QStringLiteral("unknown"));
        QCOMPARE(NazwaKodu(KOD_ZLE_CRC), QStringLiteral("bad-crc"));
        QVERIFY(OpisKodu(9).contains(QLatin1String("9")));
    }

    void dataCzas_data() {
        QTest::addColumn<QDateTime>("qt");
        QTest::addColumn<double>("dni");
        QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        QTest::newRow("noon of the next day") << QDateTime(QDate(1899, 12, 31), QTime(12, 0)) << 1.5;
        // The count runs straight across the epoch: 18:00 the day before is six hours earlier,
        // -0.25.
        QTest::newRow("before the epoch") << QDateTime(QDate(1899, 12, 29), QTime(18, 0)) << -0.25;
        QTest::newRow("2024-02-29 06:00") << QDateTime(QDate(2024, 2, 29), QTime(6, 0)) << 45351.25;
    }
    void dataCzas() {
        QFETCH(QDateTime, qt);
        QFETCH(double, dni);
        QCOMPARE(DataCzasZQt(qt), dni);
        QCOMPARE(DataCzasDoQt(dni), qt);
    }

    void skladanieDatyOdrzucaNiemozliwe() {
        TDateTime wynik = -1.0;
        // Refused: February 29 in a year that is not a leap year, month 13 and hour 24. On refusal
        // wynik keeps its earlier value.
        QVERIFY(!ZlozDataCzas(2023, 2, 29, 0, 0, 0, wynik));
        QVERIFY(!ZlozDataCzas(2024, 13, 1, 0, 0, 0, wynik));
        QVERIFY(!ZlozDataCzas(2024, 1, 1, 24, 0, 0, wynik));
        QCOMPARE(wynik, -1.0);
        QVERIFY(ZlozDataCzas(2024, 2, 29, 23, 59, 59, wynik));
        QCOMPARE(DataCzasDoQt(wynik), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    }
};

QTEST_GUILESS_MAIN(TestRamka)
#include "test_ramka.moc"
