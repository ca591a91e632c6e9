// Every page with every text 40 % longer, as a translation may make it: no text is cut off and no two
// controls lie over each other.
#include "czas.h"
#include "czujniki_model.h"
#include "jezyk.h"
#include "komunikacja.h"
#include "kontekst_kreatora.h"
#include "okno_kreatora.h"
#include "pasek_poziomu.h"
#include "strona.h"
#include "strona_czujniki.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTranslator>

#include <cmath>

namespace {
// Wraps every text in "[" ... "]" with enough "~" that it comes out at least 40 % longer; the brackets show
// a cut at either end. Empty texts stay empty.
class TPseudotlumacz : public QTranslator {
  public:
    QString translate(const char* kontekst, const char* zrodlo, const char* rozroznienie = nullptr,
                      int n = -1) const override {
        Q_UNUSED(kontekst);
        Q_UNUSED(rozroznienie);
        Q_UNUSED(n);
        const QString tekst = QString::fromUtf8(zrodlo);
        if (tekst.trimmed().isEmpty()) {
            return {};
        }
        // The extra length comes from the two brackets plus the tildes, so for "Dalej >" (7
        // characters) ceil(2.8) = 3 minus 2 gives one tilde: "[Dalej >~]" has 10 characters. For
        // texts of 5 characters or fewer the result is zero, and the brackets alone carry the
        // growth.
        const int dodatek = std::max(0, int(std::ceil(tekst.size() * 0.4)) - 2);
        return QLatin1Char('[') + tekst + QString(dodatek, QLatin1Char('~')) + QLatin1Char(']');
    }
    // The translator loads no file yet answers for every text, so it reports itself as not empty.
    bool isEmpty() const override { return false; }
};

// Visibility is judged relative to the page, so it holds while the page is not the current one.
// Zero-sized widgets are left out because nothing of them can be seen.
bool JestWidoczna(const QWidget* w, const QWidget* strona) {
    return w->isVisibleTo(strona) && w->width() > 0 && w->height() > 0;
}

// What the operator reads or presses: the checks look at these, not at the frames and groups holding them.
bool JestKontrolka(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// Maps the widget's top-left corner into page coordinates, so rectangles of widgets with different
// parents can be compared directly.
QRect NaStronie(const QWidget* w, const QWidget* strona) {
    return QRect(w->mapTo(strona, QPoint(0, 0)), w->size());
}

// Builds the name, class and first 30 characters of label or button text used in failure messages.
QString Opis(const QWidget* w) {
    const auto* l = qobject_cast<const QLabel*>(w);
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    const QString tekst = l ? l->text() : b ? b->text() : QString();
    return QStringLiteral("%1 (%2) \"%3\"")
        .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), tekst.left(30));
}

// Why the widget cuts its text off, or empty when it shows it whole.
QString Uciecie(const QWidget* w, const QWidget* strona) {
    const QRect r = NaStronie(w, strona);
    // The whole rectangle must lie inside the page; a control that sticks out by even one pixel is
    // reported before any text check.
    if (!strona->rect().contains(r)) {
        return QStringLiteral("runs off the page at %1,%2 %3x%4")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    }
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        // Labels with no text or showing a pixmap have nothing that could be cut.
        if (l->text().isEmpty() || !l->pixmap().isNull()) {
            return {};
        }
        const QRect tresc = l->contentsRect();
        if (l->wordWrap()) {
            // heightForWidth gives the height the wrapped text needs at the label's current width.
            // For example, 40 needed against 20 available is reported.
            const int potrzeba = l->heightForWidth(l->width());
            return potrzeba > l->height()
                       ? QStringLiteral("needs %1 px of height, has %2").arg(potrzeba).arg(l->height())
                       : QString();
        }
        // TextShowMnemonic makes the "&" of a shortcut take no width. The size is compared with
        // contentsRect, which leaves out the frame and margins.
        const QSize potrzeba = l->fontMetrics().size(Qt::TextShowMnemonic, l->text());
        if (potrzeba.width() > tresc.width() || potrzeba.height() > tresc.height()) {
            return QStringLiteral("needs %1x%2, has %3x%4")
                .arg(potrzeba.width())
                .arg(potrzeba.height())
                .arg(tresc.width())
                .arg(tresc.height());
        }
        return {};
    }
    // Buttons are measured by sizeHint, which includes their padding. Buttons without text, line
    // edits and item views get only the off-page check above.
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty()) {
        const QSize potrzeba = b->sizeHint();
        if (potrzeba.width() > b->width() || potrzeba.height() > b->height()) {
            return QStringLiteral("needs %1x%2, has %3x%4")
                .arg(potrzeba.width())
                .arg(potrzeba.height())
                .arg(b->width())
                .arg(b->height());
        }
    }
    return {};
}
} // namespace

