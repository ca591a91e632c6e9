#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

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
