#pragma once

#include "profil_czasu.h"

#include <functional>

// The wizard's delays as the tests run them. The write guard and the restart's looks are short, so that no
// test sleeps a real second on them, yet long enough that a press a test makes at once after a page change
// still lands inside the guard on a loaded machine. The pacing of the pages' reads stays as the program has
// it, since tests count the hub's requests by it; a test that waits one out shortens it for itself.
inline TProfilCzasu ProfilTestow() {
    TProfilCzasu p;
    p.czasNaZastanowienieMs = 300;
    p.odstepPowrotuMs = 200;
    p.limitPowrotuMs = 5000;
    return p;
}

// For one scope the profile in force changed by `zmiana`; the one before comes back at the scope's end.
class TProfilNaChwile {
  public:
    explicit TProfilNaChwile(const std::function<void(TProfilCzasu&)>& zmiana) : dawny_(ProfilCzasu()) {
        TProfilCzasu p = dawny_;
        zmiana(p);
        UstawProfilCzasu(p);
    }
    ~TProfilNaChwile() { UstawProfilCzasu(dawny_); }
    TProfilNaChwile(const TProfilNaChwile&) = delete;
    TProfilNaChwile& operator=(const TProfilNaChwile&) = delete;

  private:
    TProfilCzasu dawny_;
};
