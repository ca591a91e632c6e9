#pragma once

#include "komunikacja.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// A hub that answered LAN discovery, as the wizard and the CLI show it and choose it.
struct TRejestratorLAN {
    uint32_t nrSeryjny = 0;
    uint16_t wersja = 0;
    uint8_t rodzaj = 0;
    uint8_t wariant = 0;
    QString model;
    // The IPv4 address this answer came from.
    QString adres;
    // Every address that answered as this serial number in the same discovery.
    QStringList adresyNumeru;

    // A blank serial number (0 or 4294967295) is every hub's on the broadcast: nothing is sent to it.
    bool maNumer() const;
    // Two devices claim the serial number: the link sends it nothing.
    bool zdublowany() const { return adresyNumeru.size() > 1; }
};

// LAN discovery (SzukajCentralLAN): the hubs in order of arrival, repeats kept; empty when
// none answered. Throws TBladGniazda on a socket error.
QList<TRejestratorLAN> SzukajRejestratorowLAN(TFkomunikacja& k);
