#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

class TIntEdit;

// Four octet edits that take an address as people type and paste it: "." or Space moves on to the next box,
// Backspace at the start of a box goes on in the box before, and "a.b.c.d" pasted into any box fills the row.
// The address row also takes "a.b.c.d/nn", which fills the mask row (`maska`) from the prefix.
class TWierszAdresu : public QObject {
    Q_OBJECT

  public:
    TWierszAdresu(const std::array<TIntEdit*, 4>& pola, TWierszAdresu* maska = nullptr,
                  QObject* rodzic = nullptr);

    // The four parts of "a.b.c.d" (each 1 to 3 digits, so above 255 too: the box shows it wrong) and the
    // prefix after "/" (0..32), or nothing when the text is not written that way.
    struct TAdres {
        std::array<QString, 4> oktety;
        std::optional<int> prefiks;
    };
    static std::optional<TAdres> Rozbierz(const QString& tekst);
    // The four octets of the mask with `prefiks` leading ones.
    static std::array<int, 4> MaskaZPrefiksu(int prefiks);

    // Fills the row from `tekst` as typed; false (and nothing changed) when the text is no address for it.
    bool Wypelnij(const QString& tekst);

  private:
    std::array<TIntEdit*, 4> pola_;
    TWierszAdresu* maska_;
};
