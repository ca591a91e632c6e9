#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Answers the application's modal boxes as they open, as an operator would: notes each one's title and
// text, then presses a button. The buttons given are pressed in turn, one a box (an empty text closes
// the box); after them a question box (Tak/Nie) gets `odpowiedz` and any other box its only button.
class TOdpowiadacz : public QObject {
  public:
    explicit TOdpowiadacz(QStringList przyciski = {}) : przyciski_(std::move(przyciski)) {
        connect(&zegar_, &QTimer::timeout, this, &TOdpowiadacz::Sprawdz);
        zegar_.start(10);
    }

    QString odpowiedz = QStringLiteral("Nie");
    QStringList tytuly;
    QStringList teksty;
    // Question boxes seen so far.
    int pytania = 0;

  private:
    void Sprawdz() {
        auto* okno = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!okno || !okno->isVisible() || okno->property("odpowiedziano").toBool()) {
            return;
        }
        okno->setProperty("odpowiedziano", true);
        tytuly << okno->windowTitle();
        if (auto* m = qobject_cast<QMessageBox*>(okno)) {
            teksty << m->text();
        } else if (auto* l = okno->findChild<QLabel*>(QStringLiteral("Label1"))) {
            teksty << l->text();
        } else {
            teksty << QString();
        }
        const bool pytanie = okno->objectName() == QLatin1String("TFMyMessageDLG");
        pytania += pytanie ? 1 : 0;
        const auto przyciski = okno->findChildren<QAbstractButton*>();
        QString ktory;
        if (!przyciski_.isEmpty()) {
            ktory = przyciski_.takeFirst();
        } else if (pytanie) {
            ktory = odpowiedz;
        } else if (przyciski.size() == 1) {
            ktory = przyciski.front()->text().remove(QLatin1Char('&'));
        }
        for (auto* b : przyciski) {
            if (!ktory.isEmpty() && b->text().remove(QLatin1Char('&')) == ktory) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        okno->close();
    }

    QStringList przyciski_;
    QTimer zegar_;
};
