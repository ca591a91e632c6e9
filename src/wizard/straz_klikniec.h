#pragma once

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
class TStrazKlikniec : public QObject {
    Q_OBJECT

  public:
    TStrazKlikniec(QWidget* okno, QStackedWidget* strony);
    ~TStrazKlikniec() override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool Pilnowany(QObject* o) const;

    QWidget* okno_;
    int pokolenie_ = 0;
    int pokolenieWcisniecia_ = -1;
    // A burst: presses and releases each within the double-click time and distance of the one before.
    int pokolenieSerii_ = -1;
    std::optional<qint64> czasOstatniego_;
    QPoint miejsceOstatniego_;
    bool pominZwolnienie_ = false;
    bool wysyla_ = false;
};
