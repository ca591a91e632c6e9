#pragma once

#include "dekodery.h"
#include "komunikacja.h"

#include <QList>
#include <QString>
#include <QStringList>

// A hub's answer to discovery and the IPv4 address it came from.
struct TOdpowiedzOdkrycia {
    THubLAN hub;
    QString adres;
};

// LAN discovery as TFkomunikacja::SzukajUDPVeltra2 does it, with the answers typed, in order of arrival;
// empty when no hub answered. Throws TBladGniazda on a socket error.
void SzukajCentralLAN(TFkomunikacja& k, QList<TOdpowiedzOdkrycia>& odpowiedzi);
// The same through the given local addresses (TFkomunikacja::SzukajUDPVeltra2 with candidates).
void SzukajCentralLAN(TFkomunikacja& k, QList<TOdpowiedzOdkrycia>& odpowiedzi, const QStringList& kandydaci);
