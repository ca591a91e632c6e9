#include "profil_czasu.h"

namespace {

// Built on first use, so a test may set it from a static initialiser of its own.
TProfilCzasu& Profil() {
    static TProfilCzasu profil;
    return profil;
}

} // namespace

const TProfilCzasu& ProfilCzasu() {
    return Profil();
}

void UstawProfilCzasu(const TProfilCzasu& profil) {
    Profil() = profil;
}
