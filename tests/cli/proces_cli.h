#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "proces.h"

// What one run of the real veltra-cli gave: its exit code (-1 when it crashed or was stopped) and output.
struct TWynik : TWynikProcesu {
    QJsonObject json() const { return QJsonDocument::fromJson(wyjscie).object(); }
    // The code of the failure that --json prints on standard output; empty when stdout holds anything else.
    QString kodBledu() const {
        const QJsonObject o = json();
        return o.keys() == QStringList{"error"} ? o["error"].toObject()["code"].toString() : QString();
    }
};

// Runs the program (CLI_EXE, given by the test's build) on the ports the test registered only, with the
// NAME=value entries of `srodowisko` added; one that has not ended within `limitMs` is killed.
inline TWynik UruchomCli(const QStringList& argumenty, int limitMs, const QStringList& srodowisko = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
    for (const QString& wpis : srodowisko) {
        env.insert(wpis.section('=', 0, 0), wpis.section('=', 1));
    }
    TWynik w;
    static_cast<TWynikProcesu&>(w) = UruchomProces(QStringLiteral(CLI_EXE), argumenty, env, limitMs);
    return w;
}

// Whether this process may run a program in a mount namespace of its own with a tmpfs mounted there: as
// root it may (CI runs as root), elsewhere the tests that need it skip.
inline bool MoznaMontowacTmpfs() {
    QTemporaryDir punkt;
    return punkt.isValid() && UruchomProces(QStringLiteral("unshare"),
                                            {"-m", "--propagation", "private", "sh", "-c",
                                             "mount -t tmpfs -o size=64k tmpfs \"$0\"", punkt.path()},
                                            QProcessEnvironment::systemEnvironment(), 30000)
                                      .kod == 0;
}

// Runs the program as UruchomCli does, but in a mount namespace of its own where `katalog` (which must exist)
// is a fresh tmpfs of 256 KiB, after the shell commands `przygotowanie` ran with $D naming that folder: a
// full disk or a read-only file system that goes away with the run. Exit 77 when the mount or the
// preparation failed.
inline TWynik UruchomCliNaTmpfs(const QString& katalog, const QString& przygotowanie,
                                const QStringList& argumenty, int limitMs,
                                const QStringList& srodowisko = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
    for (const QString& wpis : srodowisko) {
        env.insert(wpis.section('=', 0, 0), wpis.section('=', 1));
    }
    const QString skrypt =
        QStringLiteral("D=\"$0\"; mount -t tmpfs -o size=256k tmpfs \"$D\" || exit 77; (%1) || exit 77; "
                       "exec \"$@\"")
            .arg(przygotowanie);
    TWynik w;
    static_cast<TWynikProcesu&>(w) = UruchomProces(
        QStringLiteral("unshare"),
        QStringList{"-m", "--propagation", "private", "sh", "-c", skrypt, katalog, QStringLiteral(CLI_EXE)} +
            argumenty,
        env, limitMs);
    return w;
}
