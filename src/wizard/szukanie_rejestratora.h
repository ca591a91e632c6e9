#pragma once

#include "komunikacja.h"
#include "odkrywanie_hubow.h"
#include "rekordy.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

// One hub search of the wizard: the identity probe of one serial port (tryb 1) or the LAN discovery
// (tryb 2). A plain value that runs on the link thread and is handed back whole to ThreadDone.
class WatekWizard {
  public:
    static constexpr int TRYB_USB = 1;
    static constexpr int TRYB_LAN = 2;
    static constexpr int ADRES_SZUKANIA = 246;

    WatekWizard() = default;
    WatekWizard(int tryb, int adres, const TParamTrans& t);

    // Fills the results; they stay empty when no hub answered. Throws TBladGniazda from the discovery.
    void Execute(TFkomunikacja& kom);
    // Runs every worker on a thread of its own, `naRaz` at a time (0 = all at once), and returns when all
    // have ended; the results stay in the given order.
    static void ExecuteRazem(std::vector<WatekWizard>& watki, TFkomunikacja& kom, int naRaz);

    int Ftryb = 0;
    int Fadresrs = ADRES_SZUKANIA;
    TParamTrans Ft{};
    uint32_t FWynik = 0;
    // The hubs the discovery found, in order of arrival.
    QList<TRejestratorLAN> FhubyLAN;
    uint32_t Fsoft = 0;
    QString FtypCentr;
    // Why the probe's port could not be used; Brak when it opened (whether or not a hub answered).
    TPowodPortu Fpowod = TPowodPortu::Brak;
    // The socket error that ended a discovery, for the operator; empty when there was none.
    QString Fblad;
};
