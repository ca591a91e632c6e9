#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// What one visit to a site did and found, as confirmed by the hub: the end page lists it and the report
// carries it. Only what was read back goes in; a write that was not confirmed leaves no entry.

// One placement measurement of a sensor, kept by the operator ("Zapisz wynik"); fresh samples only.
struct TPomiarNaMiejscu {
    int32_t czujnik = 0;
    QDateTime kiedy;
    int liczba = 0;
    int minSygnal = 0;
    int medianaSygnalu = 0;
    int maxSygnal = 0;
};

// The thresholds of an acceptance run.
struct TProgiOdbioru {
    int minSygnal = 30;
    int minBateria = 30;
    int maxWiekMin = 60;
};

// One sensor's verdict of an acceptance run; `powody` in the operator's language, empty when it passed.
struct TWerdyktCzujnika {
    int32_t czujnik = 0;
    bool zaliczony = false;
    QStringList powody;
    // The same reasons by their stable names ("low-signal"), for scripts and files.
    QStringList kody;
    // Over the run's fresh readings; -1 when it gave none.
    int minSygnal = -1;
    int bateria = -1;
    int wiekS = -1;
};

struct TWynikOdbioru {
    QDateTime kiedy;
    int sekundy = 0;
    TProgiOdbioru progi;
    QList<TWerdyktCzujnika> czujniki;
    // On the expected list and not found / found and not on it; empty without a list.
    QList<int32_t> brakujace;
    QList<int32_t> nieoczekiwane;
};

// A network write the hub confirmed: where it restarts to, whether it came back, where the copy is.
struct TZapisSieci {
    QDateTime kiedy;
    QString nowyAdres;
    std::optional<bool> wrocil; // none while the wait runs
    QString kopia;
};

struct TWizyta {
    QString obiekt;
    QString klient;
    QString instalator;
    // The time the hub's clock was set to, as read back.
    std::optional<QDateTime> zegarUstawiony;
    QList<int32_t> usuniete;
    QList<int32_t> sparowane;
    std::optional<TZapisSieci> siec;
    QList<TPomiarNaMiejscu> pomiary;
    std::optional<TWynikOdbioru> odbior;

    bool CosZapisano() const {
        return zegarUstawiony.has_value() || !usuniete.isEmpty() || !sparowane.isEmpty() || siec.has_value();
    }
};
