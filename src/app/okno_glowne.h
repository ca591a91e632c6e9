#pragma once

#include "komunikacja.h"

#include <QWidget>

class QTimer;

// The invisible main window: it only carries the start-up, which runs the wizard once and then ends the run.
class TFMain : public QWidget {
    Q_OBJECT

  public:
    explicit TFMain(TFkomunikacja& kom, QWidget* rodzic = nullptr);

    void FormCreate();
    void Timer2Timer();

    QTimer* Timer2;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    TFkomunikacja& Fkom;
};
