#include "czas.h"
#include "obrazsvg.h"
#include "uWizardNew.h"
#include "wyglad.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

using namespace Wyglad;

void TFWizardNew::ZbudujEkranCzujniki(QWidget* s) {
    LabelRejCzujniki = NowyNaglowek(s, QStringLiteral("LabelRejCzujniki"));
    memczujniki = new QStandardItemModel(0, 8, this);
    memczujniki->setObjectName(QStringLiteral("memczujniki"));
    memczujniki->setHorizontalHeaderLabels({QStringLiteral("Nr czujnika"), QStringLiteral("Czas odczytu"),
                                            QStringLiteral("Pomiar 1"), QStringLiteral("Pomiar 2"),
                                            QStringLiteral("Pomiar 3"), QStringLiteral("Pomiar 4"),
                                            QStringLiteral("Sygnał"), QStringLiteral("Bateria")});
    JvDBGrid2 = new QTableView(s);
    JvDBGrid2->setObjectName(QStringLiteral("JvDBGrid2"));
    JvDBGrid2->setModel(memczujniki);
    UstawSiatke(JvDBGrid2, 29);
    const int szerokosci[] = {100, 191, 92, 97, 96, 98, 61, 69};
    int razem = 2;
    for (int k = 0; k < 8; ++k) {
        JvDBGrid2->setColumnWidth(k, szerokosci[k]);
        razem += szerokosci[k];
    }
    JvDBGrid2->setGeometry((SzerokoscStrony - razem) / 2, 56, razem, 320);

    Labeltrwaodczyt = NowyTekst(s, QStringLiteral("Labeltrwaodczyt"),
                                QStringLiteral("Proszę czekać . Trwa komunikacja z rejestratorem...."), Margines, 388);
    Labeltrwaodczyt->hide();
    SpeedButton1 = NowyPrzycisk(s, QStringLiteral("SpeedButton1"), QStringLiteral("Usuń wybrany czujnik"), JvDBGrid2->x(), 432);
    SpeedButton2 = NowyPrzycisk(s, QStringLiteral("SpeedButton2"), QStringLiteral("Dodaj czujniki"),
                                SpeedButton1->x() + SpeedButton1->width() + 16, 432);
    SpeedButton3 = NowyPrzycisk(s, QStringLiteral("SpeedButton3"), QStringLiteral("Odśwież"), 0, 432);
    SpeedButton3->move(JvDBGrid2->x() + JvDBGrid2->width() - SpeedButton3->width(), 432);

    NoweLinkiDolu(s, LabelwsteczCzujniki, QStringLiteral("LabelwsteczCzujniki"), QStringLiteral("< Wstecz"), Label35,
                  QStringLiteral("Label35"), QStringLiteral("Dalej >"));
    connect(LabelwsteczCzujniki, &TEtykietaLink::clicked, this, &TFWizardNew::LabelwsteczCzujnikiClick);
    connect(Label35, &TEtykietaLink::clicked, this, &TFWizardNew::Label35Click);
}

void TFWizardNew::ZbudujWlaczCzujniki(QWidget* s) {
    LabelRejWlacz = NowyNaglowek(s, QStringLiteral("LabelRejWlacz"));
    NowyTekst(s, QStringLiteral("Label28"), QStringLiteral("Włącz czujniki systemu VELTRA "), Margines, 60);
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/czujniki.svg"), s);
    obraz->setObjectName(QStringLiteral("ImageWlacz"));
    obraz->setGeometry(Margines, 120, 170, 150);
    const int x = Margines + 200;
    NowyTekst(s, QStringLiteral("Label29"),
              QStringLiteral("Energicznym ruchem wyciągnij foliowy pasek zabezpieczający aby zasilić czujnik. Na "
                             "czujniku pojawi się napis OFF. Operację powtórz dla każdego czujnika z osobna."),
              x, 120, SzerokoscStrony - x - Margines);
    NowyTekst(s, QStringLiteral("Label32"), QStringLiteral("Dodaj czujniki WST(H)"), Margines, 330);
    CheckBoxCzujnikiWS = new QCheckBox(QStringLiteral("Dodaj czujniki WS"), s);
    CheckBoxCzujnikiWS->setObjectName(QStringLiteral("CheckBoxCzujnikiWS"));
    CheckBoxCzujnikiWS->setFont(CzcionkaZwykla(19));
    QPalette p = CheckBoxCzujnikiWS->palette();
    p.setColor(QPalette::WindowText, KolorLinku);
    CheckBoxCzujnikiWS->setPalette(p);
    CheckBoxCzujnikiWS->adjustSize();
    CheckBoxCzujnikiWS->move(Margines, 378);

    NoweLinkiDolu(s, Label30, QStringLiteral("Label30"), QStringLiteral("< Wstecz"), Label31, QStringLiteral("Label31"),
                  QStringLiteral("Dalej >"));
    connect(Label30, &TEtykietaLink::clicked, this, &TFWizardNew::Label30Click);
}

