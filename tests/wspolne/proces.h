#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What one run of a program gave: its exit code (-1 when it crashed or was stopped) and its output.
struct TWynikProcesu {
    int kod = -1;
    QByteArray wyjscie;
    QByteArray bledy;
};

// Runs `program` in `env`; one that has not ended within `limitMs` is killed.
inline TWynikProcesu UruchomProces(const QString& program, const QStringList& argumenty,
                                   const QProcessEnvironment& env, int limitMs) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, argumenty);
    TWynikProcesu w;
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
