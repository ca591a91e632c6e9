// Copies of the network record before a write, and the check of a fixed address, against the simulated hub.

#include "adres_staly.h"
#include "kopie_sieci.h"
#include "lacze_na_pty.h"
#include "stale.h"
#include "zapisy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Copies the leading sizeof(eth_config_t) bytes of the raw record into a zeroed record, so a test
// can start from exactly the bytes the simulated hub holds.
eth_config_t Rekord(const std::array<uint8_t, 220>& bajty) {
    eth_config_t r{};
    std::memcpy(&r, bajty.data(), sizeof r);
    return r;
}

// The same bytes as a QByteArray, so the copy file can be compared with the hub's record in hex,
// where a mismatch prints readably.
QByteArray Bajty(const std::array<uint8_t, 220>& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// Read and write for the owner only. The checks mask out the User flags, which Qt sets for the
// current user and which would otherwise depend on who runs the test.
constexpr auto TYLKO_WLASCICIEL = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

class TestKopieSieci : public QObject, TLaczeNaPty {
    Q_OBJECT

    // One folder for each test and row.
    QString KatalogKopii() const {
        // Each test function and data row gets its own folder under katalog, so copies from
        // earlier rows never show up in a listing. For example, the two copies expected in
        // kopiaPrzedZapisem are that test's own.
        return katalog.filePath(QStringLiteral("%1-%2/veltra-config-tool/kopie")
                                    .arg(QTest::currentTestFunction(), QTest::currentDataTag()));
    }

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    // The copy holds the record as the hub held it before the write, whole, for the owner only.
    void kopiaPrzedZapisem() {
        // Byte i holds (i*7+1) mod 256. Since 7 is coprime to 256, all 220 bytes differ, so a copy
        // that is shifted, cut short or taken from another record cannot match; byte 37, for
        // instance, holds 260 mod 256 = 4.
        std::array<uint8_t, 220> przed{};
        for (size_t i = 0; i < przed.size(); ++i) {
            przed[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        hub->setNetRecord(przed);
        eth_config_t nowy = Rekord(przed);
        // The checks below read pan_id_radio back at byte 154 of the record, so the value 9 marks
        // the new record wherever it lands.
        nowy.pan_id_radio = 9;
        const TWynikZapisu w = ZapiszRekordSieci(*kom, 1, t, Rekord(przed), nowy, NR_HUBA, KatalogKopii());
        QVERIFY(w.potwierdzony());
        QCOMPARE(QFileInfo(w.kopia).path(), KatalogKopii());
        QVERIFY2(QFileInfo(w.kopia).fileName().startsWith(QString::number(NR_HUBA) + QLatin1Char('-')),
                 qPrintable(w.kopia));
        QFile plik(w.kopia);
        QVERIFY(plik.open(QIODevice::ReadOnly));
        QCOMPARE(plik.readAll().toHex(' '), Bajty(przed).toHex(' '));
        // The copy itself may be only read and written by its owner: no execute bit, nothing for
        // group or others.
        QCOMPARE(plik.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), TYLKO_WLASCICIEL);
        // Both the application folder above the copies and the copies' folder must be enterable by
        // the owner alone.
        for (const QString& k : {QFileInfo(KatalogKopii()).path(), KatalogKopii()}) {
            const auto p = QFileInfo(k).permissions() &
                           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
            QCOMPARE(p, TYLKO_WLASCICIEL | QFileDevice::ExeOwner);
        }
        // The write went out exactly once and left 9 at byte 154, so the copy was taken before the
        // record changed.
        QCOMPARE(hub->netWrites().size(), size_t(1));
        QCOMPARE(hub->netRecord()[154], uint8_t(9));

        // The copy reads back as a record of that hub, and the next write keeps its own copy beside it.
        const auto opis = OpisKopiiSieci(w.kopia);
        QVERIFY(opis);
        QCOMPARE(opis->numer, NR_HUBA);
        eth_config_t z{};
        QString blad;
        QVERIFY2(CzytajKopieSieci(w.kopia, z, blad), qPrintable(blad));
        QCOMPARE(std::memcmp(&z, przed.data(), sizeof z), 0);
        // The second write swaps old and new, so its copy must hold the record as it stood after
        // the first write, with 9 at byte 154.
        const TWynikZapisu drugi =
            ZapiszRekordSieci(*kom, 1, t, nowy, Rekord(przed), NR_HUBA, KatalogKopii());
        QVERIFY(drugi.potwierdzony());
        QVERIFY(drugi.kopia != w.kopia);
        const QList<TKopiaSieci> lista = ListaKopiiSieci(KatalogKopii());
        QCOMPARE(lista.size(), 2);
        // The listing puts the earlier copy first, even though both may fall within the same
        // second.
        QCOMPARE(lista[0].sciezka, w.kopia);
        QFile nowszy(drugi.kopia);
        QVERIFY(nowszy.open(QIODevice::ReadOnly));
        QCOMPARE(nowszy.readAll().at(154), char(9));
    }

    void bezKopiiBezZapisu_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("blad");
        // A folder that cannot be made needs no hub fault, because the copy fails before the
        // record is read.
        QTest::newRow("folder nie do utworzenia") << false << int(hubsim::Fault::None);
        // NoReply on the read leaves nothing to copy.
        QTest::newRow("rekord nie do odczytania") << true << int(hubsim::Fault::NoReply);
    }

    // No copy, no write: neither a folder that cannot be made nor a record that cannot be read lets it out.
    void bezKopiiBezZapisu() {
        QFETCH(bool, folder);
        QFETCH(int, blad);
        QString kopie = KatalogKopii();
        if (!folder) {
            // A regular file stands where a parent folder would have to be, so no folder can be
            // made beneath it.
            QFile zawalidroga(katalog.filePath(QStringLiteral("plik")));
            QVERIFY(zawalidroga.open(QIODevice::WriteOnly));
            kopie = zawalidroga.fileName() + QStringLiteral("/kopie");
        }
        const auto przed = hub->netRecord();
        eth_config_t nowy = Rekord(przed);
        nowy.pan_id_radio = 9;
        // The identity passes; then every attempt of the read fails.
        hub->injectOnce(hubsim::Fault::None);
        // The count of 3 applies the fault to the read's attempts in turn; with Fault::None, as in
        // the first row, both injections change nothing.
        hub->injectOnce(static_cast<hubsim::Fault>(blad), 3);
        const TWynikZapisu w = ZapiszRekordSieci(*kom, 1, t, Rekord(przed), nowy, NR_HUBA, kopie);
        QCOMPARE(int(w.etap), int(TEtapZapisu::Kopia));
        QVERIFY(!w.kopia.isEmpty());
        QVERIFY(hub->netWrites().empty());
        // Nothing was written and the hub's record is unchanged byte for byte; the refusal also
        // left no copy in the folder.
        QVERIFY(hub->netRecord() == przed);
        QVERIFY(ListaKopiiSieci(kopie).isEmpty());
        for (const hubsim::LoggedRequest& r : hub->requests()) {
            QVERIFY(r.bytes.size() < 3 || r.bytes[2] != 0x03);
        }
    }

    // Without the chosen serial number on a serial port the copy is named by the identity the hub gives.
    void numerZIdentyfikacji() {
        // std::nullopt stands for no chosen serial number, so the copy's name can come only from
        // the hub's identity, which is NR_HUBA.
        const TWynikZapisu w = ZapiszRekordSieci(*kom, 1, t, Rekord(hub->netRecord()),
                                                 Rekord(hub->netRecord()), std::nullopt, KatalogKopii());
        QVERIFY(w.potwierdzony());
        QCOMPARE(OpisKopiiSieci(w.kopia)->numer, NR_HUBA);
    }

    void nazwyKopii_data() {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<bool>("kopia");
        // A name is the serial number, a date and a time, and .bin. A second copy within one
        // second takes a -N suffix before .bin.
        QTest::newRow("kopia") << "12345-20261213-204418.bin" << true;
        QTest::newRow("druga w tej samej sekundzie") << "12345-20261213-204418-1.bin" << true;
        QTest::newRow("bez czasu") << "12345.bin" << false;
        QTest::newRow("zly miesiac") << "12345-20261313-204418.bin" << false;
        // 4294967296 is 2^32, one past the largest 32-bit value, so the serial number must fit in
        // 32 bits.
        QTest::newRow("numer ponad 32 bity") << "4294967296-20261213-204418.bin" << false;
        QTest::newRow("plik tymczasowy") << ".kopia-abcdef" << false;
    }

    void nazwyKopii() {
        QFETCH(QString, nazwa);
        QFETCH(bool, kopia);
        // Only the file name is judged: nothing under /x/ needs to exist.
        QCOMPARE(OpisKopiiSieci(QStringLiteral("/x/") + nazwa).has_value(), kopia);
    }

    // A file of another length is no record: it is refused before anything could be sent.
    void kopiaZlejDlugosci() {
        const QString sciezka = katalog.filePath(QStringLiteral("12345-20261213-204418.bin"));
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 219 bytes is one short of the 220-byte record, and the refusal names the length it
        // found.
        f.write(QByteArray(219, 'x'));
        f.close();
        eth_config_t r{};
        QString blad;
        QVERIFY(!CzytajKopieSieci(sciezka, r, blad));
        QVERIFY(blad.contains(QStringLiteral("219")));
    }
};

// The copies' folder and the copies read back, where a link, another user's folder, a folder others may
// enter, an environment without a home or a FIFO named like a copy would lead the copies astray.
class TestKatalogKopii : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;

    // lstat reports the link itself rather than its target. 07777 keeps the permission, setuid,
    // setgid and sticky bits. A missing path gives 0, which is also the mode recorded before a
    // folder exists.
    static mode_t Tryb(const QString& sciezka) {
        struct stat st {};
        return ::lstat(QFile::encodeName(sciezka).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    // The uid of nobody, or 65534 where the system has no such entry, used to give the copies'
    // folder another owner.
    static uid_t Nikt() {
        const passwd* p = ::getpwnam("nobody");
        return p ? p->pw_uid : 65534;
    }

    static QByteArray Zawartosc(const QString& sciezka) {
        QFile f(sciezka);
        // An unreadable file gives a marker that cannot equal the expected 220 bytes, so the
        // comparison fails and shows why.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }

  private slots:
    void folder_data() {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<bool>("zapisana");
        QTest::addColumn<QString>("wskazowka");
        // Nothing exists beforehand; an existing 0755 folder must end up narrowed to 0700.
        QTest::newRow("nowy") << "brak" << true << "";
        QTest::newRow("istniejacy 0755 zawezony") << "0755" << true << "";
        // A link that points at a folder and a link that points nowhere are both refused with
        // advice to remove the link.
        QTest::newRow("dowiazanie do folderu") << "dowiazanie" << false << "remove the link";
        QTest::newRow("dowiazanie donikad") << "dowiazanie donikad" << false << "remove the link";
        QTest::newRow("folder innego uzytkownika") << "cudzy" << false << "belongs to another user";
    }

    // A copy lands only in the user's own folder, which then only its owner may enter; every refusal
    // leaves the folder, its files and whatever a link points at as they were.
    void folder() {
        QFETCH(QString, rodzaj);
        QFETCH(bool, zapisana);
        QFETCH(QString, wskazowka);
        const QString baza = tmp.filePath(QTest::currentDataTag());
        const QString kopie = baza + QStringLiteral("/kopie");
        const QString cel = baza + QStringLiteral("/cel");
        QVERIFY(QDir().mkpath(cel));
        // A link's target starts as an empty 0755 folder, so it is clear afterwards that nothing
        // was written through the link.
        QVERIFY(::chmod(QFile::encodeName(cel).constData(), 0755) == 0);
        if (rodzaj == "0755" || rodzaj == "cudzy") {
            QVERIFY(QDir().mkdir(kopie));
            QVERIFY(::chmod(QFile::encodeName(kopie).constData(), 0755) == 0);
        }
        if (rodzaj == "cudzy") {
            QVERIFY(::chown(QFile::encodeName(kopie).constData(), Nikt(), Nikt()) == 0);
        }
        if (rodzaj == "dowiazanie") {
            QVERIFY(QFile::link(cel, kopie));
        }
        if (rodzaj == "dowiazanie donikad") {
            QVERIFY(QFile::link(baza + QStringLiteral("/nie-ma"), kopie));
        }
        // The mode taken before the copy lets a refusal be checked for leaving the folder's mode
        // as it was.
        const mode_t trybPrzed = Tryb(kopie);

        eth_config_t r{};
        r.pan_id_radio = 7;
        QString blad;
        const QString sciezka =
            ZapiszKopieSieci(r, NR_HUBA, QDateTime(QDate(2026, 12, 13), QTime(20, 44, 18)), blad, kopie);
        QCOMPARE(!sciezka.isEmpty(), zapisana);
        if (zapisana) {
            QCOMPARE(Tryb(kopie), mode_t(0700));
            QCOMPARE(Tryb(sciezka), mode_t(0600));
            QCOMPARE(QFileInfo(sciezka).path(), kopie);
            return;
        }
        QVERIFY2(blad.contains(wskazowka), qPrintable(blad));
        QCOMPARE(Tryb(kopie), trybPrzed);
        QVERIFY(QDir(cel).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        // The dangling link's target must not have been created through the link.
        QVERIFY(!QFileInfo::exists(baza + QStringLiteral("/nie-ma")));
        if (rodzaj == "cudzy") {
            QVERIFY(
                QDir(kopie).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
    }

    void zeSrodowiska_data() {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QByteArray>("dom");
        QTest::addColumn<QString>("oczekiwany");
        // An absolute XDG_DATA_HOME wins; a relative one falls back to HOME/.local/share.
        QTest::newRow("XDG_DATA_HOME")
            << QByteArray("/d/xdg") << QByteArray("/d/dom") << "/d/xdg/veltra-config-tool/kopie";
        QTest::newRow("wzgledny XDG_DATA_HOME pominiety")
            << QByteArray("dane") << QByteArray("/d/dom") << "/d/dom/.local/share/veltra-config-tool/kopie";
        QTest::newRow("bez XDG_DATA_HOME")
            << QByteArray() << QByteArray("/d/dom") << "/d/dom/.local/share/veltra-config-tool/kopie";
        // With neither value absolute there is no folder at all.
        QTest::newRow("bez HOME i XDG_DATA_HOME") << QByteArray() << QByteArray() << "";
        QTest::newRow("wzgledne oba") << QByteArray("dane") << QByteArray("dom") << "";
    }

    // The base folder rules: a relative XDG_DATA_HOME counts as unset; with no home there is no folder,
    // and a copy is refused with a word on what to set, never written under the root or the working folder.
    void zeSrodowiska() {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, dom);
        QFETCH(QString, oczekiwany);
        // The old values are put back before any comparison, because a failed QCOMPARE returns at
        // once and would otherwise leave HOME or XDG_DATA_HOME changed for the tests that follow.
        const QByteArray xdgPrzed = qgetenv("XDG_DATA_HOME");
        const QByteArray domPrzed = qgetenv("HOME");
        // A null value unsets the variable, so one that was unset before, for which qgetenv gives
        // a null array, is unset again rather than set to empty.
        const auto ustaw = [](const char* nazwa, const QByteArray& w) {
            if (w.isNull()) {
                qunsetenv(nazwa);
            } else {
                qputenv(nazwa, w);
            }
        };
        ustaw("XDG_DATA_HOME", xdg);
        ustaw("HOME", dom);
        const QString katalog = KatalogKopiiSieci();
        QString blad;
        // A copy is tried only in the rows without a folder, so that no row writes under the paths
        // the other rows make up.
        const QString sciezka = oczekiwany.isEmpty() ? ZapiszKopieSieci(eth_config_t{}, NR_HUBA,
                                                                        QDateTime::currentDateTime(), blad)
                                                     : QString();
        ustaw("XDG_DATA_HOME", xdgPrzed);
        ustaw("HOME", domPrzed);
        QCOMPARE(katalog, oczekiwany);
        if (oczekiwany.isEmpty()) {
            QVERIFY(sciezka.isEmpty());
            QVERIFY2(blad.contains(QStringLiteral("set HOME")), qPrintable(blad));
            // An empty folder path lists no copies.
            QVERIFY(ListaKopiiSieci(katalog).isEmpty());
        }
    }

    void odczyt_data() {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<QString>("blad");
        QTest::newRow("plik") << "plik"
                              << "";
        QTest::newRow("FIFO") << "fifo"
                              << "not a regular file";
        QTest::newRow("dowiazanie do kopii") << "dowiazanie"
                                             << "symbolic link";
    }

    // Only a regular file named like a copy is read back, and a FIFO is refused at once instead of waiting
    // for a writer; the listing leaves links out too.
    void odczyt() {
        QFETCH(QString, rodzaj);
        QFETCH(QString, blad);
        const QString folder = tmp.filePath(QStringLiteral("odczyt-") + rodzaj);
        QVERIFY(QDir().mkpath(folder));
        // The real 220-byte file lies outside the folder, so a link to it can be read through and
        // its content checked afterwards.
        const QString prawdziwa = tmp.filePath(QStringLiteral("prawdziwa-%1.bin").arg(rodzaj));
        QFile f(prawdziwa);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(220, '\x05'));
        f.close();
        const QString sciezka = folder + QStringLiteral("/12345-20261213-204418.bin");
        if (rodzaj == "plik") {
            QVERIFY(QFile::copy(prawdziwa, sciezka));
        } else if (rodzaj == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(sciezka).constData(), 0600) == 0);
        } else {
            QVERIFY(QFile::link(prawdziwa, sciezka));
        }
        // Should the read wait on the FIFO after all, a writer that comes and goes lets it fail its checks.
        std::thread odblokuj;
        std::atomic<bool> pisarzPrzyszedl{false};
        if (rodzaj == "fifo") {
            odblokuj = std::thread([s = QFile::encodeName(sciezka), &pisarzPrzyszedl] {
                std::this_thread::sleep_for(std::chrono::seconds(3));
                pisarzPrzyszedl = true;
                const int fd = ::open(s.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                }
            });
        }
        eth_config_t r{};
        QString opis;
        const bool przeczytana = CzytajKopieSieci(sciezka, r, opis);
        // Refused without waiting for a writer: the read was over before the writer came.
        const bool czekalNaPisarza = pisarzPrzyszedl.load();
        if (odblokuj.joinable()) {
            odblokuj.join();
        }
        QCOMPARE(przeczytana, blad.isEmpty());
        QVERIFY2(opis.contains(blad), qPrintable(opis));
        QVERIFY(!czekalNaPisarza);
        // Only the plain file counts as a copy in the listing; the FIFO and the link are left out.
        QCOMPARE(ListaKopiiSieci(folder).size(), rodzaj == "plik" ? 1 : 0);
        // Reading through or refusing the link leaves its target's bytes untouched.
        QCOMPARE(Zawartosc(prawdziwa), QByteArray(220, '\x05'));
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
        // Several problems come back together, and in a fixed order: the list is compared as a
        // whole.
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
        // /7 is already too wide, while /8 is the widest mask accepted.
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
        // Splits a dotted quad into four bytes without checking it; every row gives four numbers
        // of at most 255.
        const auto a = [](const QString& s) {
            const QStringList c = s.split('.');
            return TAdresIPv4{uint8_t(c[0].toUInt()), uint8_t(c[1].toUInt()), uint8_t(c[2].toUInt()),
                              uint8_t(c[3].toUInt())};
        };
        QList<int> problemy;
        for (const TProblemAdresu p : SprawdzAdresStaly(a(ip), a(maska), a(brama))) {
            problemy << int(p);
            // Every problem reported must also have a non-empty Polish and English description.
            QVERIFY(!OpisProblemuAdresu(p).isEmpty() && !OpisProblemuAdresuAng(p).isEmpty());
        }
        QCOMPARE(problemy, oczekiwane);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestKopieSieci kopie;
    TestKatalogKopii katalog;
    TestAdresStaly adres;
    // The bitwise OR runs all three test classes, with no short-circuit, and gives a non-zero exit
    // code when any of them failed.
    return QTest::qExec(&kopie, argc, argv) | QTest::qExec(&katalog, argc, argv) |
           QTest::qExec(&adres, argc, argv);
}

#include "test_kopie_sieci.moc"
