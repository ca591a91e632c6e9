#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Answers the application's modal boxes as they open, as an operator would: notes each one's title and
// text, then presses a button. A file dialog gets `plik`, or is cancelled while that is empty. The buttons
// given are pressed in turn, one a box (an empty text closes the box); after them a question box (Tak/Nie)
// gets `klawisze` where set, else `odpowiedz`, and any other box its only button.
class TOdpowiadacz : public QObject {
  public:
    explicit TOdpowiadacz(QStringList przyciski = {}) : przyciski_(std::move(przyciski)) {
        connect(&zegar_, &QTimer::timeout, this, &TOdpowiadacz::Sprawdz);
        zegar_.start(10);
    }

    QString odpowiedz = QStringLiteral("Nie");
    QString plik;
    // The objectNames of the file dialogs seen so far.
    QStringList dialogiPlikow;
    QStringList tytuly;
    QStringList teksty;
    // Question boxes seen so far, and the button that had the focus as each opened (its text, and the
    // control's objectName).
    int pytania = 0;
    QStringList fokus;
    QStringList fokusNazwy;
    // Non-empty: a question box is answered with these keys instead, sent where its focus is, as the
    // keyboard would; keys that answer nothing leave it open, and then it is closed.
    QList<Qt::Key> klawisze;
    // The report's dialog for site, customer and installer: given texts replace what it offers (an empty
    // list leaves it), then it goes on. `danePodane` notes what it was left holding, one list a dialog.
    QStringList daneRaportu;
    QList<QStringList> danePodane;

    // Question boxes whose text ends with `koniec` get `przycisk` whatever comes before, and are noted in
    // `uzgodnione` instead of the lists above: a question the test answers as a matter of course.
    void Uzgodnij(const QString& koniec, const QString& przycisk) {
        uzgodnij_ = koniec;
        przyciskUzgodniony_ = przycisk;
    }
    QStringList uzgodnione;

  private:
    void Sprawdz() {
        auto* okno = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!okno || !okno->isVisible() || okno->property("odpowiedziano").toBool()) {
            return;
        }
        okno->setProperty("odpowiedziano", true);
        if (okno->objectName() == QLatin1String("DialogDanychRaportu")) {
            QStringList dane;
            int i = 0;
            for (const char* nazwa : {"PoleObiekt", "PoleKlient", "PoleInstalator"}) {
                auto* pole = okno->findChild<QLineEdit*>(QLatin1String(nazwa));
                if (pole && i < daneRaportu.size()) {
                    pole->setText(daneRaportu[i]);
                }
                dane << (pole ? pole->text() : QString());
                ++i;
            }
            danePodane << dane;
            okno->accept();
            return;
        }
        if (auto* d = qobject_cast<QFileDialog*>(okno)) {
            dialogiPlikow << d->objectName();
            if (plik.isEmpty()) {
                d->reject();
            } else {
                d->setDirectory(QFileInfo(plik).path());
                d->selectFile(QFileInfo(plik).fileName());
                static_cast<QDialog*>(d)->accept();
            }
            return;
        }
        const bool pytanie = okno->objectName() == QLatin1String("TFMyMessageDLG");
        const auto* etykieta = okno->findChild<QLabel*>(QStringLiteral("Label1"));
        if (pytanie && etykieta && !uzgodnij_.isEmpty() && etykieta->text().endsWith(uzgodnij_)) {
            uzgodnione << etykieta->text();
            Nacisnij(okno, przyciskUzgodniony_);
            return;
        }
        tytuly << okno->windowTitle();
        if (auto* m = qobject_cast<QMessageBox*>(okno)) {
            teksty << m->text();
        } else if (auto* l = okno->findChild<QLabel*>(QStringLiteral("Label1"))) {
            teksty << l->text();
        } else {
            teksty << QString();
        }
        if (pytanie) {
            ++pytania;
            const auto* f = qobject_cast<QAbstractButton*>(okno->focusWidget());
            fokus << (f ? f->text().remove(QLatin1Char('&')) : QString());
            fokusNazwy << (okno->focusWidget() ? okno->focusWidget()->objectName() : QString());
            if (przyciski_.isEmpty() && !klawisze.isEmpty()) {
                for (Qt::Key k : klawisze) {
                    QTest::keyClick(okno->focusWidget() ? okno->focusWidget() : okno, k);
                }
                // The test must not hang on a box its keys left open.
                if (okno->isVisible()) {
                    okno->reject();
                }
                return;
            }
        }
        const auto przyciski = okno->findChildren<QAbstractButton*>();
        QString ktory;
        if (!przyciski_.isEmpty()) {
            ktory = przyciski_.takeFirst();
        } else if (pytanie) {
            ktory = odpowiedz;
        } else if (przyciski.size() == 1) {
            ktory = przyciski.front()->text().remove(QLatin1Char('&'));
        }
        Nacisnij(okno, ktory);
    }

    // Presses the button with this text, or closes the box when it has none.
    static void Nacisnij(QDialog* okno, const QString& ktory) {
        for (auto* b : okno->findChildren<QAbstractButton*>()) {
            if (!ktory.isEmpty() && b->text().remove(QLatin1Char('&')) == ktory) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        okno->close();
    }

    QStringList przyciski_;
    QString uzgodnij_;
    QString przyciskUzgodniony_;
    QTimer zegar_;
};
