#pragma once

#include "czujnik_testowy.h"
#include "hubsim.h"
#include "klik.h"
#include "kontekst_kreatora.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "polecenia_huba.h"
#include "stale.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>

// The real wizard, shown, talking to a simulated hub on a pseudo-terminal with short time-outs.
struct TStanowisko : TKreatorNaPty {
    // Set by Uruchom: answers the boxes, the question about a fixed address with "Tak".
    std::unique_ptr<TOdpowiadacz> okna;

    // Shown and exposed, on the start page; the test answers its own boxes.
    void Przygotuj() {
        Zbuduj();
        if (QTest::currentTestFailed()) {
            return;
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    // Shown and active on the chosen hub's function page, its boxes answered.
    void Uruchom() {
        Zbuduj();
        if (QTest::currentTestFailed()) {
            return;
        }
        PokazZOknami();
    }

    // The same with the chosen hub over the LAN, in namespace `ns` at `ip`.
    void UruchomPrzezSiec(const QString& ns, const QString& ip) {
        Zbuduj();
        if (QTest::currentTestFailed()) {
            return;
        }
        WybierzPrzezSiec(ns, ip);
        if (QTest::currentTestFailed()) {
            return;
        }
        PokazZOknami();
    }

    void PokazZOknami() {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        okna = std::make_unique<TOdpowiadacz>();
        okna->Uzgodnij(QStringLiteral("Czy mimo to zapisać?"), QStringLiteral("Tak"));
        w->Kontekst().PokazFunkcjeHuba();
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    }

    void Zatrzymaj() {
        okna.reset();
        Rozbierz();
    }

    // Function and register bytes (1 and 2 of the frame) of every request in the hub's log, "4A AB" and so
    // on.
    QStringList Polecenia() const {
        QStringList lista;
        for (const hubsim::LoggedRequest& r : hub->requests()) {
            lista << (r.bytes.size() > 2 ? QString::fromStdString(hubsim::toHex(
                                               hubsim::Bytes(r.bytes.begin() + 1, r.bytes.begin() + 3)))
                                         : QString());
        }
        return lista;
    }

    // Requests in the hub's log whose function and register are `polecenie`.
    size_t Zadania(const QString& polecenie) const { return size_t(Polecenia().count(polecenie)); }
};
