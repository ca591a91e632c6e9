// The shared write flows against the simulated hub on a real pseudo-terminal.

#include "czas.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "lacze_na_pty.h"
#include "porty.h"
#include "stale.h"
#include "zapisy.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

using Rekord = std::array<uint8_t, 220>;
constexpr uint32_t NR_INNEGO = 54321;

eth_config_t Eth(const Rekord& r) {
    eth_config_t e{};
    std::memcpy(&e, r.data(), sizeof e);
    return e;
}

QString Polecenie(const hubsim::LoggedRequest& r) {
    return r.bytes.size() < 3 ? QString()
                              : QString::fromStdString(
                                    hubsim::toHex(hubsim::Bytes(r.bytes.begin() + 1, r.bytes.begin() + 3)));
}

} // namespace

class TestZapisy : public QObject, TLaczeNaPty {
    Q_OBJECT

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    void rejestratorDoSprawdzenia() {
        QCOMPARE(RejestratorDoSprawdzenia(t, 4000000000u), std::optional<uint32_t>(4000000000u));
        QVERIFY(!RejestratorDoSprawdzenia(TParamTrans::DoSieci(NR_HUBA), NR_HUBA));
    }

    void tozsamosc_data() {
        QTest::addColumn<uint>("wybrany");
        QTest::addColumn<int>("blad");
        QTest::addColumn<int>("etap");
        QTest::addColumn<bool>("numer");
        const int brak = int(hubsim::Fault::None);
        QTest::newRow("ten sam") << NR_HUBA << brak << int(TEtapZapisu::Potwierdzony) << false;
        QTest::newRow("inny numer") << 12346u << brak << int(TEtapZapisu::InnyRejestrator) << true;
        // No valid answer names no other hub: the chosen one may be silent for a moment.
        QTest::newRow("smieci w odpowiedzi")
            << NR_HUBA << int(hubsim::Fault::BadCrc) << int(TEtapZapisu::BrakOdpowiedzi) << false;
        QTest::newRow("zly adres w odpowiedzi")
            << NR_HUBA << int(hubsim::Fault::WrongAddress) << int(TEtapZapisu::BrakOdpowiedzi) << false;
        QTest::newRow("brak odpowiedzi")
            << NR_HUBA << int(hubsim::Fault::NoReply) << int(TEtapZapisu::BrakOdpowiedzi) << false;
    }

    // Anything but the chosen serial number in a good reply stops the write before it is sent.
    void tozsamosc() {
        QFETCH(uint, wybrany);
        QFETCH(int, blad);
        QFETCH(int, etap);
        QFETCH(bool, numer);
        hub->setPersistentFault(static_cast<hubsim::Fault>(blad));
        const TWynikZapisu w = UruchomPonownieRejestrator(*kom, 1, t, wybrany);
        QCOMPARE(int(w.etap), etap);
        QCOMPARE(w.numerRejestratora.has_value(), numer);
        if (numer) {
            QCOMPARE(*w.numerRejestratora, NR_HUBA);
        }
        QCOMPARE(hub->restarts(), etap == int(TEtapZapisu::Potwierdzony) ? 1 : 0);
    }

    void zegarWGranicach_data() {
        QTest::addColumn<int>("przesuniecie");
        QTest::addColumn<bool>("potwierdzony");
        QTest::newRow("zgodny") << 0 << true;
        QTest::newRow("sekunda") << 1 << true;
        QTest::newRow("trzy sekundy do przodu") << 3 << false;
        QTest::newRow("trzy sekundy do tylu") << -3 << false;
        QTest::newRow("dzien") << 86400 << false;
    }

    // The hub keeps its own clock (the write is dropped), `przesuniecie` seconds off the PC's: the read-back
    // decides, with 2 s of room.
    void zegarWGranicach() {
        QFETCH(int, przesuniecie);
        QFETCH(bool, potwierdzony);
        const QDateTime c = QDateTime::currentDateTime().addSecs(przesuniecie);
        hub->setClock({c.date().year(), c.date().month(), c.date().day(), c.time().hour(), c.time().minute(),
                       c.time().second()});
        hub->setPersistentFault(hubsim::Fault::DroppedWrite);
        const TWynikZapisu w = UstawZegarRejestratora(*kom, 1, t, std::nullopt);
        QCOMPARE(w.potwierdzony(), potwierdzony);
        QCOMPARE(int(w.etap), int(potwierdzony ? TEtapZapisu::Potwierdzony : TEtapZapisu::Niezgodny));
        QVERIFY(std::abs((w.czasRejestratora - Teraz()) * SEKUND_NA_DOBE - przesuniecie) <= 2.0);
    }

