#pragma once

#include "odbior.h"
#include "powrot_rejestratora.h"

// The wizard's delays at the operator's pace: how long a write control holds back after its page showed and
// how often the pages repeat their reads, with the restart's wait. They live together so that a test, which
// cannot spend real seconds on each of them, shortens them in one place; the program runs with the values
// below and never changes them. The link's own time-outs and a page's patience with a silent hub are not
// here: they belong to the line and the hub, not to the operator.
struct TProfilCzasu {
    // A press on a write control within this long of a page change is dropped (TStrazKlikniec).
    int czasNaZastanowienieMs = 1000;
    // After a restart the network page looks for the hub this often, for at most this long.
    int odstepPowrotuMs = ODSTEP_POWROTU_MS;
    int limitPowrotuMs = LIMIT_POWROTU_MS;
    // The acceptance page starts a list pass at most this often.
    int odstepPrzebiegowOdbioruMs = ODSTEP_PRZEBIEGOW_ODBIORU_MS;
    // The signal page reads its sensor this often.
    int odstepPomiaruMs = 1500;
    // The pairing page asks the hub for new sensors this often.
    int odstepSzukaniaCzujnikowMs = 2000;
    // The connection page offers its help after this long without a hub.
    int czasDoPomocyMs = 10000;
};

// The profile in force for the whole process.
const TProfilCzasu& ProfilCzasu();
// Replaces it; tests shorten the delays with it before they build a window.
void UstawProfilCzasu(const TProfilCzasu& profil);
