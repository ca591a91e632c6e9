#pragma once

#include "hubsim.h"
#include "kreator_na_pty.h"
#include "pomocnicze.h"
#include "uWizardNew.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>

// Answers every modal box as it opens: notes its title and text, then presses its only button. The question
// about a fixed address that cannot work is answered "Tak" and noted apart, as an operator who wants the
// record written would answer it.
class TOdbiorcaOkien : public QObject {
  public:
    TOdbiorcaOkien() {
        connect(&zegar_, &QTimer::timeout, this, [this] { Odbierz(); });
        zegar_.start(10);
    }

    QStringList tytuly;
    QStringList teksty;
    QStringList pytaniaAdresu;

  private:
    void Odbierz() {
        auto* okno = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!okno || !okno->isVisible()) {
            return;
        }
        const auto* etykieta = okno->findChild<QLabel*>(QStringLiteral("Label1"));
        if (etykieta && etykieta->text().endsWith(QStringLiteral("Czy mimo to zapisać?"))) {
            pytaniaAdresu << etykieta->text();
            okno->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            return;
        }
        tytuly << okno->windowTitle();
        if (auto* mb = qobject_cast<QMessageBox*>(okno)) {
            teksty << mb->text();
        } else if (auto* l = okno->findChild<QLabel*>(QStringLiteral("Label1"))) {
            teksty << l->text();
        } else {
            teksty << QString();
        }
        const auto przyciski = okno->findChildren<QPushButton*>();
        if (przyciski.size() == 1) {
            przyciski.front()->click();
        } else {
            okno->reject();
        }
    }

    QTimer zegar_;
};

// The real wizard, shown and active, talking to a simulated hub on a pseudo-terminal with short time-outs.
struct TStanowisko : TKreatorNaPty {
    std::unique_ptr<TOdbiorcaOkien> okna;

    void Uruchom() {
        Zbuduj();
        if (QTest::currentTestFailed()) {
            return;
        }
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        okna = std::make_unique<TOdbiorcaOkien>();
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
