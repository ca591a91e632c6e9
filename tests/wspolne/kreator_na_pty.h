#pragma once

#include "lacze_na_pty.h"
#include "okno_kreatora.h"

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
        w->hub.t = t;
        w->hub.adresRS = 1;
        w->hub.nr_seryjny = 12345;
    }

    // Shows the window, active, on the functions page of the chosen hub.
    void PokazFunkcje() {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->EkranWyboruFunkcji();
    }

    // The window goes first: its link thread may still be talking to the hub.
    void Rozbierz() {
        w.reset();
        TLaczeNaPty::Rozbierz();
    }
};