void TFWizardNew::ZbudujDodajCzujniki(QWidget* s) {
    LabelRejDodaj = NowyNaglowek(s, QStringLiteral("LabelRejDodaj"));
    NowyTekst(s, QStringLiteral("Label33"), QStringLiteral("Dodaj czujniki do rejestratora VELTRA"), Margines, 48);
    auto* instrukcja = NowyTekst(
        s, QStringLiteral("Label34"),
        QStringLiteral("Aby dodać czujnik naciśnij przycisk dodawania kilka razy, do momentu, aż na wyświetlaczu "
                       "czujnika pojawi się antena i poziom sygnału. Operacje powtórz dla każdego czujnika. Dodane "
                       "czujniki pojawią się na liście wyszukanych czujników. "),
        Margines, 88, SzerokoscStrony - 2 * Margines, 19);
    auto* lista = NowyTekst(s, QStringLiteral("Label37"), QStringLiteral("Lista wyszukanych czujników"), Margines,
                            instrukcja->y() + instrukcja->height() + 14);
    memoCzujniki = new QPlainTextEdit(s);
    memoCzujniki->setObjectName(QStringLiteral("memoCzujniki"));
    memoCzujniki->setReadOnly(true);
    memoCzujniki->setFrameShape(QFrame::NoFrame);
    memoCzujniki->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoCzujniki->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoCzujniki->setFont(CzcionkaZwykla(15));
    memoCzujniki->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: rgb(35,118,174); }"));
    const int gora = lista->y() + lista->height() + 8;
    memoCzujniki->setGeometry(Margines, gora, SzerokoscStrony - 2 * Margines, WierszLinkow - 12 - gora);
    Memo1 = new QPlainTextEdit(s);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();
    TimerSzukanie = new QTimer(this);
    TimerSzukanie->setObjectName(QStringLiteral("TimerSzukanie"));
    TimerSzukanie->setInterval(2000);

    NoweLinkiDolu(s, Label36, QStringLiteral("Label36"), QStringLiteral("< Wstecz"), LabelDalejSzukaj,
                  QStringLiteral("LabelDalejSzukaj"), QStringLiteral("Dalej >"));
    LabelDalejSzukaj->UstawKolor(KolorNieaktywny);
}

void TFWizardNew::LabelwsteczCzujnikiClick() {
    PokazStrone(QStringLiteral("WYBORFUNKCJI"));
    TimerCzasRej->stop();
}

TPrzebiegListy TFWizardNew::OdczytajListeCzujnikow(uint8_t adres, const TParamTrans& trans) {
    TPrzebiegListy przebieg;
    QByteArray pamiec;
    przebieg.udany = Fkom.OdczytajPamiecRadioSentaroPonow(pamiec, adres, trans) == KOD_OK;
    return przebieg;
}

// Values below -300 are the link's "no value" marks and show as empty cells.
static QString TekstPomiaru(double v) { return v >= -300.0 ? QString::number(v, 'g', 15) : QString(); }

void TFWizardNew::WypelnijListeCzujnikow(const TPrzebiegListy& przebieg) {
    memczujniki->removeRows(0, memczujniki->rowCount());
    for (const TWierszCzujnika& w : przebieg.wiersze) {
        QList<QStandardItem*> wiersz;
        wiersz << new QStandardItem(QString::number(w.nr_seryjny))
               << new QStandardItem(QLocale().toString(DataCzasDoQt(w.czas_odczytu), QLocale::ShortFormat));
        for (double v : {w.pomiar1, w.pomiar2, w.pomiar3, w.pomiar4}) {
            auto* pole = new QStandardItem(TekstPomiaru(v));
            pole->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wiersz << pole;
        }
        wiersz << new QStandardItem(QString::number(w.sygnal)) << new QStandardItem(QString::number(w.bateria));
        memczujniki->appendRow(wiersz);
    }
    if (memczujniki->rowCount() > 0) {
        JvDBGrid2->setCurrentIndex(memczujniki->index(memczujniki->rowCount() - 1, 0));
    }
}
