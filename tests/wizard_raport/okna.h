/*
 * A 10 ms timer looks at the active modal dialog and handles each one once, marking it with the
 * "odebrane" property so later ticks skip it. File dialogs are logged in dialogiPlikow,
 * TFMyMessageDLG questions in pytania and the texts of other boxes in teksty.
 */
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// The operator at the modal boxes: gives the save dialog `plik` (or cancels it when empty), answers the
// question box with `odpowiedz` and presses the only button of every other box; notes each text.
class TOperator : public QObject {
  public:
    TOperator() {
        connect(&zegar_, &QTimer::timeout, this, [this] { Odbierz(); });
        zegar_.start(10);
    }

    QString plik;
    QString odpowiedz = QStringLiteral("Nie");
    QStringList dialogiPlikow;
    QStringList pytania;
    QStringList teksty;

  private:
    void Odbierz() {
        auto* okno = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!okno || !okno->isVisible() || okno->property("odebrane").toBool()) {
            return;
        }
        okno->setProperty("odebrane", true);
        if (auto* d = qobject_cast<QFileDialog*>(okno)) {
            dialogiPlikow << d->objectName();
            if (plik.isEmpty()) {
                d->reject();
            } else {
                // Directory and file name are set separately from `plik`, then the dialog is
                // accepted as if saved.
                d->setDirectory(QFileInfo(plik).path());
                d->selectFile(QFileInfo(plik).fileName());
                static_cast<QDialog*>(d)->accept();
            }
            return;
        }
        const auto* etykieta = okno->findChild<QLabel*>(QStringLiteral("Label1"));
        if (okno->objectName() == QLatin1String("TFMyMessageDLG")) {
            pytania << etykieta->text();
            // Only "Tak" presses Button1; any other answer, the default "Nie" included, presses
            // button2.
            const char* przycisk = odpowiedz == QLatin1String("Tak") ? "Button1" : "button2";
            okno->findChild<QPushButton*>(QLatin1String(przycisk))->click();
            return;
        }
        teksty << (etykieta ? etykieta->text() : QString());
        if (auto* mb = qobject_cast<QMessageBox*>(okno)) {
            // For a QMessageBox its own text replaces whatever Label1 gave.
            teksty.last() = mb->text();
        }
        const auto przyciski = okno->findChildren<QPushButton*>();
        if (przyciski.size() == 1) {
            przyciski.front()->click();
        } else {
            // Boxes with no button or with several are rejected instead.
            okno->reject();
        }
    }

    QTimer zegar_;
};
