#pragma once

#include <QApplication>

// The application object. Its notify is the last net for an exception that escaped a handler: the error
// text is shown in a message box and the run ends, so no exception ever unwinds through Qt's event loop.
class TAplikacja : public QApplication {
    Q_OBJECT

  public:
    TAplikacja(int& argc, char** argv);
    bool notify(QObject* odbiorca, QEvent* zdarzenie) override;

  private:
    void PokazBlad(const QString& tekst);

    bool FpokazujeBlad = false;
};
