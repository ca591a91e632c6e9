#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Reading the system's own files for the checks: small, read at once, never written.

// The whole of a small file; none when it cannot be read.
std::optional<QByteArray> CzytajMalyPlik(const QString& sciezka);

struct TProces {
    qint64 pid = 0;
    QString nazwa; // comm
};

// Every process under `proc` but this one; empty when `proc` cannot be listed.
QList<TProces> Procesy(const QString& proc, bool* odczytano = nullptr);

// The processes under `proc` with an open descriptor whose link reads `cel` (a device path, or
// "socket:[inode]"). `nieprzeszukane` counts the processes whose descriptors this user may not list.
QList<TProces> ProcesyZUchwytem(const QString& proc, const QString& cel, int* nieprzeszukane = nullptr);

// The name of the process `pid` under `proc`; empty when it is gone.
QString NazwaProcesu(const QString& proc, qint64 pid);

struct TGrupa {
    QString nazwa;
    unsigned gid = 0;
    QStringList czlonkowie;
};
// The groups of an /etc/group file; empty when it cannot be read.
QList<TGrupa> CzytajGrupy(const QString& plik);
