#pragma once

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
        if (QTest::currentTestFailed()) {
            return;
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void Zakoncz() { Rozbierz(); }
};

// A temperature and humidity sensor that answers.
inline hubsim::Sensor Czujnik(uint16_t nr, int16_t dziesiate = 215, uint8_t wilgotnosc = 48) {
    hubsim::Sensor s;
    s.serial = nr;
    s.value = dziesiate;
    s.humidity = wilgotnosc;
    s.ageMinutes = 3;
    s.signal = 92;
    s.battery = 85;
    return s;
}
