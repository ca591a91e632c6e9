#pragma once

// Ctrl+C, a closed terminal session or a service manager's stop, caught while an object of this class lives,
// so that a long command ends its own way (the hub's search ended, the samples so far summed up) instead of
// dying in the middle. The signals' earlier handling comes back when it goes, or at Oddaj().
class TPrzerwanie {
  public:
    TPrzerwanie();
    ~TPrzerwanie();
    TPrzerwanie(const TPrzerwanie&) = delete;
    TPrzerwanie& operator=(const TPrzerwanie&) = delete;

    // True once one of the signals came.
    static bool Bylo();
    // Gives the signals back early; a later signal ends the program as before.
    void Oddaj();

  private:
    using TObsluga = void (*)(int);
    TObsluga poprzednie_[3] = {};
    bool oddane_ = false;
};
