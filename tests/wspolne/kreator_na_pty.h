#pragma once

#include "lacze_na_pty.h"
#include "uWizardNew.h"

#include <memory>

// The wizard on a simulated hub behind a real pseudo-terminal, with short link time-outs; the hub is
// the chosen one, as the connection pages would leave it. The window is not shown yet.
struct TKreatorNaPty : TLaczeNaPty {
    std::unique_ptr<TFWizardNew> w;

    void Zbuduj() {
        TLaczeNaPty::Zbuduj();
        if (QTest::currentTestFailed()) {
            return;
        }
        w = std::make_unique<TFWizardNew>(*kom);
        w->t = t;
        w->adresRS = 1;
        w->nr_seryjny_centralki = 12345;
    }

    // The window goes first: its link thread may still be talking to the hub.
    void Rozbierz() {
        w.reset();
        TLaczeNaPty::Rozbierz();
    }
};