    void rekordPorownanyCaly_data() {
        QTest::addColumn<int>("bajt");
        QTest::addColumn<bool>("gubi");
        QTest::newRow("zapamietany") << 219 << false;
        QTest::newRow("zgubiony, rozni sie pierwszy bajt") << 0 << true;
        QTest::newRow("zgubiony, rozni sie ostatni bajt") << 219 << true;
    }

    void rekordPorownanyCaly() {
        QFETCH(int, bajt);
        QFETCH(bool, gubi);
        eth_config_t rekord{};
        const auto r = hub->netRecord();
        std::memcpy(&rekord, r.data(), sizeof rekord);
        reinterpret_cast<uint8_t*>(&rekord)[bajt] ^= 0x5A;
        if (gubi) {
            hub->setPersistentFault(hubsim::Fault::DroppedWrite);
        }
        QTemporaryDir kopie;
        const TWynikZapisu w = ZapiszRekordSieci(*kom, 1, t, Eth(r), rekord, NR_HUBA, kopie.path());
        QCOMPARE(int(w.etap), int(gubi ? TEtapZapisu::Niezgodny : TEtapZapisu::Potwierdzony));
        QCOMPARE(hub->netWrites().size(), size_t(1));
    }

    void zmianaMiedzyKrokami_data() {
        QTest::addColumn<QString>("przy");
        QTest::addColumn<int>("ktore");
        QTest::addColumn<bool>("cisza");
        QTest::addColumn<bool>("tenSamRekord");
        QTest::addColumn<int>("etap");
        QTest::addColumn<bool>("kopia");
        const int zmieniony = int(TEtapZapisu::Zmieniony), inny = int(TEtapZapisu::InnyRejestrator);
        QTest::newRow("bez zmiany") << QString() << 0 << false << false << int(TEtapZapisu::Potwierdzony)
                                    << true;
        // The record read for the copy goes unanswered; its retry reaches the other hub.
        QTest::newRow("podmieniony przy odczycie kopii")
            << ODCZYT_SIECI << 1 << true << false << zmieniony << false;
        QTest::newRow("podmieniony przy odczycie kopii, ten sam rekord")
            << ODCZYT_SIECI << 1 << true << true << inny << false;
        // Between the copy's read and the write: the check right before the write meets the other hub.
        QTest::newRow("podmieniony przed zapisem") << TOZSAMOSC << 2 << false << false << inny << false;
        // The write reached the chosen hub; the read-back goes unanswered and its retry meets the other hub.
        QTest::newRow("podmieniony przy odczycie zwrotnym")
            << ODCZYT_SIECI << 2 << true << false << int(TEtapZapisu::Niezgodny) << true;
        QTest::newRow("podmieniony przy odczycie zwrotnym, ten sam rekord")
            << ODCZYT_SIECI << 2 << true << true << inny << true;
        // Another program wrote the hub after the operator's read: the hub is the same, its record is not.
        QTest::newRow("zmieniony przez inny program")
            << QString() << 0 << false << false << zmieniony << false;
    }

