// Copies of the network record before a write, and the check of a fixed address, against the simulated hub.

#include "adres_staly.h"
#include "kopie_sieci.h"
#include "lacze_na_pty.h"
#include "zapisy.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstring>

namespace {

eth_config_t Rekord(const std::array<uint8_t, 220>& bajty) {
    eth_config_t r{};
    std::memcpy(&r, bajty.data(), sizeof r);
    return r;
}

QByteArray Bajty(const std::array<uint8_t, 220>& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

constexpr auto TYLKO_WLASCICIEL = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

class TestKopieSieci : public QObject, TLaczeNaPty {
    Q_OBJECT

    // One folder for each test and row.
    QString KatalogKopii() const {
        return katalog.filePath(QStringLiteral("%1-%2/veltra-config-tool/kopie")
                                    .arg(QTest::currentTestFunction(), QTest::currentDataTag()));
    }

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    // The copy holds the record as the hub held it before the write, whole, for the owner only.
    void kopiaPrzedZapisem() {
        std::array<uint8_t, 220> przed{};
        for (size_t i = 0; i < przed.size(); ++i) {
            przed[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        hub->setNetRecord(przed);
        eth_config_t nowy = Rekord(przed);
        nowy.pan_id_radio = 9;
        const TWynikZapisu w = ZapiszRekordSieci(*kom, 1, t, nowy, 12345u, KatalogKopii());
        QVERIFY(w.potwierdzony());
        QCOMPARE(QFileInfo(w.kopia).path(), KatalogKopii());
        QVERIFY2(QFileInfo(w.kopia).fileName().startsWith(QStringLiteral("12345-")), qPrintable(w.kopia));
        QFile plik(w.kopia);
        QVERIFY(plik.open(QIODevice::ReadOnly));
        QCOMPARE(plik.readAll().toHex(' '), Bajty(przed).toHex(' '));
        QCOMPARE(plik.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), TYLKO_WLASCICIEL);
        for (const QString& k : {QFileInfo(KatalogKopii()).path(), KatalogKopii()}) {
            const auto p = QFileInfo(k).permissions() &
                           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
            QCOMPARE(p, TYLKO_WLASCICIEL | QFileDevice::ExeOwner);
        }
        QCOMPARE(hub->netWrites().size(), size_t(1));
        QCOMPARE(hub->netRecord()[154], uint8_t(9));

        // The copy reads back as a record of that hub, and the next write keeps its own copy beside it.
        const auto opis = OpisKopiiSieci(w.kopia);
        QVERIFY(opis);
        QCOMPARE(opis->numer, 12345u);
        eth_config_t z{};
        QString blad;
        QVERIFY2(CzytajKopieSieci(w.kopia, z, blad), qPrintable(blad));
        QCOMPARE(std::memcmp(&z, przed.data(), sizeof z), 0);
        const TWynikZapisu drugi = ZapiszRekordSieci(*kom, 1, t, Rekord(przed), 12345u, KatalogKopii());
        QVERIFY(drugi.potwierdzony());
        QVERIFY(drugi.kopia != w.kopia);
        const QList<TKopiaSieci> lista = ListaKopiiSieci(KatalogKopii());
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista[0].sciezka, w.kopia);
        QFile nowszy(drugi.kopia);
        QVERIFY(nowszy.open(QIODevice::ReadOnly));
        QCOMPARE(nowszy.readAll().at(154), char(9));
    }

    void bezKopiiBezZapisu_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("blad");
        QTest::newRow("folder nie do utworzenia") << false << int(hubsim::Fault::None);
        QTest::newRow("rekord nie do odczytania") << true << int(hubsim::Fault::NoReply);
    }

    // No copy, no write: neither a folder that cannot be made nor a record that cannot be read lets it out.
    void bezKopiiBezZapisu() {
        QFETCH(bool, folder);
        QFETCH(int, blad);
        QString kopie = KatalogKopii();
        if (!folder) {
            QFile zawalidroga(katalog.filePath(QStringLiteral("plik")));
            QVERIFY(zawalidroga.open(QIODevice::WriteOnly));
            kopie = zawalidroga.fileName() + QStringLiteral("/kopie");
        }
        const auto przed = hub->netRecord();
        eth_config_t nowy = Rekord(przed);
        nowy.pan_id_radio = 9;
        // The identity passes; then every attempt of the read fails.
        hub->injectOnce(hubsim::Fault::None);
        hub->injectOnce(static_cast<hubsim::Fault>(blad), 3);
        const TWynikZapisu w = ZapiszRekordSieci(*kom, 1, t, nowy, 12345u, kopie);
        QCOMPARE(int(w.etap), int(TEtapZapisu::Kopia));
        QVERIFY(!w.kopia.isEmpty());
        QVERIFY(hub->netWrites().empty());
        QVERIFY(hub->netRecord() == przed);
        QVERIFY(ListaKopiiSieci(kopie).isEmpty());
        for (const hubsim::LoggedRequest& r : hub->requests()) {
            QVERIFY(r.bytes.size() < 3 || r.bytes[2] != 0x03);
        }
    }

    // Without the chosen serial number on a serial port the copy is named by the identity the hub gives.
    void numerZIdentyfikacji() {
        const TWynikZapisu w =
            ZapiszRekordSieci(*kom, 1, t, Rekord(hub->netRecord()), std::nullopt, KatalogKopii());
        QVERIFY(w.potwierdzony());
        QCOMPARE(OpisKopiiSieci(w.kopia)->numer, 12345u);
    }

    void nazwyKopii_data() {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<bool>("kopia");
        QTest::newRow("kopia") << "12345-20261213-204418.bin" << true;
        QTest::newRow("druga w tej samej sekundzie") << "12345-20261213-204418-1.bin" << true;
        QTest::newRow("bez czasu") << "12345.bin" << false;
        QTest::newRow("zly miesiac") << "12345-20261313-204418.bin" << false;
        QTest::newRow("numer ponad 32 bity") << "4294967296-20261213-204418.bin" << false;
        QTest::newRow("plik tymczasowy") << ".kopia-abcdef" << false;
    }

    void nazwyKopii() {
        QFETCH(QString, nazwa);
        QFETCH(bool, kopia);
        QCOMPARE(OpisKopiiSieci(QStringLiteral("/x/") + nazwa).has_value(), kopia);
    }

    // A file of another length is no record: it is refused before anything could be sent.
    void kopiaZlejDlugosci() {
        const QString sciezka = katalog.filePath(QStringLiteral("12345-20261213-204418.bin"));
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(219, 'x'));
        f.close();
        eth_config_t r{};
        QString blad;
        QVERIFY(!CzytajKopieSieci(sciezka, r, blad));
        QVERIFY(blad.contains(QStringLiteral("219")));
    }
};

