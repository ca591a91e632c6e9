#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

// What one run of the real veltra-cli gave: its exit code (-1 when it crashed or was stopped) and output.
struct TWynik {
    int kod = -1;
    QByteArray wyjscie;
    QByteArray bledy;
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
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
    for (const QString& wpis : srodowisko) {
        env.insert(wpis.section('=', 0, 0), wpis.section('=', 1));
    }
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CLI_EXE), argumenty);
    TWynik w;
    if (!p.waitForFinished(limitMs)) {
        p.kill();
        p.waitForFinished();
        return w;
    }
    w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    w.wyjscie = p.readAllStandardOutput();
    w.bledy = p.readAllStandardError();
    return w;
}
