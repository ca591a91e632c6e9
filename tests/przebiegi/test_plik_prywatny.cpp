// Files written for their owner (the reports): what already stands at the name decides whether it may be
// replaced.

#include "plik_prywatny.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// `lstat` reads the link itself, not its target; `& 07777` keeps permission and special bits
// without the file type, and a missing path gives 0.
mode_t Tryb(const QString& sciezka) {
    struct stat st {};
    return ::lstat(QFile::encodeName(sciezka).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QByteArray Tresc(const QString& sciezka) {
    QFile f(sciezka);
    // "(none)" tells a missing or unreadable file apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

void Plik(const QString& sciezka, const QByteArray& tresc) {
    QFile f(sciezka);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(tresc);
    f.close();
    // Sets 0644 outright, whatever the umask, so a later 0600 proves that the write replaced the
    // mode.
    QVERIFY(::chmod(QFile::encodeName(sciezka).constData(), 0644) == 0);
}

} // namespace

class TestPlikPrywatny : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;

  private slots:
    void zastapienie_data() {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<QString>("odmowa");
        // An empty refusal text means the write must succeed.
        QTest::newRow("nowy") << "nowy"
                              << "";
        QTest::newRow("wlasny 0644") << "wlasny"
                                     << "";
        QTest::newRow("dowiazanie") << "dowiazanie"
                                    << "symbolic link";
        QTest::newRow("cudzy") << "cudzy"
                               << "belongs to another user";
    }

    // The user's own file or none is replaced whole by a 0600 one; a link or another user's file is refused
    // and left, with what it points at, as it was.
    void zastapienie() {
        QFETCH(QString, rodzaj);
        QFETCH(QString, odmowa);
        const QString sciezka = tmp.filePath(QStringLiteral("raport-%1.csv").arg(rodzaj));
        const QString cel = tmp.filePath(QStringLiteral("cel-%1").arg(rodzaj));
        if (rodzaj == "wlasny" || rodzaj == "cudzy") {
            Plik(sciezka, "stary");
        }
        if (rodzaj == "cudzy") {
            const passwd* nikt = ::getpwnam("nobody");
            // Falls back to 65534 when there is no passwd entry for nobody; `chown` to another
            // user needs privilege, so the check fails for an ordinary user.
            const uid_t uid = nikt ? nikt->pw_uid : 65534;
            QVERIFY(::chown(QFile::encodeName(sciezka).constData(), uid, uid) == 0);
        }
        if (rodzaj == "dowiazanie") {
            Plik(cel, "stary");
            // The report path becomes a symlink to `cel`; only the target holds the old content.
            QVERIFY(QFile::link(cel, sciezka));
        }
        // Taken before the write, so a refusal can be shown to leave the mode as it was.
        const mode_t trybPrzed = Tryb(sciezka);
        QString blad;
        const bool zapisany = ZapiszPlikPrywatny(sciezka, "nowy", blad);
        QCOMPARE(zapisany, odmowa.isEmpty());
        if (zapisany) {
            QCOMPARE(Tresc(sciezka), QByteArray("nowy"));
            QCOMPARE(Tryb(sciezka), mode_t(0600));
            return;
        }
        QVERIFY2(blad.contains(odmowa), qPrintable(blad));
        QCOMPARE(Tryb(sciezka), trybPrzed);
        // For the link, the target is what must stay "stary"; for another user's file, the file
        // itself.
        QCOMPARE(Tresc(rodzaj == "dowiazanie" ? cel : sciezka), QByteArray("stary"));
        QCOMPARE(QFileInfo(sciezka).isSymLink(), rodzaj == "dowiazanie");
    }
};

QTEST_GUILESS_MAIN(TestPlikPrywatny)
#include "test_plik_prywatny.moc"
