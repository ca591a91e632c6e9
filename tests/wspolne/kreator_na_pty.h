#pragma once

#include "kontekst_kreatora.h"
#include "lacze_na_pty.h"
#include "okno_kreatora.h"
#include "stale.h"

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
        w->Hub().t = t;
        w->Hub().adresRS = 1;
        w->Hub().nr_seryjny = static_cast<int32_t>(NR_HUBA);
    }

    // Shows the window, active, on the functions page of the chosen hub.
    void PokazFunkcje() {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->Kontekst().PokazFunkcjeHuba();
    }

    // The window goes first: its link thread may still be talking to the hub.
    void Rozbierz() {
        w.reset();
        TLaczeNaPty::Rozbierz();
    }
};
