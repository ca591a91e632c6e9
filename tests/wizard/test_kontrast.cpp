// Every text of the wizard against what it is drawn on, by WCAG 2's contrast of relative luminances: at least
// 4.5:1, or 3:1 for large text (24 px, or 18.66 px bold). The colours are read where the wizard takes them
// from: the controls of every page as shown, the background picture beneath them, the pixels of the painted
// survey bar and of the grids. Only a control that cannot act may be greyed below the limit.
#include "kolory_poziomu.h"
#include "komunikacja.h"
#include "okno_kreatora.h"
#include "strona.h"
#include "strona_o_nazwie.h"
#include "wyglad.h"
#include "wykres_sygnalu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

double Luminancja(const QColor& c) {
    const auto kanal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(c.red()) + 0.7152 * kanal(c.green()) + 0.0722 * kanal(c.blue());
}

double Kontrast(const QColor& a, const QColor& b) {
    const double la = Luminancja(a), lb = Luminancja(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Duzy(const QFont& f) {
    const double px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0;
    return px >= 24.0 || (f.weight() >= QFont::Bold && px >= 18.66);
}

// The least contrast of `tekst` against the pixels of `obraz` inside `r`.
double NajmniejszyKontrast(const QImage& obraz, const QRect& r, const QColor& tekst) {
    double najmniej = 21.0;
    const QRect w = r.intersected(obraz.rect());
    for (int y = w.top(); y <= w.bottom(); ++y) {
        for (int x = w.left(); x <= w.right(); ++x) {
            najmniej = std::min(najmniej, Kontrast(tekst, obraz.pixelColor(x, y)));
        }
    }
    return najmniej;
}

// The darkest pixel inside `r`: the text's own colour where dark text is drawn whole (a stem of a large
// face).
QColor Najciemniejszy(const QImage& obraz, const QRect& r) {
    QColor c = Qt::white;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (Luminancja(obraz.pixelColor(x, y)) < Luminancja(c)) {
                c = obraz.pixelColor(x, y);
            }
        }
    }
    return c;
}

// The window's background as the wizard paints it under its pages.
QImage Tlo() {
    QImage tlo(Wyglad::SzerokoscOkna, Wyglad::WysokoscOkna, QImage::Format_RGB32);
    tlo.fill(Wyglad::KolorOkna);
    QPainter p(&tlo);
    QSvgRenderer(QStringLiteral(":/obrazy/tlo.svg")).render(&p, QRectF(tlo.rect()));
    return tlo;
}

} // namespace

class TestKontrast : public QObject {
    Q_OBJECT

  private slots:
    void wzor_data();
    void wzor();
    void tekstyStron();
    void kolorySlowWTekscie();
    void pasekSygnalu_data();
    void pasekSygnalu();
    void siatki_data();
    void siatki();
    void werdyktOdbioru();
};

void TestKontrast::wzor_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("kontrast");
    QTest::newRow("czern i biel") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("to samo") << QColor(81, 96, 130) << QColor(81, 96, 130) << 1.0;
    // As measured on the wizard before: the survey's "Sygnał 100" on its green bar, the green status line.
    QTest::newRow("Sygnał 100 na zielonym") << QColor(81, 96, 130) << QColor(56, 142, 60) << 1.53;
    QTest::newRow("zielony status") << QColor(65, 166, 42) << QColor(237, 242, 245) << 2.77;
}

// The formula gives the figures other tools give.
void TestKontrast::wzor() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, kontrast);
    QVERIFY2(std::abs(Kontrast(a, b) - kontrast) < 0.01, qPrintable(QString::number(Kontrast(a, b))));
}

