#pragma once

#include <QObject>
#include <QPointer>

class QStackedWidget;
class QWidget;

// Lets a link, tile or button of one window act only on a deliberate click: its press and release both
// fall while the same page is shown, and the second half of a double-click does nothing. A double-click
// whose first half changed the page would otherwise land its second half on the new page's control in the
// same place, the new page's "Dalej >" among them. Watches the whole application for that window's controls.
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
    bool pominZwolnienie_ = false;
    bool wysyla_ = false;
};