class TestPseudotlumaczenie : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        // The translator must be installed before any window is built, so every tr() call on the
        // pages goes through it.
        QVERIFY(QCoreApplication::installTranslator(&tlumacz));
        // Checks that the pseudo-translation really reaches QCoreApplication::translate.
        QCOMPARE(QCoreApplication::translate("TStronaSieci", "Dalej >"), QStringLiteral("[Dalej >~]"));
    }
    void cleanupTestCase() { QCoreApplication::removeTranslator(&tlumacz); }

    void stronyBezUcietychTekstow();
    void paskiPoziomuPoTlumaczeniu();
    void stronyPoAngielsku();

  private:
    TPseudotlumacz tlumacz;
};

void TestPseudotlumaczenie::stronyBezUcietychTekstow() {
    TFkomunikacja kom;
    TFWizardNew okno(kom);
    // The hub fields and PokazFunkcjeHuba are set before show(), so the pages are laid out with
    // them in place.
    okno.Hub().nr_seryjny = 12345;
    okno.Hub().typ = QStringLiteral("KLD-02-HD");
    okno.Hub().soft = QStringLiteral("258");
    okno.Kontekst().PokazFunkcjeHuba();
    okno.show();
    // Waits until the window is exposed so the layouts have given the widgets real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    const auto* strony = okno.findChild<QStackedWidget*>(QStringLiteral("Strony"));
    QVERIFY(strony);
    QStringList bledy;
    int sprawdzone = 0;
    for (int i = 0; i < strony->count(); ++i) {
        // Assumes every widget in the stack is a TStronaKreatora.
        auto* strona = static_cast<TStronaKreatora*>(strony->widget(i));
        okno.Pokaz(strona->Strona());
        // Lets the layout of the newly shown page settle before sizes and positions are read.
        QApplication::processEvents();
        QList<QWidget*> kontrolki;
        for (QWidget* w : strona->findChildren<QWidget*>()) {
            if (JestKontrolka(w) && JestWidoczna(w, strona)) {
                kontrolki << w;
            }
        }
        for (QWidget* w : kontrolki) {
            ++sprawdzone;
            const QString uciecie = Uciecie(w, strona);
            if (!uciecie.isEmpty()) {
                bledy << strona->objectName() + QStringLiteral(": ") + Opis(w) + QStringLiteral(" ") +
                             uciecie;
            }
        }
        // Each unordered pair is checked once. QRect::intersects is false for rectangles that only
        // touch at an edge, so controls placed side by side pass.
        for (int a = 0; a < kontrolki.size(); ++a) {
            for (int b = a + 1; b < kontrolki.size(); ++b) {
                QWidget* x = kontrolki[a];
                QWidget* y = kontrolki[b];
                // A control inside another one, such as a widget inside an item view, lies within
                // it by design.
                if (x->isAncestorOf(y) || y->isAncestorOf(x)) {
                    continue;
                }
                if (NaStronie(x, strona).intersects(NaStronie(y, strona))) {
                    bledy << strona->objectName() + QStringLiteral(": ") + Opis(x) +
                                 QStringLiteral(" overlaps ") + Opis(y);
                }
            }
        }
        // For a look at the pages: PSEUDO_PNG=<folder>.
        if (qEnvironmentVariableIsSet("PSEUDO_PNG")) {
            okno.grab().save(
                QStringLiteral("%1/%2.png").arg(qEnvironmentVariable("PSEUDO_PNG"), strona->objectName()));
        }
    }
    // Stops the test from passing when no page had any visible control to check.
    QVERIFY(sprawdzone > 0);
    // All faults are printed before the single verify, so one run lists every cut text and
    // overlap.
    for (const QString& b : bledy) {
        qWarning().noquote() << b;
    }
    QVERIFY2(bledy.isEmpty(),
             qPrintable(QStringLiteral("%1 texts cut off or controls overlapping").arg(bledy.size())));
}

