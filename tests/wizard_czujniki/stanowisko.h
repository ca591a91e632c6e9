#pragma once

#include "hubsim.h"
#include "komunikacja.h"
#include "porty.h"
#include "ramka.h"
#include "uWizardNew.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The wizard on a simulated hub behind a real pseudo-terminal, with short link time-outs; the hub is
// the chosen one, as the connection pages would leave it.
struct TStanowisko {
    QTemporaryDir katalog;
    std::unique_ptr<hubsim::Hub> hub;
    std::unique_ptr<hubsim::PtyEndpoint> pty;
    std::unique_ptr<TFkomunikacja> kom;
    std::unique_ptr<TFWizardNew> w;

    void Przygotuj() {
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
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void Zakoncz() {
        w.reset();
        kom.reset();
        pty.reset();
        hub.reset();
    }
};

inline void Kliknij(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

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
