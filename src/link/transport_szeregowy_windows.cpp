#include "komunikacja.h"
#include "port_com.h"
#include "porty.h"
#include "protokol.h"
#include "ramka.h"
#include "rs485.h"
#include "system.h"
#include "transport.h"

#include <exception>

// The serial path on Windows, through the system's communications API: the port object the link was
// designed around, with the driver raising RTS while it transmits.

namespace {

TPowodPortu Powod(TPortCOM::TBlad blad) {
    switch (blad) {
    case TPortCOM::TBlad::Brak:
        return TPowodPortu::Brak;
    case TPortCOM::TBlad::NieMa:
        return TPowodPortu::Zniknal;
    case TPortCOM::TBlad::Zajety:
        return TPowodPortu::Zajety;
    case TPortCOM::TBlad::Inny:
        break;
    }
    return TPowodPortu::Inny;
}

// The open port as the direction-by-hand sequence sees it.
class TLiniaCOM final : public TLiniaRS485 {
  public:
    TLiniaCOM(TPortCOM& port, int limitMs) : port_(port), limitMs_(limitMs) {}
    bool UstawRTS(bool wysoki) override { return port_.UstawRTS(wysoki); }
    qint64 Zapisz(const QByteArray& dane) override { return port_.Zapisz(dane, limitMs_); }
    bool CzekajNaNadanie() override { return port_.CzekajNaNadanie(); }

  private:
    TPortCOM& port_;
    int limitMs_;
};

// A port opened for one exchange and closed after it, so that another program (or another copy of this
// one) can have it between commands. Any hub on the cable may answer a request.
class TTransportSzeregowy final : public TTransport {
  public:
    TTransportSzeregowy(TFkomunikacja& k, const TParamTrans& trans)
        : k_(k), trans_(trans), sciezka_(SciezkaPortu(trans.port)) {}
    ~TTransportSzeregowy() override { Zamknij(); }

    int32_t Otworz(int dlugoscOdpowiedzi, TPowodPortu* powod) override {
        // Below the shortest reply nothing tells a frame from noise: refused before the port is touched.
        if (dlugoscOdpowiedzi < 4) {
            return KOD_ZLA_DLUGOSC_OCZEKIWANA;
        }
        TPortCOM::TUstawienia u;
        u.baud = BaudZIndeksu(trans_.predkosc);
        u.bityStopu = 2;
        u.buforWe = k_.szablon.BuforWe;
        u.rtsPrzelaczany = k_.szablon.RtsPrzelaczany;
        const TPortCOM::TBlad blad = sciezka_.isEmpty() ? TPortCOM::TBlad::NieMa : port_.Otworz(sciezka_, u);
        if (blad != TPortCOM::TBlad::Brak) {
            if (powod) {
                *powod = Powod(blad);
            }
            TFkomunikacja::Czekaj(k_.PauzaBleduMs);
            return KOD_BLAD_OTWARCIA;
        }
        if (k_.szablon.RtsPrzelaczany && !port_.RtsPrzezSterownik()) {
            port_.UstawRTS(false); // not every line has RTS (a pseudo-terminal under Wine): not an error
        }
        return KOD_OK;
    }

    int32_t Wymien(const QByteArray& ramka, int dlugoscOdpowiedzi, QByteArray& odpowiedz) override {
        try {
            const int calkowityMs = k_.szablon.ReadTotalTimeoutConstant +
                                    k_.szablon.ReadTotalTimeoutMultiplier * dlugoscOdpowiedzi;
            // A driver that refused to toggle RTS itself (Wine refuses it on every port) gets it by hand:
            // up before the first byte, down once the last has left the line.
            TLiniaCOM linia(port_, calkowityMs);
            const bool recznie = k_.szablon.RtsPrzelaczany && !port_.RtsPrzezSterownik();
            const qint64 zapisane =
                recznie ? NadajZKierunkiem(linia, ramka) : port_.Zapisz(ramka, calkowityMs);
            k_.Zaloguj(TDziennikRamek::TKierunek::Wyslana, sciezka_, ramka.left(static_cast<int>(zapisane)));
            if (zapisane != ramka.size()) {
                return KOD_ZAPIS_NIEPELNY;
            }
            TFkomunikacja::Czekaj(1);
            odpowiedz = port_.Czytaj(dlugoscOdpowiedzi, calkowityMs, k_.szablon.ReadIntervalTimeout);
            if (!odpowiedz.isEmpty()) {
                k_.Zaloguj(TDziennikRamek::TKierunek::Odebrana, sciezka_, odpowiedz);
            }
            return SprawdzOdpowiedz(ramka, odpowiedz, dlugoscOdpowiedzi);
        } catch (const std::exception&) {
            TFkomunikacja::Czekaj(k_.PauzaBleduMs);
            return KOD_BLAD_OTWARCIA;
        }
    }

    void Zamknij() override { port_.Zamknij(); }

    QString Opis() const override { return sciezka_; }

    std::optional<uint32_t> NumerAdresowany() const override { return std::nullopt; }

    TOdnalezienie Odszukaj(uint32_t nrSeryjny) override {
        TOdnalezienie wynik;
        uint32_t data = 0;
        uint32_t numer = 0;
        if (k_.OdczytajSoftSentaroPonow(data, numer, ADRES_IDENTYFIKACJI, trans_, TYP_SOFT_ROZSZERZONY) ==
                KOD_OK &&
            numer == nrSeryjny) {
            wynik.stan = TOdnalezienie::TStan::NaMiejscu;
            wynik.adresy = QStringList{NazwaPortu(trans_.port)};
        }
        return wynik;
    }

    // A cable does not move the hub elsewhere.
    bool OdnalezionaGdzieIndziej() override { return false; }

  private:
    TFkomunikacja& k_;
    const TParamTrans trans_;
    const QString sciezka_;
    TPortCOM port_;
};

} // namespace

std::unique_ptr<TTransport> TransportSzeregowy(TFkomunikacja& k, const TParamTrans& trans) {
    return std::make_unique<TTransportSzeregowy>(k, trans);
}
