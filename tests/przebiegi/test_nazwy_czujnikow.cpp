// The sensors' names kept on this PC per hub: what one run saves the next one reads, for the owner alone,
// and a file that is not names is kept aside rather than lost.

#include "nazwy_czujnikow.h"
#include "proces.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {

constexpr uint32_t HUB = 3000123456u;

mode_t Tryb(const QString& sciezka) {
    struct stat st {};
    return ::lstat(QFile::encodeName(sciezka).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QByteArray Tresc(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

} // namespace

class TestNazwyCzujnikow : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString katalog;

  private slots:
    void init() {
        katalog = tmp.filePath(QStringLiteral("%1-%2/veltra-config-tool/nazwy")
                                   .arg(QTest::currentTestFunction(), QTest::currentDataTag()));
    }

    // Names set, changed and removed one at a time come back as last saved; the file and its folder are
    // their owner's alone; an empty or blank text removes the name, and white space inside is folded.
    void zapisIOdczyt() {
        QString blad;
        QVERIFY(CzytajNazwyCzujnikow(HUB, blad, katalog).isEmpty());
        QVERIFY2(blad.isEmpty(), qPrintable(blad));

        struct TKrok {
            int32_t czujnik;
            QString tekst;
        };
        const TKrok kroki[] = {
            {4711, QStringLiteral("Chłodnia 2")}, {65534, QStringLiteral("  Mroźnia\tżółć \n ąęśń ")},
            {1, QStringLiteral("Biuro")},         {4711, QStringLiteral("Chłodnia 3")},
            {1, QStringLiteral("   ")},           {22, QString()}};
        QHash<int32_t, QString> oczekiwane;
        for (const TKrok& k : kroki) {
            const TZapisNazwy w = ZapiszNazweCzujnika(HUB, k.czujnik, k.tekst, katalog);
            QVERIFY2(w.udany, qPrintable(w.blad));
            QVERIFY(w.odlozony.isEmpty());
            if (k.tekst.trimmed().isEmpty()) {
                oczekiwane.remove(k.czujnik);
            } else {
                oczekiwane.insert(k.czujnik, k.tekst.simplified());
            }
            QCOMPARE(w.nazwy, oczekiwane);
            QCOMPARE(CzytajNazwyCzujnikow(HUB, blad, katalog), oczekiwane);
            QVERIFY2(blad.isEmpty(), qPrintable(blad));
        }
        QCOMPARE(oczekiwane.value(65534), QStringLiteral("Mroźnia żółć ąęśń"));
        QCOMPARE(oczekiwane.size(), 2);

        const QString plik = PlikNazwCzujnikow(HUB, katalog);
        QCOMPARE(QFileInfo(plik).fileName(), QStringLiteral("3000123456.json"));
        QCOMPARE(int(Tryb(plik)), 0600);
        QCOMPARE(int(Tryb(katalog)), 0700);
        QCOMPARE(int(Tryb(QFileInfo(katalog).path())), 0700);
        // Only the one file: no temporary one, and no lock, is left behind.
        QCOMPARE(QDir(katalog).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("3000123456.json")});
        // Another hub's sensors with the same serial numbers have names of their own.
        QVERIFY(CzytajNazwyCzujnikow(HUB + 1, blad, katalog).isEmpty());
    }

    // Another run of the program (a process of its own, as the wizard after a restart) reads what this one
    // saved, and this one what it saved, through $XDG_DATA_HOME.
    void innyProces() {
        const QString dane = tmp.filePath(QStringLiteral("dane-innego-procesu"));
        katalog = dane + QStringLiteral("/veltra-config-tool/nazwy");
        QVERIFY(ZapiszNazweCzujnika(HUB, 4711, QStringLiteral("Chłodnia 2"), katalog).udany);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dane);
        const TWynikProcesu p = UruchomProces(QCoreApplication::applicationFilePath(),
                                              {QStringLiteral("--nazwij"), QString::number(HUB),
                                               QStringLiteral("815"), QStringLiteral("Rozdzielnia Ł1")},
                                              env, 20000);
        QCOMPARE(p.kod, 0);
        QCOMPARE(QString::fromUtf8(p.wyjscie).trimmed(), QStringLiteral("4711=Chłodnia 2"));

        QString blad;
        const QHash<int32_t, QString> nazwy = CzytajNazwyCzujnikow(HUB, blad, katalog);
        QCOMPARE(nazwy, (QHash<int32_t, QString>{{4711, QStringLiteral("Chłodnia 2")},
                                                 {815, QStringLiteral("Rozdzielnia Ł1")}}));
    }

    // While another program saves names of the same hub, a save waits a bounded time, then is refused with
    // the file as it was; once the other is done it goes through.
    void zajetyPrzezInnyProgram() {
        QVERIFY(ZapiszNazweCzujnika(HUB, 4711, QStringLiteral("Chłodnia 2"), katalog).udany);
        const QString plik = PlikNazwCzujnikow(HUB, katalog);
        const QByteArray przed = Tresc(plik);
        auto inny = std::make_unique<QLockFile>(plik + QStringLiteral(".lock"));
        QVERIFY(inny->lock());
        QElapsedTimer czas;
        czas.start();
        const TZapisNazwy w = ZapiszNazweCzujnika(HUB, 22, QStringLiteral("Hala"), katalog);
        QVERIFY(czas.elapsed() < 10000);
        QVERIFY(!w.udany);
        QVERIFY2(w.blad.contains(QStringLiteral("another program")), qPrintable(w.blad));
        QCOMPARE(Tresc(plik), przed);
        inny.reset();
        QVERIFY(ZapiszNazweCzujnika(HUB, 22, QStringLiteral("Hala"), katalog).udany);
        QString blad;
        QCOMPARE(CzytajNazwyCzujnikow(HUB, blad, katalog).size(), 2);
    }

    void plikObcy_data() {
        QTest::addColumn<QByteArray>("tresc");
        QTest::addColumn<QString>("powod");
        QTest::newRow("nie JSON") << QByteArray("{\"hub\": 3000123456, \"names\": {\"4711\": \"Chło")
                                  << "JSON";
        QTest::newRow("pusty") << QByteArray() << "JSON";
        QTest::newRow("tablica") << QByteArray("[1, 2]") << "JSON";
        QTest::newRow("inny rejestrator")
            << QByteArray(R"({"hub": 12345, "names": {"4711": "A"}})") << "hub 3000123456";
        QTest::newRow("bez nazw") << QByteArray(R"({"hub": 3000123456})") << "names";
        QTest::newRow("numer poza zakresem")
            << QByteArray(R"({"hub": 3000123456, "names": {"65535": "A"}})") << "65535";
        QTest::newRow("numer z zerem")
            << QByteArray(R"({"hub": 3000123456, "names": {"0815": "A"}})") << "0815";
        QTest::newRow("liczba zamiast tekstu")
            << QByteArray(R"({"hub": 3000123456, "names": {"4711": 7}})") << "4711";
        QTest::newRow("nazwa wielowierszowa")
            << QByteArray(R"({"hub": 3000123456, "names": {"4711": "A\nB"}})") << "4711";
        // Never written by a save: it would reach a terminal as a command.
        QTest::newRow("nazwa ze znakiem sterujacym")
            << QByteArray("{\"hub\": 3000123456, \"names\": {\"4711\": \"A\\u001b[2JB\"}}") << "4711";
    }

    // A file that is not the names' gives no names and a reason, and no crash; it stays as it is while it is
    // only read, and the next save keeps it aside under a name of its own before it writes the new file.
    void plikObcy() {
        QFETCH(QByteArray, tresc);
        QFETCH(QString, powod);
        QVERIFY(QDir().mkpath(katalog));
        const QString plik = PlikNazwCzujnikow(HUB, katalog);
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tresc);
        f.close();

        QString blad;
        QVERIFY(CzytajNazwyCzujnikow(HUB, blad, katalog).isEmpty());
        QVERIFY2(blad.contains(powod) && blad.contains(plik), qPrintable(blad));
        QCOMPARE(Tresc(plik), tresc);

        const TZapisNazwy w = ZapiszNazweCzujnika(HUB, 22, QStringLiteral("Hala"), katalog);
        QVERIFY2(w.udany, qPrintable(w.blad));
        QVERIFY2(QFileInfo(w.odlozony).fileName().startsWith(QStringLiteral("3000123456.json.uszkodzony-")),
                 qPrintable(w.odlozony));
        QCOMPARE(Tresc(w.odlozony), tresc);
        blad.clear();
        QCOMPARE(CzytajNazwyCzujnikow(HUB, blad, katalog),
                 (QHash<int32_t, QString>{{22, QStringLiteral("Hala")}}));
        QVERIFY2(blad.isEmpty(), qPrintable(blad));

        // A second bad file in the same second is kept beside the first, not over it.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("nic");
        f.close();
        const TZapisNazwy drugi = ZapiszNazweCzujnika(HUB, 22, QStringLiteral("Hala"), katalog);
        QVERIFY2(drugi.udany, qPrintable(drugi.blad));
        QVERIFY(drugi.odlozony != w.odlozony);
        QCOMPARE(Tresc(w.odlozony), tresc);
        QCOMPARE(Tresc(drugi.odlozony), QByteArray("nic"));
    }

    // A link in the file's place is neither followed nor replaced: what it points at stays as it was.
    void dowiazanie() {
        QVERIFY(QDir().mkpath(katalog));
        const QString cel = tmp.filePath(QStringLiteral("cel-dowiazania"));
        QFile f(cel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"hub": 3000123456, "names": {"4711": "A"}})");
        f.close();
        const QString plik = PlikNazwCzujnikow(HUB, katalog);
        QVERIFY(QFile::link(cel, plik));

        QString blad;
        QVERIFY(CzytajNazwyCzujnikow(HUB, blad, katalog).isEmpty());
        QVERIFY2(blad.contains(QStringLiteral("symbolic link")), qPrintable(blad));
        const TZapisNazwy w = ZapiszNazweCzujnika(HUB, 4711, QStringLiteral("B"), katalog);
        QVERIFY(!w.udany);
        QVERIFY2(w.blad.contains(QStringLiteral("symbolic link")), qPrintable(w.blad));
        QVERIFY(QFileInfo(plik).isSymLink());
        QCOMPARE(Tresc(cel), QByteArray(R"({"hub": 3000123456, "names": {"4711": "A"}})"));
    }

    void odmowy_data() {
        QTest::addColumn<int>("czujnik");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("powod");
        QTest::newRow("czujnik 0") << 0 << "A"
                                   << "1 to 65534";
        QTest::newRow("czujnik 65535") << 65535 << "A"
                                       << "1 to 65534";
        QTest::newRow("za dluga") << 4711 << QString(MAKS_DLUGOSC_NAZWY + 1, QLatin1Char('x')) << "at most";
    }

    // What cannot be a sensor's name is refused and nothing is written.
    void odmowy() {
        QFETCH(int, czujnik);
        QFETCH(QString, tekst);
        QFETCH(QString, powod);
        const TZapisNazwy w = ZapiszNazweCzujnika(HUB, czujnik, tekst, katalog);
        QVERIFY(!w.udany);
        QVERIFY2(w.blad.contains(powod), qPrintable(w.blad));
        QVERIFY(!QFileInfo::exists(PlikNazwCzujnikow(HUB, katalog)));
        // The longest name is taken.
        QVERIFY(ZapiszNazweCzujnika(HUB, 4711, QString(MAKS_DLUGOSC_NAZWY, QLatin1Char('x')), katalog).udany);
    }

    // Without HOME and XDG_DATA_HOME there is no folder: nothing is read, a save says why.
    void bezKatalogu() {
        const QByteArray dom = qgetenv("HOME"), dane = qgetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", "wzgledny");
        const QString k = KatalogNazwCzujnikow();
        qputenv("HOME", dom);
        if (!dane.isNull()) {
            qputenv("XDG_DATA_HOME", dane);
        }
        QVERIFY(k.isEmpty());
        QString blad;
        QVERIFY(CzytajNazwyCzujnikow(HUB, blad, k).isEmpty());
        const TZapisNazwy w = ZapiszNazweCzujnika(HUB, 4711, QStringLiteral("A"), k);
        QVERIFY(!w.udany);
        QVERIFY2(w.blad.contains(QStringLiteral("HOME")), qPrintable(w.blad));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication aplikacja(argc, argv);
    // The second run of innyProces: prints the names it found, then saves one.
    if (argc == 5 && QByteArray(argv[1]) == "--nazwij") {
        const uint32_t hub = QString::fromLocal8Bit(argv[2]).toUInt();
        QString blad;
        const QHash<int32_t, QString> nazwy = CzytajNazwyCzujnikow(hub, blad);
        for (auto i = nazwy.begin(); i != nazwy.end(); ++i) {
            printf("%d=%s\n", i.key(), i.value().toUtf8().constData());
        }
        const TZapisNazwy w = ZapiszNazweCzujnika(hub, QString::fromLocal8Bit(argv[3]).toInt(),
                                                  QString::fromLocal8Bit(argv[4]));
        return blad.isEmpty() && w.udany ? 0 : 1;
    }
    TestNazwyCzujnikow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_nazwy_czujnikow.moc"
