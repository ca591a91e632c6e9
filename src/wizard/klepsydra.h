#pragma once

#include <QApplication>

// The wait cursor over the whole application while a hub job of a page runs. It is put back when turned
// off or when its owner goes, so no path (an error, a closed window) leaves the hourglass behind; turning
// it on twice still needs one turning off.
class TKlepsydra {
  public:
    TKlepsydra() = default;
    TKlepsydra(const TKlepsydra&) = delete;
    TKlepsydra& operator=(const TKlepsydra&) = delete;
    ~TKlepsydra() { Wylacz(); }

    void Wlacz() {
        if (!wlaczona_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            wlaczona_ = true;
        }
    }
    void Wylacz() {
        if (wlaczona_) {
            QApplication::restoreOverrideCursor();
            wlaczona_ = false;
        }
    }
    bool Wlaczona() const { return wlaczona_; }

  private:
    bool wlaczona_ = false;
};
