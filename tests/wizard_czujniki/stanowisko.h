#pragma once

#include "czujniki_model.h"
#include "hubsim.h"
#include "klik.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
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

// Function and register bytes of every logged request, "46 31" and so on.
inline QStringList Polecenia(const hubsim::Hub& hub, size_t od = 0) {
    QStringList lista;
    const auto log = hub.requests();
    for (size_t i = od; i < log.size(); ++i) {
        const hubsim::Bytes& b = log[i].bytes;
        lista << QString::fromStdString(hubsim::toHex(hubsim::Bytes(b.begin() + 1, b.begin() + 3)));
    }
    return lista;
}
