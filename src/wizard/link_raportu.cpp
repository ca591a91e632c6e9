/*
 * Adds the report link to a page and carries a click through to a written report file.
 * ZapiszRaportKreatora first makes sure the visit has a site, customer or installer, then asks for
 * a path, then gives the context a job that gathers the report data from the chosen hub on the
 * link thread. Back on the GUI thread the link is turned back on, the answering hub's serial
 * number is checked against the chosen one, the visit's record and the sensor names are added, and
 * ZapiszRaport writes the file. The job does not end with the page, so its outcome is still shown
 * after the operator moves on.
 */
#include "link_raportu.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "raport_plik.h"
#include "tekst_wpisany.h"
#include "wyglad.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace {

// What the link-thread job hands back: ZbierzDaneRaportu's code (KOD_OK until it is set), the text
// it fills, and the data it gathered.
struct TZebranyRaport {
    int32_t kod = KOD_OK;
    QString co;
    TDaneRaportu dane;
};

// Looks up text in the same context that the QT_TRANSLATE_NOOP marks below name, so the marked
// strings and their lookup match.
QString Tr(const char* tekst) {
    return QCoreApplication::translate("TKontekstKreatora", tekst);
}

// The QSettings key under which the last installer entered is kept between runs.
const QString KluczInstalatora = QStringLiteral("raport/instalator");

