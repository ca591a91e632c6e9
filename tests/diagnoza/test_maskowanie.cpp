// The frame log never holds the network record's passwords and PIN unless the operator asks for them.

#include "dekodery.h"
#include "dziennik_ramek.h"
#include "koperta.h"
#include "lacze_na_pty.h"
#include "ramka.h"
#include "tajne.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

QByteArray Rekord() {
    return BajtyETH(RekordZTajnymi());
}

// The byte positions of the secret fields in a frame whose record data starts at `od`.
QList<int> PozycjeTajne(int od) {
    QList<int> p;
    const auto pole = [&](size_t poczatek, size_t dlugosc) {
        for (size_t i = 0; i < dlugosc; ++i) {
            p << od + int(poczatek + i);
        }
    };
    pole(offsetof(eth_config_t, ftp_pass), sizeof(eth_config_t::ftp_pass));
    pole(offsetof(eth_config_t, senkavir_pin), sizeof(eth_config_t::senkavir_pin));
    pole(offsetof(eth_config_t, ftp_dovrask_pass), sizeof(eth_config_t::ftp_dovrask_pass));
    pole(offsetof(eth_config_t, wifi_pass), sizeof(eth_config_t::wifi_pass));
    return p;
}

QByteArray Odczyt(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestMaskowanie : public QObject, TLaczeNaPty {
    Q_OBJECT

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    void hex_data() {
        QTest::addColumn<QByteArray>("bajty");
        QTest::addColumn<int>("poczatekRekordu"); // -1: nothing is masked
        QTest::addColumn<QList<int>>("crc");      // where the frame's CRC is, masked with the secrets
        const QByteArray odpowiedz = ZbudujRamke(1, FUNKCJA_SERWIS, 0x02, Rekord());
        const QByteArray zapis = ZbudujRamke(1, FUNKCJA_SERWIS, 0x03, Rekord());
        const int n = int(odpowiedz.size());
        QTest::newRow("serial read reply") << odpowiedz << DLUGOSC_NAGLOWKA << QList<int>{n - 2, n - 1};
        QTest::newRow("serial write request") << zapis << DLUGOSC_NAGLOWKA << QList<int>{n - 2, n - 1};
        QTest::newRow("datagram read reply, padded")
            << DoBufora(ZbudujDatagram(12345, odpowiedz)) << 4 + DLUGOSC_NAGLOWKA << QList<int>{n + 2, n + 3};
        QTest::newRow("datagram write request")
            << ZbudujDatagram(12345, zapis) << 4 + DLUGOSC_NAGLOWKA << QList<int>{n + 2, n + 3};
        // Cut short, the frame has no CRC; its last two bytes go all the same, since a reply read to its
        // expected length whose length field is wrong ends in its CRC there.
        QTest::newRow("write cut in the first password")
            << zapis.left(30) << DLUGOSC_NAGLOWKA << QList<int>{28, 29};
        QTest::newRow("record reply under another header")
            << ZbudujRamke(1, FUNKCJA_ZAPIS, 0x07, Rekord()) << DLUGOSC_NAGLOWKA << QList<int>{n - 2, n - 1};
        QByteArray zlaDlugosc = odpowiedz;
        zlaDlugosc[4] = char(0x10);
        QTest::newRow("record reply with a wrong length field")
            << zlaDlugosc << DLUGOSC_NAGLOWKA << QList<int>{0x10 - 2, 0x10 - 1, n - 2, n - 1};
        QTest::newRow("identity reply")
            << ZbudujRamke(1, FUNKCJA_SERWIS, 0xAB, Rekord().left(10)) << -1 << QList<int>{};
        QTest::newRow("memory write of other bytes")
            << ZbudujRamke(1, FUNKCJA_ZAPIS, 0x03, Rekord().left(200)) << -1 << QList<int>{};
    }

    // Exactly the secret bytes and the CRC over them become "**": every other byte stays readable for
    // support.
    void hex() {
        QFETCH(QByteArray, bajty);
        QFETCH(int, poczatekRekordu);
        QFETCH(QList<int>, crc);
        const QList<QByteArray> wynik = TDziennikRamek::HexBezTajnych(bajty).split(' ');
        const QList<QByteArray> jawne = bajty.toHex(' ').split(' ');
        QCOMPARE(wynik.size(), jawne.size());
        const QList<int> tajne = (poczatekRekordu < 0 ? QList<int>{} : PozycjeTajne(poczatekRekordu)) + crc;
        for (int i = 0; i < wynik.size(); ++i) {
            const QByteArray oczekiwany = tajne.contains(i) ? QByteArray("**") : jawne[i];
            QVERIFY2(wynik[i] == oczekiwany, qPrintable(QStringLiteral("byte %1: %2").arg(i).arg(wynik[i])));
        }
    }

    void pin_data() {
        QTest::addColumn<uint8_t>("funkcja");
        QTest::addColumn<uint8_t>("rejestr");
        QTest::addColumn<bool>("datagram");
        QTest::newRow("serial read reply") << FUNKCJA_SERWIS << uint8_t(0x02) << false;
        QTest::newRow("datagram write request") << FUNKCJA_SERWIS << uint8_t(0x03) << true;
    }

    // With empty passwords only the PIN is unknown: the masked line must not tell which of its 65,536 values
    // was sent. The search an attacker would run keeps every value the line's readable bytes allow.
    void pin() {
        QFETCH(uint8_t, funkcja);
        QFETCH(uint8_t, rejestr);
        QFETCH(bool, datagram);
        eth_config_t e = RekordZTajnymi();
        std::memset(e.ftp_pass, 0, sizeof e.ftp_pass);
        std::memset(e.ftp_dovrask_pass, 0, sizeof e.ftp_dovrask_pass);
        std::memset(e.wifi_pass, 0, sizeof e.wifi_pass);
        const auto bajty = [&](uint16_t pin) {
            eth_config_t kandydat = e;
            kandydat.senkavir_pin = pin;
            const QByteArray ramka = ZbudujRamke(1, funkcja, rejestr, BajtyETH(kandydat));
            return datagram ? ZbudujDatagram(12345, ramka) : ramka;
        };
        const QList<QByteArray> linia = TDziennikRamek::HexBezTajnych(bajty(e.senkavir_pin)).split(' ');
        QList<std::pair<int, char>> jawne; // what the line lets an attacker read
        for (int i = 0; i < linia.size(); ++i) {
            if (linia[i] != "**") {
                jawne.append({i, QByteArray::fromHex(linia[i]).at(0)});
            }
        }
        int zgodne = 0;
        for (int pin = 0; pin <= 0xFFFF; ++pin) {
            const QByteArray proba = bajty(uint16_t(pin));
            zgodne += proba.size() == linia.size() &&
                      std::all_of(jawne.begin(), jawne.end(),
                                  [&](const auto& j) { return proba[j.first] == j.second; });
        }
        QCOMPARE(zgodne, 0x10000);
    }

    void wymiana_data() {
        QTest::addColumn<bool>("zachowaj");
        QTest::newRow("masked") << false;
        QTest::newRow("--log-secrets") << true;
    }

    // A read and a write of the record with a real hub: the operator's log holds the secrets only when asked
    // to, the kept log never.
    void wymiana() {
        QFETCH(bool, zachowaj);
        const QByteArray rekord = Rekord();
        std::array<uint8_t, 220> bajty{};
        std::memcpy(bajty.data(), rekord.constData(), bajty.size());
        hub->setNetRecord(bajty);
        const QString plik = katalog.filePath(QStringLiteral("operator-%1.log").arg(QTest::currentDataTag()));
        const QString staly = katalog.filePath(QStringLiteral("staly-%1.log").arg(QTest::currentDataTag()));
        TDziennikRamek dziennik;
        QVERIFY(dziennik.Otworz(plik));
        QVERIFY(dziennik.OtworzStaly(staly, 1 << 20));
        dziennik.ZachowajTajne(zachowaj);
        kom->UstawDziennik(&dziennik);
        eth_config_t e{};
        QCOMPARE(kom->OdczytajETHVEltraPonow(e, 1, t), KOD_OK);
        QCOMPARE(QByteArray(e.wifi_pass), QByteArray("WifiHaslo#Tajne3"));
        QCOMPARE(kom->ZapiszETHVEltraPonow(e, 1, t), KOD_OK);
        kom->UstawDziennik(nullptr);

        const QByteArray operatora = Odczyt(plik);
        const QByteArray stalego = Odczyt(staly);
        QCOMPARE(operatora.count('\n'), 4);
        QVERIFY2(GdzieTajne(stalego).isEmpty(), qPrintable(GdzieTajne(stalego).join(", ")));
        if (zachowaj) {
            for (const QByteArray& tajne : TajneRekordu()) {
                QVERIFY2(operatora.contains(tajne.toHex(' ')), tajne.constData());
            }
            QVERIFY(GdzieTajne(operatora).contains(QStringLiteral("pin")));
        } else {
            QVERIFY2(GdzieTajne(operatora).isEmpty(), qPrintable(GdzieTajne(operatora).join(", ")));
            QCOMPARE(operatora, stalego);
        }
        // The names around the secrets stay readable.
        QVERIFY(stalego.contains(QByteArray("siec-zakladu").toHex(' ')));
    }

    // The kept log stops taking reads at their share of its limit with a line that says so (the writes' own
    // share: test_dziennik_ramek); the operator's file goes on.
    void limit() {
        const QString plik = katalog.filePath(QStringLiteral("limit-operator.log"));
        const QString staly = katalog.filePath(QStringLiteral("limit-staly.log"));
        TDziennikRamek dziennik;
        QVERIFY(dziennik.Otworz(plik));
        QVERIFY(dziennik.OtworzStaly(staly, 1000));
        for (int i = 0; i < 40; ++i) {
            dziennik.Dopisz(TDziennikRamek::TKierunek::Wyslana, QStringLiteral("/dev/ttyUSB0"),
                            Rekord().left(20));
        }
        const QByteArray stalego = Odczyt(staly);
        QVERIFY2(stalego.size() <= 1000 + 100, qPrintable(QString::number(stalego.size())));
        QVERIFY(
            stalego.trimmed().endsWith("kept log full of reads; later reads are not kept, writes still are"));
        QCOMPARE(Odczyt(plik).count('\n'), 40);
    }
};

QTEST_GUILESS_MAIN(TestMaskowanie)
#include "test_maskowanie.moc"