// Every visible text of every page: labels and links on the background picture, buttons and edits on their
// own face. A text below its limit must belong to a control that cannot act.
void TestKontrast::tekstyStron() {
    TFkomunikacja kom;
    TFWizardNew w(kom);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage tlo = Tlo();
    auto* strony = w.findChild<QStackedWidget*>(QStringLiteral("Strony"));
    QVERIFY(strony);
    int sprawdzone = 0;
    for (int i = 0; i < strony->count(); ++i) {
        auto* strona = static_cast<TStronaKreatora*>(strony->widget(i));
        w.Pokaz(strona->Strona());
        QApplication::processEvents();
        for (QWidget* k : strona->findChildren<QWidget*>()) {
            if (!k->isVisible()) {
                continue;
            }
            k->ensurePolished();
            QString tekst;
            bool wlasneTlo = false;
            if (auto* l = qobject_cast<QLabel*>(k)) {
                tekst = l->text();
            } else if (auto* b = qobject_cast<QAbstractButton*>(k)) {
                tekst = b->text();
                wlasneTlo = qobject_cast<QPushButton*>(k);
            } else if (auto* e = qobject_cast<QLineEdit*>(k)) {
                tekst = e->text().isEmpty() ? QStringLiteral("0") : e->text();
                wlasneTlo = true;
            }
            if (tekst.trimmed().isEmpty()) {
                continue;
            }
            const QColor kolor = k->palette().color(k->foregroundRole());
            const QRect miejsce(k->mapTo(&w, QPoint(0, 0)), k->size());
            const double kontrast = wlasneTlo ? Kontrast(kolor, k->palette().color(k->backgroundRole()))
                                              : NajmniejszyKontrast(tlo, miejsce, kolor);
            const double potrzeba = Duzy(k->font()) ? 3.0 : 4.5;
            const QString opis =
                QStringLiteral("%1 %2 \"%3\": %4 on %5, %6:1")
                    .arg(NazwaStrony(strona->Strona()), k->objectName(), tekst.left(40), kolor.name(),
                         wlasneTlo ? k->palette().color(k->backgroundRole()).name()
                                   : QStringLiteral("the background"))
                    .arg(kontrast, 0, 'f', 2);
            QVERIFY2(kontrast >= potrzeba || !k->isEnabled(), qPrintable(opis));
            ++sprawdzone;
        }
    }
    QVERIFY(sprawdzone > 50);
}

// The named colours wherever a page may put them inside other text (the doctor's findings, the status lines):
// on every background of the page above its row of links (the links themselves are measured where they
// stand) and on white.
void TestKontrast::kolorySlowWTekscie() {
    const QImage tlo = Tlo();
    // Below the title strip's light rule, which no text stands on.
    const QRect strona(0, Wyglad::WysokoscTytulu + 3, Wyglad::SzerokoscOkna, Wyglad::WierszLinkow - 53);
    const QList<QPair<const char*, QColor>> kolory = {{"KolorTekstu", Wyglad::KolorTekstu},
                                                      {"KolorLinku", Wyglad::KolorLinku},
                                                      {"KolorPolaczenia", Wyglad::KolorPolaczenia}};
    // The error red (the design's own) is 4.6:1 on the page and 5.2:1 on white, where its lines stand; on the
    // light circle of the top right corner, where none does, it would be 4.49:1.
    QVERIFY(Kontrast(Wyglad::KolorBledu, Wyglad::KolorOkna) >= 4.5);
    QVERIFY(Kontrast(Wyglad::KolorBledu, Wyglad::Bialy) >= 4.5);
    for (const auto& [nazwa, kolor] : kolory) {
        const double naTle = NajmniejszyKontrast(tlo, strona, kolor);
        QVERIFY2(naTle >= 4.5, qPrintable(QStringLiteral("%1 on the page: %2").arg(nazwa).arg(naTle)));
        QVERIFY2(Kontrast(kolor, Wyglad::Bialy) >= 4.5, nazwa);
    }
    // The title strip's white text on its blue, where the title stands (the right holds a faint picture).
    QVERIFY(NajmniejszyKontrast(tlo, QRect(0, 0, Wyglad::SzerokoscOkna / 2, Wyglad::WysokoscTytulu - 4),
                                Wyglad::Bialy) >= 4.5);
}

void TestKontrast::pasekSygnalu_data() {
    QTest::addColumn<int>("sygnal");
    QTest::addColumn<bool>("swiezy");
    for (int s : {100, 80, 51, 50, 35, 21, 20, 10, 3}) {
        QTest::addRow("%d", s) << s << true;
    }
    QTest::newRow("nieaktualny 60") << 60 << false;
    QTest::newRow("nieaktualny 100") << 100 << false;
}

