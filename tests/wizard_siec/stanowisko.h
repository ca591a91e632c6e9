#pragma once

#include "hubsim.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "pomocnicze.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>

// The real wizard, shown and active, talking to a simulated hub on a pseudo-terminal with short time-outs.
struct TStanowisko : TKreatorNaPty {
    std::unique_ptr<TOdpowiadacz> okna;

    void Uruchom() {
        Zbuduj();
        if (QTest::currentTestFailed()) {
            return;
        }
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        okna = std::make_unique<TOdpowiadacz>();
        w->EkranWyboruFunkcji();
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    }

    void Zatrzymaj() {
        okna.reset();
        Rozbierz();
    }

    // Requests of one function and register (bytes 1 and 2 of the frame) in the hub's log.
    size_t Zadania(uint8_t funkcja, uint8_t rejestr) const {
        size_t n = 0;
        for (const hubsim::LoggedRequest& r : hub->requests()) {
            n += r.bytes.size() > 2 && r.bytes[1] == funkcja && r.bytes[2] == rejestr;
        }
        return n;
    }
};
