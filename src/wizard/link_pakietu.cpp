/*
 * Adds the support-bundle link to a page and writes the bundle on a background thread. A click
 * asks for a zip path, greys the link, turns on an hourglass and starts a thread whose
 * TZapisanyPakiet comes back to the link on the GUI thread; that handler turns the link back on
 * and tells the operator the file or the error. The click handler and the link's destroyed handler
 * share one thread pointer, so a click is ignored while it still holds a thread, and the link's
 * end waits for that thread.
 */
#include "link_pakietu.h"

#include "etykieta_link.h"
#include "klepsydra.h"
#include "kontekst_kreatora.h"
#include "pakiet_serwisowy.h"
#include "w_tle.h"
#include "wyglad.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QThread>

#include <memory>

namespace {

// Asks where the bundle goes; empty when the operator cancels.
QString PlikPakietu(TKontekstKreatora& kontekst) {
    QFileDialog d(kontekst.Okno(),
                  QCoreApplication::translate("TKontekstKreatora", "Zapisz pakiet dla serwisu"));
    d.setObjectName(QStringLiteral("DialogPakietu"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setOption(QFileDialog::DontUseNativeDialog);
    // The filter and the default suffix make a name typed without an extension end in ".zip".
    d.setNameFilters({QCoreApplication::translate("TKontekstKreatora", "Archiwum ZIP (*.zip)")});
    d.setDefaultSuffix(QStringLiteral("zip"));
    d.setDirectory(QDir::homePath());
    d.selectFile(QStringLiteral("pakiet-serwisowy-%1.zip")
                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
    // An accepted dialog with no file gives an empty string too, which the caller treats as a
    // cancel.
    return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
}

// The worker's answer: the success flag and the reason text that the check or the write fills.
struct TZapisanyPakiet {
    bool udany = false;
    QString blad;
};

} // namespace

TEtykietaLink* DodajLinkPakietu(TKontekstKreatora& kontekst, QWidget* strona, const QString& nazwa) {
    TEtykietaLink* link = Wyglad::NowyLink(
        strona, nazwa, QCoreApplication::translate("TKontekstKreatora", "Zapisz pakiet dla serwisu"), 0, 452);
    // Centres the link across the page and keeps the height NowyLink gave it (452).
    link->move((Wyglad::SzerokoscStrony - link->width()) / 2, link->y());
    // The thread is waited for when the link goes: the doctor inside it is bounded by its own time-outs.
    auto watek = std::make_shared<QPointer<QThread>>();
    QObject::connect(link, &QObject::destroyed, [watek] {
        if (*watek) {
            (*watek)->wait();
            delete *watek;
        }
    });
    QObject::connect(link, &TEtykietaLink::clicked, strona, [&kontekst, link, watek] {
        // A bundle still being written takes no second click.
        if (*watek) {
            return;
        }
        const QString plik = PlikPakietu(kontekst);
        if (plik.isEmpty()) {
            return;
        }
        link->setEnabled(false);
        // Held by a shared pointer so the hourglass lives until the finishing lambda turns it off.
        auto klepsydra = std::make_shared<TKlepsydra>();
        klepsydra->Wlacz();
        *watek = UruchomWTle(
            link,
            [plik] {
                TZapisanyPakiet z;
                // The write runs only if MoznaZapisacPakiet succeeded; both calls get z.blad for
                // the reason.
                z.udany =
                    MoznaZapisacPakiet(plik, z.blad) && ZapiszPakietSerwisowy(plik, ZrodlaPakietu(), z.blad);
                return z;
            },
            [&kontekst, link, plik, klepsydra](TZapisanyPakiet z) {
                klepsydra->Wylacz();
                link->setEnabled(true);
                if (z.udany) {
                    kontekst.Komunikat(
                        QCoreApplication::translate("TKontekstKreatora",
                                                    "Pakiet dla serwisu został zapisany w pliku ") +
                        plik);
                } else {
                    kontekst.Komunikat(
                        QCoreApplication::translate("TKontekstKreatora", "Nie udało się zapisać pakietu: ") +
                        z.blad);
                }
            });
    });
    return link;
}
