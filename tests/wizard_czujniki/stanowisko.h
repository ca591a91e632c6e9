/*
 * Sets up the pty-backed wizard fixture for the sensor tests: Przygotuj builds it and waits until
 * its window is exposed, and Zakoncz tears it down.
 */
#pragma once

#include "czujnik_testowy.h"
#include "czujniki_model.h"
#include "hubsim.h"
#include "klik.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "polecenia_huba.h"
#include "ramka.h"
#include "stale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <memory>

struct TStanowisko : TKreatorNaPty {
    void Przygotuj() {
        Zbuduj();
        /* After a failed build nothing is shown, so the failure Zbuduj recorded stays the one
           reported. */
        if (QTest::currentTestFailed()) {
            return;
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void Zakoncz() { Rozbierz(); }
};
