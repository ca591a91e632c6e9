#pragma once

#include "hubsim.h"
#include "komunikacja.h"
#include "porty.h"
#include "uWizardNew.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The wizard on a simulated hub behind a real pseudo-terminal, with short link time-outs; the hub is
// the chosen one, as the connection pages would leave it. The window is not shown yet.
struct TKreatorNaPty {
    QTemporaryDir katalog;
    std::unique_ptr<hubsim::Hub> hub;
    std::unique_ptr<hubsim::PtyEndpoint> pty;
    std::unique_ptr<TFkomunikacja> kom;
    std::unique_ptr<TFWizardNew> w;

    void Zbuduj() {
        QVERIFY(katalog.isValid());
        const QString sciezka = katalog.filePath(QStringLiteral("hub0"));
        hub = std::make_unique<hubsim::Hub>(12345, 0x03340102, 1);
        pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), sciezka.toStdString());
        qputenv("VELTRA_PORTS", sciezka.toLocal8Bit());
        QVERIFY(PodajNazwyPortow().contains(sciezka));
        kom = std::make_unique<TFkomunikacja>();
        kom->timeoutStand = 150;
        kom->ReadInterval = 50;
        kom->LimitOdczytuMs = 150;
        kom->PauzaBleduMs = 5;
        kom->UstawParametry();
        w = std::make_unique<TFWizardNew>(*kom);
        w->t.port = IndeksPortu(sciezka);
        w->t.predkosc = PREDKOSC_115200;
        w->adresRS = 1;
        w->nr_seryjny_centralki = 12345;
    }

    // The window goes first: its link thread may still be talking to the hub.
    void Rozbierz() {
        w.reset();
        kom.reset();
        pty.reset();
        hub.reset();
    }
};
