#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>

class QStackedWidget;
class QWidget;

// Lets a link, tile or button of one window act only on a deliberate click: its press and release both
// fall while the same page is shown, and the second half of a double-click does nothing. A double-click
// whose first half changed the page would otherwise land its second half on the new page's control in the
// same place, the new page's "Dalej >" among them; so would a third click of the same quick burst. Watches
// the whole application for that window's controls.
// A control that writes to the hub asks more: a press (mouse, Space, Enter) within the timing profile's
// czasNaZastanowienieMs of the last page change is dropped, since an operator who clicks that soon aimed at
// the page before (a slow hub opens the next page under a second click). Nothing on the page says so; the
// next press acts.
class TStrazKlikniec : public QObject {
    Q_OBJECT

  public:
    TStrazKlikniec(QWidget* okno, QStackedWidget* strony);
    ~TStrazKlikniec() override;

    // Marks `kontrolka` as one that writes to the hub; the pages mark theirs once, when they are built.
    static void OznaczZapis(QWidget* kontrolka);
    static bool JestZapisem(const QObject* kontrolka);
    // Milliseconds until a write control of this window acts on a press; 0 when it does now.
    Q_INVOKABLE qint64 DoGotowosciZapisu() const;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool Pilnowany(QObject* o) const;
    // True when the event is a press aimed at a write control that came too soon after a page change.
    bool ZaWczesnieDlaZapisu(QObject* o, QEvent* e);
    void ZmianaStrony();

    QWidget* okno_;
    QElapsedTimer odZmianyStrony_;
    // A press dropped as too early takes its release (and a button's key release) with it.
    bool pominZwolnienieZapisu_ = false;
    int pokolenie_ = 0;
    int pokolenieWcisniecia_ = -1;
    // A burst: presses and releases each within the double-click time and distance of the one before.
    int pokolenieSerii_ = -1;
    std::optional<qint64> czasOstatniego_;
    QPoint miejsceOstatniego_;
    bool pominZwolnienie_ = false;
    bool wysyla_ = false;
};