// The signal and battery columns keep their level bars whatever their titles are in.
void TestPseudotlumaczenie::paskiPoziomuPoTlumaczeniu() {
    TMemCzujniki model;
    QTableView siatka;
    siatka.setModel(&model);
    // Confirms the column titles really went through the pseudo-translator, so the bars are
    // checked with lengthened titles.
    QVERIFY(
        model.headerData(TMemCzujniki::KolSygnal, Qt::Horizontal).toString().startsWith(QLatin1Char('[')));
    PodlaczPaskiPoziomu(&siatka);
    for (int k = 0; k < TMemCzujniki::LiczbaKolumn; ++k) {
        const bool pasek = k == TMemCzujniki::KolSygnal || k == TMemCzujniki::KolBateria;
        // Every column is checked. The signal and battery columns must have a TPasekPoziomu
        // delegate, and every other column must not.
        QCOMPARE(qobject_cast<TPasekPoziomu*>(siatka.itemDelegateForColumn(k)) != nullptr, pasek);
    }
}

// With the English translation no page shows a Polish text: a text left out of tr() shows here.
void TestPseudotlumaczenie::stronyPoAngielsku() {
    // The pseudo-translator is removed so its bracketed texts cannot take the place of the English
    // ones.
    QCoreApplication::removeTranslator(&tlumacz);
    QVERIFY(ZaladujTlumaczenia(*QCoreApplication::instance(), QStringLiteral("en")));
    // The guard runs on every exit, including a failing QVERIFY. It deletes the translators that
    // are children of the application, which leaves the member translator alone, and puts the
    // pseudo-translator back for the remaining tests.
    const auto przywroc = qScopeGuard([this] {
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
        QCoreApplication::installTranslator(&tlumacz);
    });
    TFkomunikacja kom;
    TFWizardNew okno(kom);
    okno.Hub().nr_seryjny = 12345;
    okno.Kontekst().PokazFunkcjeHuba();
    okno.show();
    const auto* strony = okno.findChild<QStackedWidget*>(QStringLiteral("Strony"));
    QVERIFY(strony);
    // Matches Polish letters with diacritics or common Polish word stems in any case; "sprawd"
    // catches every form of that word. The pattern is compiled once.
    static const QRegularExpression polskie(
        QStringLiteral("[ąćęłńóśźż]|rejestrator|czujnik|zapisz|dalej|wstecz|pakiet|sprawd"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList polskieTeksty;
    for (int i = 0; i < strony->count(); ++i) {
        auto* strona = static_cast<TStronaKreatora*>(strony->widget(i));
        okno.Pokaz(strona->Strona());
        QApplication::processEvents();
        for (QWidget* w : strona->findChildren<QWidget*>()) {
            const auto* l = qobject_cast<const QLabel*>(w);
            const auto* b = qobject_cast<const QAbstractButton*>(w);
            const QString tekst = l ? l->text() : b ? b->text() : QString();
            // Only labels and buttons carry text here. Other widgets get an empty text, which
            // never matches.
            if (!JestWidoczna(w, strona) || !tekst.contains(polskie)) {
                continue;
            }
            polskieTeksty << strona->objectName() + QLatin1Char('/') + w->objectName() +
                                 QStringLiteral(": ") + tekst;
        }
    }
    for (const QString& t : polskieTeksty) {
        qWarning().noquote() << t;
    }
    QVERIFY2(polskieTeksty.isEmpty(), "Polish texts on English pages");
}

// Creates the QApplication the widget tests need and runs the slots in order, with initTestCase
// first and cleanupTestCase last.
QTEST_MAIN(TestPseudotlumaczenie)
#include "test_pseudotlumaczenie.moc"