class TestAdresStaly : public QObject {
    Q_OBJECT

  private slots:
    void problemy_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("maska");
        QTest::addColumn<QString>("brama");
        QTest::addColumn<QList<int>>("oczekiwane");
        using P = TProblemAdresu;
        QTest::newRow("poprawny") << "192.168.1.20"
                                  << "255.255.255.0"
                                  << "192.168.1.1" << QList<int>{};
        QTest::newRow("maska z dziura") << "192.168.1.20"
                                        << "255.0.255.0"
                                        << "192.168.1.1" << QList<int>{int(P::MaskaNieciagla)};
        QTest::newRow("IP adresem sieci") << "192.168.1.0"
                                          << "255.255.255.0"
                                          << "192.168.1.1" << QList<int>{int(P::IpAdresemSieci)};
        QTest::newRow("IP rozgloszeniowy") << "192.168.1.255"
                                           << "255.255.255.0"
                                           << "192.168.1.1" << QList<int>{int(P::IpRozgloszeniowy)};
        QTest::newRow("brama adresem sieci /28") << "10.0.0.20"
                                                 << "255.255.255.240"
                                                 << "10.0.0.16" << QList<int>{int(P::BramaAdresemSieci)};
        QTest::newRow("brama rozgloszeniowa") << "10.0.0.20"
                                              << "255.255.255.240"
                                              << "10.0.0.31" << QList<int>{int(P::BramaRozgloszeniowa)};
        QTest::newRow("brama poza podsiecia") << "192.168.1.20"
                                              << "255.255.255.0"
                                              << "192.168.2.1" << QList<int>{int(P::BramaPozaPodsiecia)};
        QTest::newRow("IP rowny bramie") << "192.168.1.1"
                                         << "255.255.255.0"
                                         << "192.168.1.1" << QList<int>{int(P::IpRownyBramie)};
        QTest::newRow("IP sieci i brama poza")
            << "192.168.1.0"
            << "255.255.255.0"
            << "10.0.0.1" << QList<int>{int(P::IpAdresemSieci), int(P::BramaPozaPodsiecia)};
        QTest::newRow("/31 bez adresow specjalnych") << "10.0.0.0"
                                                     << "255.255.255.254"
                                                     << "10.0.0.1" << QList<int>{};
        QTest::newRow("maska zerowa") << "10.0.0.5"
                                      << "0.0.0.0"
                                      << "172.16.0.1" << QList<int>{int(P::MaskaZbytSzeroka)};
        QTest::newRow("/7 zbyt szeroka") << "10.0.0.5"
                                         << "254.0.0.0"
                                         << "10.0.0.1" << QList<int>{int(P::MaskaZbytSzeroka)};
        QTest::newRow("/8 jeszcze nie") << "10.0.0.5"
                                        << "255.0.0.0"
                                        << "10.0.0.1" << QList<int>{};
    }

    void problemy() {
        QFETCH(QString, ip);
        QFETCH(QString, maska);
        QFETCH(QString, brama);
        QFETCH(QList<int>, oczekiwane);
        const auto a = [](const QString& s) {
            const QStringList c = s.split('.');
            return TAdresIPv4{uint8_t(c[0].toUInt()), uint8_t(c[1].toUInt()), uint8_t(c[2].toUInt()),
                              uint8_t(c[3].toUInt())};
        };
        QList<int> problemy;
        for (const TProblemAdresu p : SprawdzAdresStaly(a(ip), a(maska), a(brama))) {
            problemy << int(p);
            QVERIFY(!OpisProblemuAdresu(p).isEmpty() && !OpisProblemuAdresuAng(p).isEmpty());
        }
        QCOMPARE(problemy, oczekiwane);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestKopieSieci kopie;
    TestAdresStaly adres;
    return QTest::qExec(&kopie, argc, argv) | QTest::qExec(&adres, argc, argv);
}

#include "test_kopie_sieci.moc"
