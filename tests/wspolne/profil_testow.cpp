#include "profil_testow.h"

#include <QtGlobal>

namespace {

// Compiled into every test that builds the wizard, so each of them runs on the short profile from the start.
// VELTRA_PROFIL_PROGRAMU=1 keeps the program's own delays instead: the same tests at the operator's pace, and
// the suite's time as it was before the profile existed.
[[maybe_unused]] const bool ustawiony = [] {
    if (!qEnvironmentVariableIsSet("VELTRA_PROFIL_PROGRAMU")) {
        UstawProfilCzasu(ProfilTestow());
    }
    return true;
}();

} // namespace
