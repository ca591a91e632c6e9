// veltra-cli run as a process against the hubsim program (over a pseudo-terminal, and over UDP inside
// the private network of tests/netns/run-in-netns.sh), or against an in-process simulated hub.

#include "hubsim.h"
#include "proces_cli.h"
#include "stale.h"

#include "czas.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>

namespace {

constexpr int CZEKANIE_MS = 20000;

QString Opis(const TWynik& w) {
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3")
        .arg(w.kod)
        .arg(QString::fromUtf8(w.wyjscie), QString::fromUtf8(w.bledy));
}

// Seconds between a "YYYY-MM-DDTHH:MM:SS" local time and now.
qint64 SekundOdTeraz(const QString& czas) {
    const QDateTime dt = QDateTime::fromString(czas, Qt::ISODate);
    return dt.isValid() ? qAbs(dt.secsTo(QDateTime::currentDateTime())) : 1000000;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir katalog;
    std::unique_ptr<QProcess> sim;
    QString port;
    QString dziennik;

    // Starts the hubsim program and waits for its READY line.
    void Uruchom(QStringList argumenty) {
        dziennik = katalog.filePath(QStringLiteral("log-%1").arg(QDateTime::currentMSecsSinceEpoch()));
        argumenty << "--log" << dziennik;
        sim = std::make_unique<QProcess>();
        sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim->start(QStringLiteral(HUBSIM_EXE), argumenty);
        QVERIFY2(sim->waitForStarted(CZEKANIE_MS), qPrintable(sim->errorString()));
        QDeadlineTimer termin(CZEKANIE_MS);
        QByteArray linia;
        while (!linia.startsWith("READY")) {
            if (!sim->canReadLine()) {
                QVERIFY2(!termin.hasExpired() && sim->state() == QProcess::Running,
                         "hubsim did not print its READY line");
                sim->waitForReadyRead(static_cast<int>(std::max<qint64>(1, termin.remainingTime())));
                continue;
            }
            linia = sim->readLine();
        }
    }

    void UruchomNaPorcie(QStringList argumenty = {}) { Uruchom(QStringList{"--pty", port} + argumenty); }

    TWynik Cli(const QStringList& argumenty, const QStringList& srodowisko = {}) {
        return UruchomCli(argumenty, CZEKANIE_MS * 2, srodowisko);
    }

    TWynik NaPorcie(const QStringList& argumenty) {
        return Cli(QStringList{"--port", port, "--timeout", "200", "--json"} + argumenty);
    }

    // The requests the hub logged, as frames (UDP datagrams keep their envelope).
    QList<QByteArray> Zadania() const {
        QList<QByteArray> lista;
        QFile f(dziennik);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& linia : f.readAll().split('\n')) {
                if (!linia.isEmpty()) {
                    lista << QByteArray::fromHex(linia.mid(linia.indexOf(' ') + 1).replace(' ', ""));
                }
            }
        }
        return lista;
    }

    // The logged requests of one function and register.
    QList<QByteArray> Zadania(uint8_t funkcja, uint8_t rejestr) const {
        QList<QByteArray> lista;
        for (const QByteArray& z : Zadania()) {
            if (z.size() >= 3 && uint8_t(z[1]) == funkcja && uint8_t(z[2]) == rejestr) {
                lista << z;
            }
        }
        return lista;
    }

  private slots:
    void initTestCase() {
        QVERIFY(katalog.isValid());
        port = katalog.filePath(QStringLiteral("hub"));
    }

    void cleanup() {
        if (sim) {
            sim->terminate();
            QVERIFY(sim->waitForFinished(CZEKANIE_MS));
            sim.reset();
        }
    }

    void pomoc() {
        const TWynik w = Cli({"--help"});
        QCOMPARE(w.kod, 0);
        for (const char* komenda : {"ports", "discover", "info", "sensors", "remove", "restart", "status",
                                    "clock", "net", "pair", "--json", "--address", "--lan", "--port"}) {
            QVERIFY2(w.wyjscie.contains(komenda), komenda);
        }
        QVERIFY(w.bledy.isEmpty());
    }

    void bledneArgumentyNicNieWysylaja_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::newRow("address 300") << QStringList{"--address", "300", "info"};
        QTest::newRow("bad IP") << QStringList{"net", "--static", "--ip", "10.0.0.256"};
        QTest::newRow("mask with a hole") << QStringList{"net", "--mask", "255.0.255.0"};
        QTest::newRow("pan 300") << QStringList{"net", "--pan", "300"};
        QTest::newRow("sensor 70000") << QStringList{"remove", "70000"};
        QTest::newRow("unknown command") << QStringList{"format"};
    }

    void bledneArgumentyNicNieWysylaja() {
        QFETCH(QStringList, argumenty);
        UruchomNaPorcie();
        const TWynik w = NaPorcie(argumenty);
        QVERIFY2(w.kod == 2, qPrintable(Opis(w)));
        QCOMPARE(w.kodBledu(), QStringLiteral("usage"));
        QVERIFY(!w.bledy.isEmpty());
        // A request that had left would be logged before this one.
        QCOMPARE(NaPorcie({"status"}).kod, 0);
        QCOMPARE(Zadania().size(), 1);
    }

    void porty() {
        const QString drugi = katalog.filePath("second");
        const TWynik w = Cli({"--json", "ports"}, {"VELTRA_PORTS=" + port + ":" + drugi});
        QCOMPARE(w.kod, 0);
        const QJsonArray lista = w.json()["ports"].toArray();
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista[0].toObject()["device"].toString(), port);
        QCOMPARE(lista[1].toObject()["device"].toString(), drugi);
        QCOMPARE(lista[1].toObject()["index"].toInt(), 1);
        // Ports named in VELTRA_PORTS are the ones a scan probes, whatever they are.
        QCOMPARE(lista[0].toObject()["probed"], QJsonValue(true));
        QCOMPARE(lista[1].toObject()["probed"], QJsonValue(true));
        // The reason column is there for every port; what it says is the port check's business.
        QVERIFY(lista[1].toObject().contains("reason"));
    }

    void info() {
        UruchomNaPorcie({"--serial", "4000000000", "--soft-word", "0x02340A0B"});
        const TWynik w = NaPorcie({"info"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        const QJsonObject o = w.json();
        QCOMPARE(o["serial"].toDouble(), 4000000000.0);
        QCOMPARE(o["type"].toString(), QStringLiteral("KLD-02-HD-GSM"));
        QCOMPARE(o["firmware"].toInt(), 0x0A0B);
        QCOMPARE(o["soft_word"].toDouble(), double(0x02340A0B));
        QCOMPARE(Zadania().value(0).toHex(' '), QByteArray("f6 4a ab 00 07 ca 2f"));
    }

    void cichaCentrala() {
        Uruchom({"--silent-pty", port});
        const TWynik w = NaPorcie({"info"});
        QVERIFY2(w.kod == 1, qPrintable(Opis(w)));
        QVERIFY2(w.bledy.contains("no-reply (8)"), w.bledy.constData());
        // What to look at next: the hub's power and cable, then the PC's side.
        QVERIFY2(w.bledy.contains("powered") && w.bledy.contains("cable") &&
                     w.bledy.contains("veltra-cli doctor"),
                 w.bledy.constData());
        QCOMPARE(w.kodBledu(), QStringLiteral("no-reply"));
    }

    void czujniki() {
        UruchomNaPorcie({"--sensor", "4711:0:234:55:10:80:90", "--sensor", "42:9:127:127:1092", "--sensor",
                         "43:6:1234:2", "--sensor", "44:0:-3000:0:1091"});
        const TWynik w = NaPorcie({"sensors"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        const QJsonArray lista = w.json()["sensors"].toArray();
        QCOMPARE(lista.size(), 4);
        const QJsonObject pierwszy = lista[0].toObject();
        QCOMPARE(pierwszy["serial"].toInt(), 4711);
        QCOMPARE(pierwszy["kind"].toInt(), 0);
        QCOMPARE(pierwszy["values"].toArray(), (QJsonArray{23.4, 55, 0, 0}));
        QCOMPARE(pierwszy["signal"].toInt(), 80);
        QCOMPARE(pierwszy["battery"].toInt(), 90);
        QVERIFY(qAbs(SekundOdTeraz(pierwszy["time"].toString()) - 600) < 30);
        QCOMPARE(lista[1].toObject()["values"].toArray(), (QJsonArray{"sensor-lost", "absent", 0, 0}));
        QVERIFY(SekundOdTeraz(lista[1].toObject()["time"].toString()) < 30);
        QCOMPARE(lista[2].toObject()["values"].toArray(), (QJsonArray{12.34, "absent", 0, 0}));
        QCOMPARE(lista[3].toObject()["values"].toArray(), (QJsonArray{"sensor-error", "absent", 0, 0}));
        // The kind's name and each value's unit: "" for a value the hub gives without one, null for a value
        // the kind gives no meaning to.
        QCOMPARE(pierwszy["kind_name"].toString(), QStringLiteral("temperature-humidity"));
        QCOMPARE(pierwszy["units"].toArray(), (QJsonArray{"°C", "%", "", ""}));
        QCOMPARE(lista[1].toObject()["kind_name"].toString(), QStringLiteral("two-state-input"));
        QCOMPARE(lista[2].toObject()["units"].toArray(), (QJsonArray{"", QJsonValue(), QJsonValue(), ""}));
        // What the wizard's "Uwagi" says: a sensor no longer heard (signal 0 after 1092 minutes).
        QCOMPARE(pierwszy["notes"].toArray(), QJsonArray());
        QCOMPARE(lista[1].toObject()["notes"].toArray(), QJsonArray{"no-signal"});
        // The same in text: the kind's name after its number, a unit only beside a number.
        const TWynik tekst = Cli({"--port", port, "--timeout", "200", "sensors"});
        QVERIFY2(tekst.kod == 0, qPrintable(Opis(tekst)));
        const QStringList linie =
            QString::fromUtf8(tekst.wyjscie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(linie.size(), 4);
        QCOMPARE(linie[0].split(QLatin1Char('\t')).mid(0, 7),
                 (QStringList{"4711", "0", "temperature-humidity", "23.4 °C", "55 %", "0", "0"}));
        QCOMPARE(linie[3].split(QLatin1Char('\t')).mid(0, 5),
                 (QStringList{"44", "0", "temperature-humidity", "sensor-error", "absent"}));
        // Notes before the name, which comes last.
        QCOMPARE(linie[0].split(QLatin1Char('\t')).mid(10), (QStringList{"-", "-"}));
        QCOMPARE(linie[1].split(QLatin1Char('\t')).mid(10), (QStringList{"no-signal", "-"}));
    }

    void czujnikBezOdczytuZostajeNaLiscie() {
        hubsim::Hub hub;
        hub.addSensor({.serial = 4711, .value = 234, .humidity = 55});
        hub.addSensor({.serial = 42, .answers = false});
        hubsim::PtyEndpoint punkt(&hub, port.toStdString());
        const TWynik w = NaPorcie({"sensors"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        const QJsonArray lista = w.json()["sensors"].toArray();
        QCOMPARE(lista.size(), 2);
        const QJsonObject brak = lista[1].toObject();
        QCOMPARE(brak["serial"].toInt(), 42);
        QCOMPARE(brak["values"].toArray(),
                 (QJsonArray{"no-reading", "no-reading", "no-reading", "no-reading"}));
        QCOMPARE(brak["notes"].toArray(), QJsonArray{"no-reading"});
        QCOMPARE(lista[0].toObject()["notes"].toArray(), QJsonArray());
        QVERIFY(brak["kind"].isNull());
        // No reading, no time: the PC's clock at the failed request is not when the sensor measured.
        QVERIFY2(brak["time"].isNull(), qPrintable(Opis(w)));
        QVERIFY(!lista[0].toObject()["time"].toString().isEmpty());
        // In text the row says so too, in its notes.
        const TWynik tekst = Cli({"--port", port, "--timeout", "200", "sensors"});
        QVERIFY2(tekst.kod == 0, qPrintable(Opis(tekst)));
        const QStringList linie =
            QString::fromUtf8(tekst.wyjscie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(linie.size(), 2);
        QCOMPARE(linie[1].split(QLatin1Char('\t')),
                 (QStringList{"42", "-", "-", "no-reading", "no-reading", "no-reading", "no-reading", "-",
                              "0", "0", "no-reading", "-"}));
    }

    void usuniecieIRestart() {
        UruchomNaPorcie({"--sensor", "4711:0:234:55", "--sensor", "42:0:1:1"});
        TWynik w = NaPorcie({"remove", "4711"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        // The identity and the radio memory are read first; the removal carries the sensor's serial.
        QCOMPARE(Zadania().value(0).left(3).toHex(' '), QByteArray("f6 4a ab"));
        QCOMPARE(Zadania().value(1).left(3).toHex(' '), QByteArray("01 46 31"));
        QCOMPARE(Zadania(0x47, 0x30).size(), 1);
        QCOMPARE(Zadania(0x47, 0x30).value(0).left(7).toHex(' '), QByteArray("01 47 30 00 09 12 67"));
        w = NaPorcie({"sensors"});
        QCOMPARE(w.json()["sensors"].toArray().size(), 1);
        QCOMPARE(w.json()["sensors"].toArray()[0].toObject()["serial"].toInt(), 42);
        QCOMPARE(NaPorcie({"restart"}).kod, 0);
        QCOMPARE(Zadania(0x4A, 0x0A).size(), 1);
    }

    // A sensor the hub does not list is not removed: nothing is sent and the operator is told so.
    void usuniecieNiezarejestrowanego() {
        UruchomNaPorcie({"--sensor", "42:0:1:1"});
        const TWynik w = NaPorcie({"remove", "4711"});
        QVERIFY2(w.kod == 1, qPrintable(Opis(w)));
        QVERIFY2(w.bledy.contains(QStringLiteral("sensor 4711 is not registered in hub %1; nothing was sent")
                                      .arg(NR_HUBA)
                                      .toUtf8()),
                 w.bledy.constData());
        QCOMPARE(w.kodBledu(), QStringLiteral("not-registered"));
        QCOMPARE(Zadania(0x47, 0x30).size(), 0);
    }

    // The PC's time is taken after the identity check: two unanswered identity requests (a second each at
    // the program's own time-outs) do not make the hub late. The date carries whole seconds, so the time sent
    // is up to a second behind the PC's when the write arrives.
    void zegarPoNieodpowiedzianejTozsamosci() {
        hubsim::Hub hub;
        hub.setClock({2021, 6, 1, 12, 0, 0});
        hub.injectOnce(hubsim::Fault::NoReply, 2);
        std::atomic<qint64> przyZapisie{0};
        hub.setRequestObserver([&przyZapisie](const hubsim::LoggedRequest& r) {
            if (r.bytes.size() > 2 && r.bytes[1] == 0x47 && r.bytes[2] == 0x04) {
                przyZapisie = QDateTime::currentMSecsSinceEpoch();
            }
        });
        hubsim::PtyEndpoint punkt(&hub, port.toStdString());
        const TWynik w =
            Cli({"--port", port, "--serial", QString::number(NR_HUBA), "--json", "clock", "--set"});
        hub.setRequestObserver(nullptr);
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        std::optional<hubsim::Bytes> zapis;
        for (const hubsim::LoggedRequest& r : hub.requests()) {
            if (r.bytes.size() == 13 && r.bytes[1] == 0x47 && r.bytes[2] == 0x04) {
                zapis = r.bytes;
            }
        }
        QVERIFY(zapis);
        const auto& b = *zapis;
        const QDateTime wyslany(QDate(2000 + b[5], b[6], b[7]), QTime(b[8], b[9], b[10]));
        const qint64 opoznienie = przyZapisie - wyslany.toMSecsSinceEpoch();
        QVERIFY2(opoznienie >= -100 && opoznienie <= 1200, qPrintable(QString::number(opoznienie)));
        QVERIFY(std::abs(hub.clockOffset().count()) <= 1);
    }

    void status() {
        UruchomNaPorcie({"--lan-status", "3:7"});
        const TWynik w = NaPorcie({"status"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        // One key style; the old key stays for one release beside it.
        QCOMPARE(w.json(), (QJsonObject{{"status", 3}, {"sms_type", 7}, {"typSMS", 7}}));
    }

    void zegar() {
        UruchomNaPorcie();
        TWynik w = NaPorcie({"clock"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QVERIFY2(SekundOdTeraz(w.json()["hub"].toString()) < 5, w.wyjscie.constData());
        w = NaPorcie({"clock", "--set"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QVERIFY(SekundOdTeraz(w.json()["hub"].toString()) < 5);
        const QByteArray zapis = Zadania(0x47, 0x04).value(0);
        QCOMPARE(zapis.size(), 13);
        const QDateTime wyslany(QDate(2000 + uint8_t(zapis[5]), zapis[6], zapis[7]),
                                QTime(zapis[8], zapis[9], zapis[10]));
        QVERIFY(qAbs(wyslany.secsTo(QDateTime::currentDateTime())) < 5);
    }

    void siec() {
        UruchomNaPorcie();
        TWynik w = NaPorcie({"net", "--static", "--ip", "192.168.1.10", "--mask", "255.255.255.0",
                             "--gateway", "192.168.1.1", "--pan", "7"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        const QJsonObject oczekiwany{{"dhcp", false},
                                     {"ip", "192.168.1.10"},
                                     {"mask", "255.255.255.0"},
                                     {"gateway", "192.168.1.1"},
                                     {"pan_id", 7}};
        QJsonObject json = w.json();
        // The copy of the record it replaced.
        QVERIFY(QFileInfo::exists(json.take("backup").toString()));
        QCOMPARE(json, oczekiwany);
        // The hub takes the record when it restarts, which is said and left to the operator.
        QVERIFY2(w.bledy.contains("the hub takes the new settings when it restarts"), qPrintable(Opis(w)));
        QCOMPARE(Zadania(0x4A, 0x0A).size(), 0);
        w = NaPorcie({"net"});
        QCOMPARE(w.json(), oczekiwany);

        // The gateway stays in 192.168.1.0/24, which the address check refuses unless forced.
        const TWynik odmowa = NaPorcie({"net", "--ip", "10.0.0.5"});
        QCOMPARE(odmowa.kod, 2);
        QCOMPARE(odmowa.kodBledu(), QStringLiteral("bad-address"));
        QCOMPARE(Zadania(0x4A, 0x03).size(), 1);
        QCOMPARE(NaPorcie({"net", "--force", "--ip", "10.0.0.5"}).kod, 0);
        const auto zapisy = Zadania(0x4A, 0x03);
        QCOMPARE(zapisy.size(), 2);
        QCOMPARE(zapisy[1].mid(5, 4).toHex(' '), QByteArray("0a 00 00 05"));
        QCOMPARE(zapisy[1].mid(9, 216), zapisy[0].mid(9, 216));
        QCOMPARE(zapisy[0].mid(5, 4).toHex(' '), QByteArray("c0 a8 01 0a"));
    }

    void parowanie_data() {
        QTest::addColumn<bool>("ws");
        QTest::addColumn<bool>("json");
        QTest::newRow("mode 0, then start") << false << true;
        QTest::newRow("WS, mode 1") << true << true;
        QTest::newRow("mode 0, as text") << false << false;
    }

    void parowanie() {
        QFETCH(bool, ws);
        QFETCH(bool, json);
        UruchomNaPorcie({"--sensor", "42:0:1:1", "--join", "4800:0:215:40:2"});
        const QStringList argumenty =
            QStringList{"pair", "--seconds", "3"} + (ws ? QStringList{"--ws"} : QStringList{});
        const TWynik w =
            json ? NaPorcie(argumenty) : Cli(QStringList{"--port", port, "--timeout", "200"} + argumenty);
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        if (json) {
            QCOMPARE(w.json()["new_sensors"].toArray(), QJsonArray{4800});
        } else {
            QCOMPARE(w.wyjscie,
                     QByteArray("new sensor: 4800\nsearch ended: 1 new sensor; the hub left search mode "
                                "and restarted\n"));
        }
        // The start and the time left go where they do not mix with the list, in either form.
        QVERIFY2(w.bledy.startsWith(ws ? "veltra-cli: pair: searching for new WS sensors for 3 s"
                                       : "veltra-cli: pair: searching for new sensors for 3 s"),
                 qPrintable(Opis(w)));
        QVERIFY2(w.bledy.contains(" s left, "), qPrintable(Opis(w)));
        const auto tryby = Zadania(0x47, 0xF6);
        QCOMPARE(tryby.size(), 2);
        QCOMPARE(uint8_t(tryby[0][5]), uint8_t(ws ? 1 : 0));
        QCOMPARE(uint8_t(tryby[1][5]), uint8_t(0));
        QCOMPARE(Zadania(0x47, 0xFB).size(), ws ? 0 : 1);
        QCOMPARE(Zadania(0x47, 0xF9).size(), 1);
        QCOMPARE(Zadania(0x4A, 0x0A).size(), 1);
        // The restart comes last, after the end of the search.
        QCOMPARE(Zadania().last().left(3).toHex(' '), QByteArray("01 4a 0a"));
    }

    void zapisBezPotwierdzenia_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QByteArray>("blad");
        QTest::newRow("clock --set") << QStringList{"clock", "--set"} << QByteArray("does not read back");
        QTest::newRow("net --pan") << QStringList{"net", "--pan", "9"} << QByteArray("does not read back");
        QTest::newRow("remove") << QStringList{"remove", "4711"} << QByteArray("still listed");
    }

    // A hub that answers writes without storing them: the reply alone is no proof, the read-back is.
    void zapisBezPotwierdzenia() {
        QFETCH(QStringList, argumenty);
        QFETCH(QByteArray, blad);
        hubsim::Hub hub;
        hub.addSensor({.serial = 4711, .value = 234, .humidity = 55});
        hub.setClock({2021, 6, 1, 12, 0, 0});
        const auto rekord = hub.netRecord();
        hub.setPersistentFault(hubsim::Fault::DroppedWrite);
        hubsim::PtyEndpoint punkt(&hub, port.toStdString());
        const TWynik w = NaPorcie(argumenty);
        QVERIFY2(w.kod == 1, qPrintable(Opis(w)));
        QVERIFY2(w.bledy.contains(blad), w.bledy.constData());
        QCOMPARE(w.kodBledu(), QStringLiteral("not-confirmed"));
        QVERIFY(hub.netRecord() == rekord);
        QVERIFY(hub.sensor(4711).has_value());
        QVERIFY(qAbs(hub.clockOffset().count()) > 86400);
        QCOMPARE(hub.restarts(), 0);

        // The same hub storing what it is sent confirms the write.
        hub.clearFaults();
        const TWynik dobrze = NaPorcie(argumenty);
        QVERIFY2(dobrze.kod == 0, qPrintable(Opis(dobrze)));
    }

    // The program's fault option does the same.
    void programGubiZapisy() {
        UruchomNaPorcie({"--fault", "dropped-write"});
        const TWynik w = NaPorcie({"net", "--pan", "9"});
        QVERIFY2(w.kod == 1, qPrintable(Opis(w)));
        QCOMPARE(Zadania(0x4A, 0x03).size(), 1);
        // Read to show, read for the copy, read back.
        QCOMPARE(Zadania(0x4A, 0x02).size(), 3);
        QCOMPARE(NaPorcie({"net"}).json()["pan_id"].toInt(), 0);
    }

    void innyRejestratorNicNieDostaje_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("kod");
        const QList<QStringList> zapisy = {{"remove", "4711"},
                                           {"restart"},
                                           {"clock", "--set"},
                                           {"net", "--pan", "9"},
                                           {"pair", "--seconds", "1"}};
        for (const QStringList& z : zapisy) {
            QTest::addRow("%s, inny rejestrator", qPrintable(z.first())) << z << "999" << 1;
            QTest::addRow("%s, ten sam rejestrator", qPrintable(z.first()))
                << z << QString::number(NR_HUBA) << 0;
        }
    }

    // With --serial, a write reaches only that hub: another one on the port gets the identity request alone.
    void innyRejestratorNicNieDostaje() {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, serial);
        QFETCH(int, kod);
        UruchomNaPorcie({"--sensor", "4711:0:234:55"});
        const TWynik w = NaPorcie(QStringList{"--serial", serial} + argumenty);
        QVERIFY2(w.kod == kod, qPrintable(Opis(w)));
        const QList<QByteArray> zadania = Zadania();
        QVERIFY(!zadania.isEmpty());
        if (kod == 0) {
            QVERIFY(zadania.size() > 1);
            return;
        }
        QVERIFY2(w.bledy.contains(QStringLiteral("is %1, not 999; nothing was sent").arg(NR_HUBA).toUtf8()),
                 w.bledy.constData());
        for (const QByteArray& z : zadania) {
            const bool zapis =
                uint8_t(z[1]) == 0x47 || (uint8_t(z[1]) == 0x4A && (z[2] == 0x03 || z[2] == 0x0A));
            QVERIFY2(!zapis, z.toHex(' ').constData());
        }
        QCOMPARE(Zadania(0x4A, 0xAB).size(), 1);
    }

    void parowaniePrzerwaneSygnalem_data() {
        QTest::addColumn<int>("sygnal");
        QTest::addColumn<bool>("ws");
        QTest::addColumn<int>("opoznienieMs");
        QTest::addColumn<int>("poRejestrze");
        // In the search: after its start command.
        QTest::newRow("SIGTERM") << int(SIGTERM) << false << 0 << 0xFB;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false << 0 << 0xFB;
        QTest::newRow("SIGINT") << int(SIGINT) << false << 0 << 0xFB;
        // While a slow hub is still answering the command that switches the WS search on.
        QTest::newRow("SIGTERM, WS search being switched on") << int(SIGTERM) << true << 300 << 0xF6;
        QTest::newRow("SIGINT, WS search being switched on") << int(SIGINT) << true << 300 << 0xF6;
    }

    // However the search is ended early, the hub leaves search mode and is restarted.
    void parowaniePrzerwaneSygnalem() {
        QFETCH(int, sygnal);
        QFETCH(bool, ws);
        QFETCH(int, opoznienieMs);
        QFETCH(int, poRejestrze);
        UruchomNaPorcie(opoznienieMs > 0 ? QStringList{"--delay", QString::number(opoznienieMs)}
                                         : QStringList{});
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
        p.setProcessEnvironment(env);
        QStringList argumenty{"--port", port,        "--timeout", QString::number(200 + 3 * opoznienieMs),
                              "pair",   "--seconds", "60"};
        if (ws) {
            argumenty << "--ws";
        }
        p.start(QStringLiteral(CLI_EXE), argumenty);
        QVERIFY(p.waitForStarted(CZEKANIE_MS));
        QTRY_VERIFY_WITH_TIMEOUT(!Zadania(0x47, uint8_t(poRejestrze)).isEmpty(), CZEKANIE_MS);
        QVERIFY(::kill(static_cast<pid_t>(p.processId()), sygnal) == 0);
        QVERIFY(p.waitForFinished(CZEKANIE_MS));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(Zadania(0x47, 0xF9).size(), 1);
        QCOMPARE(Zadania(0x47, 0xF6).size(), 2);
        QCOMPARE(uint8_t(Zadania(0x47, 0xF6).last()[5]), uint8_t(0));
        QCOMPARE(Zadania().last().left(3).toHex(' '), QByteArray("01 4a 0a"));
    }

    void przezSiecLokalna() {
        const QString ns = qEnvironmentVariable("HUBSIM_NS_HUB");
        if (ns.isEmpty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh");
        }
        Uruchom({"--udp", "--netns", ns, "--serial", "1234", "--lan-status", "5:1"});
        TWynik w = Cli({"--json", "--timeout", "300", "discover"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        const QJsonArray huby = w.json()["hubs"].toArray();
        QCOMPARE(huby.size(), 1);
        const QString ipCentrali = qEnvironmentVariable("HUBSIM_ADDR_HUB").section('.', 0, 2) + ".2";
        QCOMPARE(
            huby[0].toObject(),
            (QJsonObject{{"serial", 1234}, {"firmware", 258}, {"model", "KLD-02-HD"}, {"ip", ipCentrali}}));

        w = Cli({"--json", "--timeout", "300", "--lan", "1234", "status"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QCOMPARE(w.json(), (QJsonObject{{"status", 5}, {"sms_type", 1}, {"typSMS", 1}}));
        // The frame carries the serial number's low byte as the address.
        QCOMPARE(Zadania().last().left(6).toHex(' '), QByteArray("d2 04 00 00 d2 4a"));

        // A serial that no device answered discovery with: nothing but the discovery goes out.
        const auto przed = Zadania().size();
        w = Cli({"--timeout", "300", "--lan", "4321", "status"});
        QVERIFY2(w.kod == 1, qPrintable(Opis(w)));
        QVERIFY2(w.bledy.contains("hub 4321 did not answer the discovery"), qPrintable(Opis(w)));
        QCOMPARE(Zadania().size(), przed + 1);
        QCOMPARE(Zadania().last().toHex(' '), QByteArray("ff ff ff ff 01 4a ab 00 07 3f fa"));

        // With the hub's address given there is no discovery.
        w = Cli({"--json", "--timeout", "300", "--lan", "1234", "--hub-ip", ipCentrali, "status"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QCOMPARE(Zadania().size(), przed + 2);
        QCOMPARE(Zadania().last().left(6).toHex(' '), QByteArray("d2 04 00 00 d2 4a"));

        // The hub's address given wrongly: its replies come from elsewhere and are not taken, until one
        // discovery finds the hub by its serial number at its own address, where the command is asked again.
        const auto przedZlymAdresem = Zadania().size();
        w = Cli({"--json", "--timeout", "300", "--lan", "1234", "--hub-ip",
                 ipCentrali.section('.', 0, 2) + ".9", "status"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        const QList<QByteArray> poZlymAdresie = Zadania().mid(przedZlymAdresem);
        QVERIFY(poZlymAdresie.size() > 2);
        QCOMPARE(poZlymAdresie.at(poZlymAdresie.size() - 2).toHex(' '),
                 QByteArray("ff ff ff ff 01 4a ab 00 07 3f fa"));

        // Over the LAN the copy before a write is named by the serial that --lan gives, the report names the
        // hub's address, and the frame log the datagrams with it.
        const QString log = katalog.filePath(QStringLiteral("lan.log"));
        w = Cli({"--json", "--timeout", "300", "--log", log, "--lan", "1234", "--hub-ip", ipCentrali, "net",
                 "--pan", "9"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QVERIFY2(QFileInfo(w.json()["backup"].toString()).fileName().startsWith("1234-"),
                 qPrintable(Opis(w)));
        QFile dziennikRamek(log);
        QVERIFY(dziennikRamek.open(QIODevice::ReadOnly));
        const QByteArray ramki = dziennikRamek.readAll();
        // Requests go out by broadcast: the line names the broadcast address and the hub they were for.
        QVERIFY(ramki.contains(" TX 255.255.255.255(" + ipCentrali.toUtf8() + ") d2 04 00 00 d2 4a"));
        QVERIFY(ramki.contains(" RX " + ipCentrali.toUtf8() + " d2 04 00 00"));
        w = Cli({"--json", "--timeout", "300", "--lan", "1234", "--hub-ip", ipCentrali, "report"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QCOMPARE(w.json()["hub"].toObject()["address"].toString(), ipCentrali);
        QCOMPARE(w.json()["network"].toObject()["pan_id"].toInt(), 9);
    }

    // The site work over the LAN: a survey and an acceptance run reach the hub by datagram as by the port,
    // and send nothing but the discovery, the identity and reads.
    void terenPrzezSiec() {
        const QString ns = qEnvironmentVariable("HUBSIM_NS_HUB");
        if (ns.isEmpty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh");
        }
        Uruchom({"--udp", "--netns", ns, "--serial", "1234", "--sensor", "2001:0:215:48:0:80:90", "--sensor",
                 "2002:0:200:50:0:15:90"});
        TWynik w = Cli({"--json", "--timeout", "300", "--lan", "1234", "survey", "2001", "--seconds", "1",
                        "--every", "0.3"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        const QJsonArray probki = w.json()["samples"].toArray();
        QVERIFY2(probki.size() >= 2, qPrintable(Opis(w)));
        for (const auto& p : probki) {
            QCOMPARE(p.toObject()["signal"].toInt(), 80);
        }
        const QJsonObject podsumowanie = w.json()["summary"].toObject();
        QCOMPARE(podsumowanie["fresh"].toInt(), int(probki.size()));
        QCOMPARE(podsumowanie["median_signal"].toInt(), 80);

        w = Cli({"--json", "--timeout", "300", "--lan", "1234", "accept", "--seconds", "1"});
        QVERIFY2(w.kod == 3, qPrintable(Opis(w)));
        QMap<int, QStringList> werdykty;
        for (const auto& v : w.json()["sensors"].toArray()) {
            QStringList powody;
            const QJsonObject c = v.toObject();
            for (const auto& p : c["reasons"].toArray()) {
                powody << p.toString();
            }
            werdykty.insert(c["serial"].toInt(), QStringList{c["verdict"].toString()} + powody);
        }
        QCOMPARE(werdykty, (QMap<int, QStringList>{{2001, {"pass"}}, {2002, {"fail", "low-signal"}}}));

        for (const QByteArray& z : Zadania()) {
            // Past the envelope of four serial bytes: the identity (also as discovery) or a read.
            const QByteArray polecenie = z.mid(5, 2).toHex(' ');
            QVERIFY2(polecenie == "4a ab" || polecenie == "46 30" || polecenie == "46 31",
                     z.toHex(' ').constData());
        }
    }

    // Identities that name no single hub, and a second program on the port: nothing is sent.
    void lanBezWysylania_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("powod");
        QTest::newRow("serial 0") << QStringList{"--lan", "0", "status"} << 2 << "names no single hub";
        QTest::newRow("serial 4294967295, static address")
            << QStringList{"--lan", "4294967295", "net", "--static", "--ip", "10.0.0.9"} << 2
            << "names no single hub";
        QTest::newRow("port taken") << QStringList{"--lan", "1234", "net", "--pan", "5"} << 1
                                    << "UDP port 9966 is in use by another program";
    }

    void lanBezWysylania() {
        QFETCH(QStringList, argumenty);
        QFETCH(int, kod);
        QFETCH(QString, powod);
        const QString ns = qEnvironmentVariable("HUBSIM_NS_HUB");
        if (ns.isEmpty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh");
        }
        Uruchom({"--udp", "--netns", ns, "--serial", "1234"});
        QUdpSocket inny;
        if (kod == 1) {
            QVERIFY(inny.bind(QHostAddress::AnyIPv4, 9966, QAbstractSocket::DontShareAddress));
        }
        const TWynik w = Cli(QStringList{"--timeout", "300"} + argumenty);
        QVERIFY2(w.kod == kod, qPrintable(Opis(w)));
        QVERIFY2(w.bledy.contains(powod.toUtf8()), qPrintable(Opis(w)));
        QVERIFY(Zadania().isEmpty());
    }

    // Another device claims the hub's serial number from another address: the CLI refuses before any
    // exchange, and the hub's record stays as it was.
    void podszywajacySieNumerem() {
        const QString ns = qEnvironmentVariable("HUBSIM_NS_HUB");
        const std::string nsObcego = qEnvironmentVariable("HUBSIM_NS_PEER").toStdString();
        if (ns.isEmpty() || nsObcego.empty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
        }
        Uruchom({"--udp", "--netns", ns, "--serial", "1234"});
        hubsim::Hub oszust(1234, 0x03340102, 1);
        hubsim::UdpOptions o;
        o.netns = nsObcego;
        hubsim::UdpEndpoint udpOszusta(oszust, o);
        const TWynik w = Cli({"--timeout", "300", "--lan", "1234", "net", "--pan", "5"});
        QVERIFY2(w.kod == 1, qPrintable(Opis(w)));
        QVERIFY2(w.bledy.contains("two devices answer as hub 1234"), qPrintable(Opis(w)));
        QVERIFY2(w.bledy.contains(qgetenv("HUBSIM_PEER_IP")), qPrintable(Opis(w)));
        // Each got the discovery and nothing else.
        QCOMPARE(Zadania().size(), 1);
        QCOMPARE(oszust.requestCount(), size_t(1));
    }

    // A host that answers every request before the hub, with another record, and hides from discovery:
    // `net --pan 5` reads the hub's record and writes it back with only the PAN changed.
    void podszywajacySiePierwszy() {
        const std::string ns = qEnvironmentVariable("HUBSIM_NS_HUB").toStdString();
        const std::string nsObcego = qEnvironmentVariable("HUBSIM_NS_PEER").toStdString();
        if (ns.empty() || nsObcego.empty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
        }
        std::array<uint8_t, 220> wlasny{}, obcy{};
        for (size_t i = 0; i < wlasny.size(); ++i) {
            wlasny[i] = static_cast<uint8_t>(i * 7 + 3);
            obcy[i] = static_cast<uint8_t>(0xA0 + i);
        }
        hubsim::Hub hub(1234, 0x03340102, 1);
        hub.setNetRecord(wlasny);
        hub.setReplyDelay(std::chrono::milliseconds(30));
        hubsim::UdpOptions o;
        o.netns = ns;
        hubsim::UdpEndpoint udpHuba(hub, o);
        hubsim::Hub oszust(1234, 0x03340102, 1);
        oszust.setNetRecord(obcy);
        o.netns = nsObcego;
        o.answerDiscovery = false;
        hubsim::UdpEndpoint udpOszusta(oszust, o);

        const TWynik w = Cli({"--json", "--timeout", "300", "--lan", "1234", "net", "--pan", "5"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        auto oczekiwany = wlasny;
        oczekiwany[154] = 5;
        QCOMPARE(hub.netRecord(), oczekiwany);
        QCOMPARE(hub.netWrites().size(), size_t(1));
        QCOMPARE(w.json()["ip"].toString(), QStringLiteral("3.10.17.24"));
        QVERIFY(oszust.requestCount() >= 2);
    }

    // A host that re-broadcasts everything, and no hub at the address given: every write fails.
    void odbijajacyBezCentrali_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::newRow("clock set") << QStringList{"clock", "--set"};
        QTest::newRow("removal") << QStringList{"remove", "4711"};
        QTest::newRow("record write") << QStringList{"net", "--pan", "5"};
    }

    void odbijajacyBezCentrali() {
        QFETCH(QStringList, argumenty);
        const std::string nsObcego = qEnvironmentVariable("HUBSIM_NS_PEER").toStdString();
        if (nsObcego.empty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
        }
        hubsim::Hub lustro(1);
        hubsim::UdpOptions o;
        o.netns = nsObcego;
        o.reflect = true;
        hubsim::UdpEndpoint odbijajacy(lustro, o);
        const TWynik w = Cli(QStringList{"--timeout", "200", "--lan", "1234", "--hub-ip",
                                         qEnvironmentVariable("HUBSIM_HUB_IP")} +
                             argumenty);
        QVERIFY2(w.kod == 1, qPrintable(Opis(w)));
        QVERIFY2(w.bledy.contains("no-lan-reply (-200000)"), qPrintable(Opis(w)));
        QVERIFY(lustro.requestCount() >= 1);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