// Asks for the site, the customer and the installer until the visit has one of them, the last installer
// offered again; false when the operator cancels, which cancels the report too.
bool ZapytajODaneWizyty(TKontekstKreatora& kontekst) {
    TWizyta& w = kontekst.Wizyta();
    // Any one filled field skips the dialog; if all three are confirmed empty, the next report
    // asks again.
    if (!w.obiekt.isEmpty() || !w.klient.isEmpty() || !w.instalator.isEmpty()) {
        return true;
    }
    QDialog d(kontekst.Okno());
    d.setObjectName(QStringLiteral("DialogDanychRaportu"));
    d.setWindowTitle(Tr(QT_TRANSLATE_NOOP("TKontekstKreatora", "Dane do raportu")));
    auto* uklad = new QFormLayout(&d);
    // Each field belongs to the dialog, carries an object name, and has its label as its
    // accessible name.
    const auto pole = [&d, uklad](const QString& nazwa, const QString& etykieta, const QString& tekst) {
        auto* e = new QLineEdit(tekst, &d);
        e->setObjectName(nazwa);
        e->setAccessibleName(etykieta);
        e->setMinimumWidth(320);
        uklad->addRow(etykieta, e);
        return e;
    };
    QLineEdit* obiekt =
        pole(QStringLiteral("PoleObiekt"), Tr(QT_TRANSLATE_NOOP("TKontekstKreatora", "Obiekt:")), w.obiekt);
    QLineEdit* klient =
        pole(QStringLiteral("PoleKlient"), Tr(QT_TRANSLATE_NOOP("TKontekstKreatora", "Klient:")), w.klient);
    QLineEdit* instalator =
        pole(QStringLiteral("PoleInstalator"), Tr(QT_TRANSLATE_NOOP("TKontekstKreatora", "Instalator:")),
             w.instalator.isEmpty() ? QSettings().value(KluczInstalatora).toString() : w.instalator);
    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    przyciski->button(QDialogButtonBox::Ok)->setText(Tr(QT_TRANSLATE_NOOP("TKontekstKreatora", "Dalej >")));
    przyciski->button(QDialogButtonBox::Cancel)
        ->setText(Tr(QT_TRANSLATE_NOOP("TKontekstKreatora", "Anuluj")));
    uklad->addRow(przyciski);
    QObject::connect(przyciski, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(przyciski, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Cancel or closing the dialog leaves the visit unchanged and stops the report.
    if (d.exec() != QDialog::Accepted) {
        return false;
    }
    w.obiekt = OczyscTekstWpisany(obiekt->text());
    w.klient = OczyscTekstWpisany(klient->text());
    w.instalator = OczyscTekstWpisany(instalator->text());
    // An empty installer does not erase the one remembered.
    if (!w.instalator.isEmpty()) {
        QSettings().setValue(KluczInstalatora, w.instalator);
    }
    return true;
}

// Asks where the report goes; empty when the operator cancels.
QString PlikRaportu(TKontekstKreatora& kontekst) {
    QFileDialog d(kontekst.Okno(), QCoreApplication::translate("TKontekstKreatora", "Zapisz raport"));
    d.setObjectName(QStringLiteral("DialogRaportu"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setNameFilters({QCoreApplication::translate("TKontekstKreatora", "Raport PDF (*.pdf)"),
                      QCoreApplication::translate("TKontekstKreatora", "Plik CSV (*.csv)")});
    d.setDefaultSuffix(QStringLiteral("pdf"));
    d.setDirectory(QDir::homePath());
    // The default name carries the chosen hub's serial number and a minute timestamp; a name typed
    // without an extension takes ".pdf".
    d.selectFile(QStringLiteral("raport-%1-%2.pdf")
                     .arg(kontekst.Hub().NumerSeryjny())
                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
    return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
}

void ZapiszRaportKreatora(TKontekstKreatora& kontekst, TEtykietaLink* link) {
    if (!ZapytajODaneWizyty(kontekst)) {
        return;
    }
    const QString plik = PlikRaportu(kontekst);
    if (plik.isEmpty()) {
        return;
    }
    // Disabled so a second click cannot start another job while this one runs; the handler turns
    // it back on.
    link->setEnabled(false);
    kontekst.Zlec(
        link,
        [](TFkomunikacja& kom, const TWybranyHub& hub) {
            TZebranyRaport z;
            z.kod = ZbierzDaneRaportu(kom, hub.Adres(), hub.t, z.dane, z.co);
            return z;
        },
        [&kontekst, link, plik](TWynikZlecenia<TZebranyRaport> wynik) {
            link->setEnabled(true);
            // A thrown link error ends here; the context shows its error box after this handler
            // returns.
            if (!wynik.udane()) {
                return;
            }
            // Any code other than KOD_OK gives the lost-link message and no file.
            if (wynik.wartosc.kod != KOD_OK) {
                kontekst.Komunikat(
                    QCoreApplication::translate("TKontekstKreatora", "UWAGA! Brak komunkacji z centralką"));
                return;
            }
            // Another hub on the port gets no report under the chosen one's visit, nor a file at all.
            if (wynik.wartosc.dane.numer != kontekst.Hub().NumerSeryjny()) {
                kontekst.InnyRejestrator();
                return;
            }
            DodajWizyte(wynik.wartosc.dane, kontekst.Wizyta());
            // The names are read at this point, after the hub check, so they are the chosen hub's
            // current ones.
            wynik.wartosc.dane.nazwy = kontekst.NazwyCzujnikow();
            QString blad;
            if (!ZapiszRaport(wynik.wartosc.dane, plik, blad)) {
                kontekst.Komunikat(
                    QCoreApplication::translate("TKontekstKreatora", "Nie udało się zapisać raportu: ") +
                    blad);
                return;
            }
            kontekst.Komunikat(
                QCoreApplication::translate("TKontekstKreatora", "Raport został zapisany w pliku ") + plik);
        },
        {.klepsydra = true, .bladWOknie = true, .konczySieZeStrona = false});
}

} // namespace

TEtykietaLink* DodajLinkRaportu(TKontekstKreatora& kontekst, QWidget* strona, const QString& nazwa) {
    TEtykietaLink* link =
        Wyglad::NowyLink(strona, nazwa, QCoreApplication::translate("TKontekstKreatora", "Zapisz raport"), 0,
                         Wyglad::WierszLinkow);
    // Centred across the page on the links' row.
    link->move((Wyglad::SzerokoscStrony - link->width()) / 2, Wyglad::WierszLinkow);
    // The context is captured by reference; the connection ends with the page, as the page is its
    // context object.
    QObject::connect(link, &TEtykietaLink::clicked, strona,
                     [&kontekst, link] { ZapiszRaportKreatora(kontekst, link); });
    return link;
}
