#pragma once

#include "hubsim.h"
#include "klik.h"
#include "kreator_na_pty.h"
#include "ramka.h"
#include "uWizardNew.h"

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

inline const QString ODCZYT_PAMIECI = QStringLiteral("46 31");
inline const QString ODCZYT_CZUJNIKA = QStringLiteral("46 30");
inline const QString USUN_CZUJNIK = QStringLiteral("47 30");
inline const QString TRYB_SZUKANIA = QStringLiteral("47 F6");
inline const QString START_SZUKANIA = QStringLiteral("47 FB");
inline const QString KONIEC_SZUKANIA = QStringLiteral("47 F9");
inline const QString RESTART = QStringLiteral("4A 0A");
// The identity request that makes sure the chosen hub is still the one on the port.
inline const QString TOZSAMOSC = QStringLiteral("4A AB");
inline const QString INNY_REJESTRATOR =
    QStringLiteral("UWAGA! Podłączono inny rejestrator niż wybrany. Nic nie zostało zapisane.");

// Answers the modal boxes of the application as they appear: notes each one's text and presses the
// button with the given text, or closes the box when that text is empty.
class TOdpowiadacz : public QObject {
  public:
    explicit TOdpowiadacz(QStringList przyciski = {}) : przyciski_(std::move(przyciski)) {
        connect(&zegar_, &QTimer::timeout, this, &TOdpowiadacz::Sprawdz);
        zegar_.start(10);
    }

    // Texts of the boxes seen so far, in order.
    QStringList teksty;

  private:
    void Sprawdz() {
        auto* okno = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!okno || okno->property("odpowiedziano").toBool()) {
            return;
        }
        okno->setProperty("odpowiedziano", true);
        if (auto* m = qobject_cast<QMessageBox*>(okno)) {
            teksty << m->text();
        } else if (auto* l = okno->findChild<QLabel*>(QStringLiteral("Label1"))) {
            teksty << l->text();
        }
        const QString przycisk = przyciski_.isEmpty() ? QStringLiteral("OK") : przyciski_.takeFirst();
        if (przycisk.isEmpty()) {
            okno->close();
            return;
        }
        for (auto* b : okno->findChildren<QAbstractButton*>()) {
            if (b->text().remove(QLatin1Char('&')) == przycisk) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        okno->close();
    }

    QStringList przyciski_;
    QTimer zegar_;
};
