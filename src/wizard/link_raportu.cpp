#include "link_raportu.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "raport_plik.h"
#include "wyglad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace {

struct TZebranyRaport {
    int32_t kod = KOD_OK;
    QString co;
    TDaneRaportu dane;
};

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
    d.selectFile(QStringLiteral("raport-%1-%2.pdf")
                     .arg(kontekst.Hub().NumerSeryjny())
                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
    return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
}

void ZapiszRaportKreatora(TKontekstKreatora& kontekst, TEtykietaLink* link) {
    const QString plik = PlikRaportu(kontekst);
    if (plik.isEmpty()) {
        return;
    }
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
            if (!wynik.udane()) {
                return;
            }
            if (wynik.wartosc.kod != KOD_OK) {
                kontekst.Komunikat(
                    QCoreApplication::translate("TKontekstKreatora", "UWAGA! Brak komunkacji z centralką"));
                return;
            }
            wynik.wartosc.dane.sparowane = kontekst.SparowaneWSesji();
            QString blad;
            if (!ZapiszRaport(wynik.wartosc.dane, plik, blad)) {
                kontekst.Komunikat(
                    QCoreApplication::translate("TKontekstKreatora", "Nie udało się zapisać raportu: ") +
                    blad);
                return;
            }
            kontekst.Komunikat(
                QCoreApplication::translate("TKontekstKreatora", "Raport został zapisany w pliku ") + plik);
        });
}

} // namespace

TEtykietaLink* DodajLinkRaportu(TKontekstKreatora& kontekst, QWidget* strona, const QString& nazwa) {
    TEtykietaLink* link =
        Wyglad::NowyLink(strona, nazwa, QCoreApplication::translate("TKontekstKreatora", "Zapisz raport"), 0,
                         Wyglad::WierszLinkow);
    link->move((Wyglad::SzerokoscStrony - link->width()) / 2, Wyglad::WierszLinkow);
    QObject::connect(link, &TEtykietaLink::clicked, strona,
                     [&kontekst, link] { ZapiszRaportKreatora(kontekst, link); });
    return link;
}