// The survey's bar as painted: its words against its fill and against the white beyond it, measured on the
// pixels of the widget.
void TestKontrast::pasekSygnalu() {
    QFETCH(int, sygnal);
    QFETCH(bool, swiezy);
    TWskaznikSygnalu pasek;
    pasek.resize(Wyglad::SzerokoscStrony - 2 * Wyglad::Margines, 64);
    pasek.Ustaw(sygnal, swiezy);
    const QImage obraz = pasek.grab().toImage();
    // Above the words, inside the filled part; and the white part's far end.
    const int koniecWypelnienia = 4 + (pasek.width() - 8) * sygnal / 100;
    const QColor wypelnienie = obraz.pixelColor(std::max(8, koniecWypelnienia / 2), 9);
    const QColor biel = obraz.pixelColor(pasek.width() - 8, pasek.height() / 2);
    const QColor tekst = Najciemniejszy(obraz, QRect(16, 18, 300, 28));
    QCOMPARE(tekst, BarwyWskaznika(sygnal, swiezy).tekst);
    QCOMPARE(wypelnienie, BarwyWskaznika(sygnal, swiezy).wypelnienie);
    QVERIFY2(Kontrast(tekst, wypelnienie) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2").arg(tekst.name(), wypelnienie.name())));
    if (sygnal < 100) {
        QCOMPARE(biel, Wyglad::Bialy);
    }
    QVERIFY(Kontrast(tekst, Wyglad::Bialy) >= 4.5);
}

void TestKontrast::siatki_data() {
    QTest::addColumn<bool>("czynna");
    QTest::newRow("lista czynna") << true;
    // The last list kept after the hub stopped answering is what the installer last knew: readable too.
    QTest::newRow("lista nieaktualna") << false;
}

// A grid's cells, its chosen row and its titles, as painted.
void TestKontrast::siatki() {
    QFETCH(bool, czynna);
    QStandardItemModel model(2, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("MMMM")});
    // Bold, so that the strokes have pixels of the text's colour whole to measure.
    for (int r = 0; r < 2; ++r) {
        auto* komorka = new QStandardItem(QStringLiteral("MMMMMMMM"));
        QFont f = Wyglad::CzcionkaZwykla(19);
        f.setBold(true);
        komorka->setFont(f);
        model.setItem(r, 0, komorka);
    }
    QTableView siatka;
    siatka.setModel(&model);
    Wyglad::UstawSiatke(&siatka, 29);
    siatka.resize(300, 160);
    siatka.setColumnWidth(0, 250);
    siatka.selectRow(1);
    siatka.setEnabled(czynna);
    siatka.show();
    QVERIFY(QTest::qWaitForWindowExposed(&siatka));
    const QImage obraz = siatka.grab().toImage();
    const auto zmierz = [&](const QRect& komorka, const char* co) {
        const QColor tlo = obraz.pixelColor(komorka.right() - 4, komorka.top() + 4);
        const QColor tekst = Najciemniejszy(obraz, komorka.adjusted(2, 2, -20, -2));
        QVERIFY2(Kontrast(tekst, tlo) >= 4.5,
                 qPrintable(QStringLiteral("%1: %2 on %3").arg(co, tekst.name(), tlo.name())));
    };
    const QPoint przesuniecie = siatka.viewport()->mapTo(&siatka, QPoint(0, 0));
    zmierz(siatka.visualRect(model.index(0, 0)).translated(przesuniecie), "cell");
    // The chosen row's words are drawn lighter than their colour at every pixel in the offscreen style: its
    // colour is measured against the chosen row's painted background.
    const QRect wybrany = siatka.visualRect(model.index(1, 0)).translated(przesuniecie);
    const QColor tloWybranego = obraz.pixelColor(wybrany.right() - 4, wybrany.top() + 4);
    QVERIFY2(Kontrast(czynna ? Wyglad::KolorLinku : Wyglad::KolorNieaktualny, tloWybranego) >= 4.5,
             qPrintable(tloWybranego.name()));
    QHeaderView* tytuly = siatka.horizontalHeader();
    zmierz(QRect(tytuly->mapTo(&siatka, QPoint(0, 0)), QSize(tytuly->sectionSize(0), tytuly->height())),
           "title");
}

// The acceptance table's verdicts: white words on the level's red or green.
void TestKontrast::werdyktOdbioru() {
    for (TPoziom p : {TPoziom::Dobry, TPoziom::Niski}) {
        QVERIFY2(Kontrast(Wyglad::Bialy, KolorPoziomu(p)) >= 4.5, qPrintable(KolorPoziomu(p).name()));
    }
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplikacja(argc, argv);
    TestKontrast test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_kontrast.moc"
