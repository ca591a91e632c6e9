#pragma once

#include "argumenty.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QTextStream>

class TFkomunikacja;
struct TKontekstPolecenia;

// Exit status of the companion.
inline constexpr int WYJSCIE_OK = 0;
inline constexpr int WYJSCIE_CENTRALA = 1;
inline constexpr int WYJSCIE_UZYCIE = 2;

// Runs one checked request against the hub; text or JSON goes to `wyjscie`, failures to `bledy` (and with
// --json also to `wyjscie`, as JsonBledu).
int Wykonaj(const TZlecenie& z, TFkomunikacja& k, QTextStream& wyjscie, QTextStream& bledy);

// {"error": {"code": kod, "message": komunikat}}, one line: what a script reads of a failure with --json.
// `dodatki`: what the failed command had done before it failed, beside the "error" key.
QByteArray JsonBledu(const QString& kod, const QString& komunikat, QJsonObject dodatki = {});

// The commands' own steps, each named in the command table.
int Porty(TKontekstPolecenia& c);
int Odkryj(TKontekstPolecenia& c);
int Info(TKontekstPolecenia& c);
int Czujniki(TKontekstPolecenia& c);
int Usun(TKontekstPolecenia& c);
int Nazwij(TKontekstPolecenia& c);
int Restart(TKontekstPolecenia& c);
int Status(TKontekstPolecenia& c);
int Zegar(TKontekstPolecenia& c);
int Siec(TKontekstPolecenia& c);
int Paruj(TKontekstPolecenia& c);
int Raport(TKontekstPolecenia& c);
int Doktor(TKontekstPolecenia& c);
int Pakiet(TKontekstPolecenia& c);

// The folder a file the user named would be written in, when it does not exist: no folder is made for a
// path that may be mistyped. Empty when it exists.
QString BrakujacyKatalog(const QString& plik);

// One serial port as `ports` lists it; the reason column stays empty until a port is known to be unusable.
// Only ports the scan probes are opened for that check.
struct TWierszPortu {
    int indeks = -1;
    QString urzadzenie;
    bool sondowany = false;
    QString powod;
};
QList<TWierszPortu> ListaPortow();