    // One write step against a hub that changes between its steps: nothing reaches the other hub, the
    // outcome names what happened, and a copy is kept only of the chosen hub's record, under its serial.
    void zmianaMiedzyKrokami() {
        QFETCH(QString, przy);
        QFETCH(int, ktore);
        QFETCH(bool, cisza);
        QFETCH(bool, tenSamRekord);
        QFETCH(int, etap);
        QFETCH(bool, kopia);
        QTemporaryDir kopie;
        Rekord rekordA{};
        for (size_t i = 0; i < rekordA.size(); ++i) {
            rekordA[i] = static_cast<uint8_t>(i * 7 + 3);
        }
        hub->setNetRecord(rekordA);
        const eth_config_t odczytany = Eth(rekordA);
        eth_config_t nowy = odczytany;
        nowy.pan_id_radio = 4;
        Rekord rekordB = rekordA;
        if (tenSamRekord && ktore == 2) {
            // The other hub happens to hold exactly what is being written.
            rekordB[offsetof(eth_config_t, pan_id_radio)] = 4;
        } else if (!tenSamRekord) {
            rekordB.fill(0x5A);
        }
        if (QTest::currentDataTag() == QLatin1String("zmieniony przez inny program")) {
            Rekord zmieniony = rekordA;
            zmieniony[offsetof(eth_config_t, pan_id_radio)] = 9;
            hub->setNetRecord(zmieniony);
        }
        std::atomic<size_t> podmiana{SIZE_MAX};
        auto licznik = std::make_shared<int>(0);
        hubsim::Hub* h = hub.get();
        if (!przy.isEmpty()) {
            hub->setRequestObserver([=, &podmiana](const hubsim::LoggedRequest& r) {
                if (Polecenie(r) != przy || ++*licznik != ktore) {
                    return;
                }
                if (cisza) {
                    h->injectOnce(hubsim::Fault::NoReply);
                }
                h->setSerial(NR_INNEGO);
                h->setNetRecord(rekordB);
                podmiana = h->requestCount() - 1;
            });
        }
        const TWynikZapisu w = ZapiszRekordSieci(*kom, 1, t, odczytany, nowy, NR_HUBA, kopie.path());
        hub->setRequestObserver(nullptr);
        QCOMPARE(int(w.etap), etap);
        const auto log = hub->requests();
        if (!przy.isEmpty()) {
            QVERIFY(podmiana != SIZE_MAX);
            for (size_t i = podmiana; i < log.size(); ++i) {
                QVERIFY2(Polecenie(log[i]) != ZAPIS_SIECI, "the other hub received the record");
            }
            QVERIFY(hub->netRecord() == rekordB);
        }
        if (etap == int(TEtapZapisu::InnyRejestrator)) {
            QCOMPARE(w.numerRejestratora, std::optional<uint32_t>(NR_INNEGO));
        }
        // The write went out only where the step got that far, and then only to the chosen hub.
        QCOMPARE(w.wyslany, kopia && etap != int(TEtapZapisu::Potwierdzony));
        const QStringList pliki = QDir(kopie.path()).entryList(QDir::Files);
        if (!kopia) {
            QVERIFY2(pliki.isEmpty(), qPrintable(pliki.join(' ')));
            QVERIFY(hub->netWrites().empty());
            return;
        }
        QCOMPARE(pliki.size(), 1);
        QVERIFY2(pliki[0].startsWith(QString::number(NR_HUBA) + QLatin1Char('-')), qPrintable(pliki[0]));
        eth_config_t zachowany{};
        QString blad;
        QVERIFY(CzytajKopieSieci(kopie.filePath(pliki[0]), zachowany, blad));
        QVERIFY(std::memcmp(&zachowany, &odczytany, sizeof zachowany) == 0);
        QCOMPARE(QString(w.kopia), kopie.filePath(pliki[0]));
    }

    // Without a chosen hub on a serial port, the serial number read first is checked at every later step.
    void bezWybranegoNumerPierwszegoOdczytu() {
        QTemporaryDir kopie;
        const eth_config_t odczytany = Eth(hub->netRecord());
        eth_config_t nowy = odczytany;
        nowy.pan_id_radio = 3;
        auto licznik = std::make_shared<int>(0);
        hubsim::Hub* h = hub.get();
        hub->setRequestObserver([=](const hubsim::LoggedRequest& r) {
            if (Polecenie(r) == TOZSAMOSC && ++*licznik == 2) {
                h->setSerial(NR_INNEGO);
            }
        });
        const TWynikZapisu w = ZapiszRekordSieci(*kom, 1, t, odczytany, nowy, std::nullopt, kopie.path());
        hub->setRequestObserver(nullptr);
        QCOMPARE(int(w.etap), int(TEtapZapisu::InnyRejestrator));
        QVERIFY(hub->netWrites().empty());
        QVERIFY(QDir(kopie.path()).entryList(QDir::Files).isEmpty());
    }

    // The PC's time is taken after the identity check, for each attempt of the write, and the read-back is
    // compared with what was sent.
    void zegarBieranyPoSprawdzeniu() {
        hub->injectOnce(hubsim::Fault::NoReply, 2);
        QList<size_t> zadaniaPrzyOdczycieZegara;
        hubsim::Hub* h = hub.get();
        const TWynikZapisu w = UstawZegarRejestratora(*kom, 1, t, NR_HUBA, [&] {
            zadaniaPrzyOdczycieZegara << h->requestCount();
            return Teraz();
        });
        QVERIFY(w.potwierdzony());
        // Three identity requests (two unanswered), then the time, then the write.
        QCOMPARE(zadaniaPrzyOdczycieZegara, QList<size_t>{3});
        const auto log = hub->requests();
        QCOMPARE(Polecenie(log[3]), ZAPIS_ZEGARA);
        QCOMPARE(Polecenie(log.back()), TOZSAMOSC);
    }

