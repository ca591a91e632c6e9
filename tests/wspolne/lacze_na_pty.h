#pragma once

#include "hubsim.h"
#include "komunikacja.h"
#include "porty.h"
#include "stale.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A simulated hub (serial NR_HUBA) behind a real pseudo-terminal and a link to it with short time-outs;
// `t` reaches the hub as the connection pages would leave it.
struct TLaczeNaPty {
    QTemporaryDir katalog;
    std::unique_ptr<hubsim::Hub> hub;
    std::unique_ptr<hubsim::PtyEndpoint> pty;
    std::unique_ptr<TFkomunikacja> kom;
    TParamTrans t;

    void Zbuduj() {
        QVERIFY(katalog.isValid());
        const QString sciezka = katalog.filePath(QStringLiteral("hub0"));
        hub = std::make_unique<hubsim::Hub>(NR_HUBA, SOFT_HUBA, 1);
        pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), sciezka.toStdString());
        qputenv("VELTRA_PORTS", sciezka.toLocal8Bit());
        QVERIFY(PodajNazwyPortow().contains(sciezka));
        kom = std::make_unique<TFkomunikacja>();
        kom->timeoutStand = 150;
        kom->ReadInterval = 50;
        kom->LimitOdczytuMs = 150;
        kom->PauzaBleduMs = 5;
        kom->UstawParametry();
        t.port = IndeksPortu(sciezka);
        t.predkosc = PREDKOSC_115200;
    }

    void Rozbierz() {
        kom.reset();
        pty.reset();
        hub.reset();
    }
};
