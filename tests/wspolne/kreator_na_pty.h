#pragma once

#include "czas.h"
#include "kody.h"
#include "kontekst_kreatora.h"
#include "lacze_na_pty.h"
#include "okno_kreatora.h"
#include "stale.h"

#include <memory>

// The wizard on a simulated hub behind a real pseudo-terminal, with short link time-outs; the hub is
// the chosen one, as the connection pages would leave it. The window is not shown yet.
struct TKreatorNaPty : TLaczeNaPty {
    std::unique_ptr<TFWizardNew> w;
    std::unique_ptr<hubsim::UdpEndpoint> udp;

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

    // The chosen hub over the LAN instead: the hub on UDP in namespace `ns` at `ip` as well, the link told
    // its address, and the hub read there once, as the LAN page leaves it. After Zbuduj, before the window
    // shows.
    void WybierzPrzezSiec(const QString& ns, const QString& ip) {
        hubsim::UdpOptions o;
        o.netns = ns.toStdString();
        udp = std::make_unique<hubsim::UdpEndpoint>(*hub, o);
        kom->UDPTimeoutMs = 150;
        kom->CzasOdkrywaniaMs = 300;
        kom->UstawParametry();
        kom->DodajAdresCentrali(NR_HUBA, ip);
        w->Hub().t = TParamTrans::DoSieci(NR_HUBA);
        w->Hub().adresRS = static_cast<int32_t>(NR_HUBA);
        TDateTime czas = 0.0;
        QCOMPARE(
            kom->OdczytajCzasCentralkiRadiowejPonow(czas, w->Kontekst().Hub().Adres(), w->Kontekst().Hub().t),
            int32_t(KOD_OK));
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
        udp.reset();
        TLaczeNaPty::Rozbierz();
    }
};
