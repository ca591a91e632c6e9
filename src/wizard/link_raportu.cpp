#include "link_raportu.h"

#include "etykieta_link.h"
#include "klepsydra.h"
#include "komunikat.h"
#include "okno_kreatora.h"
#include "raport_plik.h"
#include "watek_lacza.h"
#include "wyglad.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

class TKlepsydraRaportu : public QObject {
  public:
    explicit TKlepsydraRaportu(QObject* rodzic) : QObject(rodzic) { klepsydra_.Wlacz(); }

  private:
    TKlepsydra klepsydra_;
};

struct TZebranyRaport {
    int32_t kod = KOD_OK;
    QString co;
    TDaneRaportu dane;
};

// Asks where the report goes; empty when the operator cancels.
QString PlikRaportu(TFWizardNew* w) {
    QFileDialog d(w, QStringLiteral("Zapisz raport"));
    d.setObjectName(QStringLiteral("DialogRaportu"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setNameFilters({QStringLiteral("Raport PDF (*.pdf)"), QStringLiteral("Plik CSV (*.csv)")});
    d.setDefaultSuffix(QStringLiteral("pdf"));
    d.setDirectory(QDir::homePath());
    d.selectFile(QStringLiteral("raport-%1-%2.pdf")
                     .arg(w->hub.NumerSeryjny())
                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
    return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
}

void ZapiszRaportKreatora(TFWizardNew* w, TEtykietaLink* link,
                          const std::function<QList<int32_t>()>& sparowane) {
    const QString plik = PlikRaportu(w);
    if (plik.isEmpty()) {
        return;
    }
    link->setEnabled(false);
    // A child of the link and the job's context: it goes, and the cursor comes back, on the GUI thread
    // when the result is shown or when the page goes with a closed window first.
    auto* klepsydra = new TKlepsydraRaportu(link);
    TFkomunikacja* kom = &w->Fkom;
    const uint8_t adres = w->hub.Adres();
    const TParamTrans trans = w->hub.t;
    w->Flacze->Zlec(
        [kom, adres, trans] {
            TZebranyRaport z;
            z.kod = ZbierzDaneRaportu(*kom, adres, trans, z.dane, z.co);
            return z;
        },
        klepsydra,
        [w, link, plik, sparowane, klepsydra](TWynikZlecenia<TZebranyRaport> wynik) {
            delete klepsydra;
            link->setEnabled(true);
            if (!wynik.udane()) {
                QMessageBox::critical(w, QApplication::applicationName(), wynik.blad);
                return;
            }
            if (wynik.wartosc.kod != KOD_OK) {
                PokazKomunikat(QStringLiteral("UWAGA! Brak komunkacji z centralką"));
                return;
            }
            wynik.wartosc.dane.sparowane = sparowane();
            QString blad;
            if (!ZapiszRaport(wynik.wartosc.dane, plik, blad)) {
                PokazKomunikat(QStringLiteral("Nie udało się zapisać raportu: ") + blad);
                return;
            }
            PokazKomunikat(QStringLiteral("Raport został zapisany w pliku ") + plik);
        });
}

} // namespace

TEtykietaLink* DodajLinkRaportu(TFWizardNew* w, QWidget* strona, const QString& nazwa,
                                std::function<QList<int32_t>()> sparowane) {
    TEtykietaLink* link =
        Wyglad::NowyLink(strona, nazwa, QStringLiteral("Zapisz raport"), 0, Wyglad::WierszLinkow);
    link->move((Wyglad::SzerokoscStrony - link->width()) / 2, Wyglad::WierszLinkow);
    QObject::connect(link, &TEtykietaLink::clicked, w,
                     [w, link, sparowane] { ZapiszRaportKreatora(w, link, sparowane); });
    return link;
}