    void zegarKazdaProbaZWlasnymCzasem() {
        // The first write attempt goes unanswered: the second carries the time taken for it.
        hub->injectOnce(hubsim::Fault::None);
        hub->injectOnce(hubsim::Fault::NoReply);
        int wywolania = 0;
        const TWynikZapisu w = UstawZegarRejestratora(*kom, 1, t, NR_HUBA, [&] {
            ++wywolania;
            return Teraz();
        });
        QVERIFY(w.potwierdzony());
        QCOMPARE(wywolania, 2);
    }

    void usuniecieIParowanieSprawdzanePo_data() {
        QTest::addColumn<int>("przeplyw");
        QTest::newRow("usuniecie") << 0;
        QTest::newRow("start szukania") << 1;
        QTest::newRow("koniec szukania") << 2;
    }

    // The commands reached a hub that no longer answers as the chosen one: not confirmed, and said so.
    void usuniecieIParowanieSprawdzanePo() {
        QFETCH(int, przeplyw);
        hubsim::Sensor s;
        s.serial = 4711;
        hub->addSensor(s);
        auto licznik = std::make_shared<int>(0);
        hubsim::Hub* h = hub.get();
        hub->setRequestObserver([=](const hubsim::LoggedRequest& r) {
            if (Polecenie(r) == TOZSAMOSC && ++*licznik == 2) {
                h->setSerial(NR_INNEGO);
            }
        });
        TWynikZapisu w;
        if (przeplyw == 0) {
            w = UsunCzujnikRejestratora(*kom, 1, t, 4711, NR_HUBA);
        } else if (przeplyw == 1) {
            w = RozpocznijParowanie(*kom, 1, t, false, NR_HUBA);
        } else {
            w = ZakonczParowanie(*kom, 1, t, false, NR_HUBA);
        }
        hub->setRequestObserver(nullptr);
        QCOMPARE(int(w.etap), int(TEtapZapisu::InnyRejestrator));
        QVERIFY(w.wyslany);
        QCOMPARE(Polecenie(hub->requests().front()), TOZSAMOSC);
        QCOMPARE(Polecenie(hub->requests().back()), TOZSAMOSC);
    }

    // The end of a search as "Dodaj czujniki" and "< Wstecz" send it: the chosen hub gets end, mode 0 between
    // two identity checks; another hub gets the identity request alone; a silent one is no answer.
    void koniecSzukania_data() {
        QTest::addColumn<int>("numer");
        QTest::addColumn<bool>("cichy");
        QTest::addColumn<int>("etap");
        QTest::addColumn<QStringList>("polecenia");
        QTest::newRow("wybrany") << int(NR_HUBA) << false << int(TEtapZapisu::Potwierdzony)
                                 << QStringList{TOZSAMOSC, KONIEC_SZUKANIA, TRYB_SZUKANIA, TOZSAMOSC};
        QTest::newRow("inny") << 54321 << false << int(TEtapZapisu::InnyRejestrator)
                              << QStringList{TOZSAMOSC};
        QTest::newRow("cichy") << int(NR_HUBA) << true << int(TEtapZapisu::BrakOdpowiedzi)
                               << QStringList{TOZSAMOSC, TOZSAMOSC, TOZSAMOSC};
    }

    void koniecSzukania() {
        QFETCH(int, numer);
        QFETCH(bool, cichy);
        QFETCH(int, etap);
        QFETCH(QStringList, polecenia);
        hub->setSerial(static_cast<uint32_t>(numer));
        hub->setSilent(cichy);
        const TWynikZapisu w = ZakonczParowanie(*kom, 1, t, false, NR_HUBA);
        QCOMPARE(int(w.etap), etap);
        QStringList wyslane;
        for (const auto& r : hub->requests()) {
            wyslane << Polecenie(r);
        }
        QCOMPARE(wyslane, polecenia);
        if (etap == int(TEtapZapisu::Potwierdzony)) {
            QCOMPARE(hub->requests()[2].bytes[5], uint8_t(0));
        }
    }
};

QTEST_GUILESS_MAIN(TestZapisy)
#include "test_zapisy.moc"
