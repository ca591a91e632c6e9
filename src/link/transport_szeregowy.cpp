#include "komunikacja.h"
#include "porty.h"
#include "powod_portu.h"
#include "protokol.h"
#include "ramka.h"
#include "rs485.h"
#include "system.h"
#include "transport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>
#include <algorithm>
#include <optional>

namespace {

constexpr int PROB_NA_BAJT = 1000;

QSerialPort::BaudRate BaudDlaQt(int32_t indeks) {
    return static_cast<QSerialPort::BaudRate>(BaudZIndeksu(indeks));
}

// Writes the frame in one call; returns how many bytes left the driver.
qint64 ZapiszCalaRamke(QSerialPort& port, const QByteArray& ramka, int limitMs) {
    if (port.write(ramka) < 0) {
        return 0;
    }
    QDeadlineTimer termin(limitMs);
    while (port.bytesToWrite() > 0 && !termin.hasExpired()) {
        if (!port.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, termin.remainingTime())))) {
            break;
        }
    }
    return ramka.size() - port.bytesToWrite();
}

// The open port as the direction-by-hand sequence sees it.
class TLiniaPortu final : public TLiniaRS485 {
  public:
    TLiniaPortu(QSerialPort& port, int limitMs) : port_(port), limitMs_(limitMs) {}
    bool UstawRTS(bool wysoki) override { return port_.setRequestToSend(wysoki); }
    qint64 Zapisz(const QByteArray& dane) override { return ZapiszCalaRamke(port_, dane, limitMs_); }
    bool CzekajNaNadanie() override { return ::CzekajNaNadanie(port_.handle()); }

  private:
    QSerialPort& port_;
    int limitMs_;
};

// The byte-by-byte path of systems without driver-side RTS toggling.
qint64 ZapiszZnakami(QSerialPort& port, const QByteArray& ramka, int ileSleep, int limitMs) {
    TFkomunikacja::Czekaj(ileSleep);
    port.setRequestToSend(true); // fails on pseudo-terminals; not an error
    qint64 zapisane = 0;
    for (const char znak : ramka) {
        int proba = 0;
        while (proba < PROB_NA_BAJT && port.write(&znak, 1) != 1) {
            ++proba;
        }
        if (proba == PROB_NA_BAJT) {
            break;
        }
        ++zapisane;
    }
    QDeadlineTimer termin(limitMs);
    while (port.bytesToWrite() > 0 && !termin.hasExpired() &&
           port.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, termin.remainingTime())))) {
    }
    if (ileSleep > 0) {
        TFkomunikacja::Czekaj(ileSleep);
    }
    port.setRequestToSend(false);
    return zapisane;
}

// Reads up to `dlugosc` bytes: ends on the total deadline, or on a gap longer than `przerwaMs`
// once the first byte has arrived. A read error gives nothing: bytes before it are no reply either.
QByteArray CzytajOdpowiedz(QSerialPort& port, int dlugosc, int calkowityMs, int przerwaMs) {
    QByteArray odpowiedz;
    QDeadlineTimer calosc(std::max(0, calkowityMs));
    QElapsedTimer odOstatniego;
    while (odpowiedz.size() < dlugosc) {
        qint64 czekaj = calosc.remainingTime();
        if (!odpowiedz.isEmpty() && przerwaMs > 0) {
            czekaj = std::min<qint64>(czekaj, przerwaMs - odOstatniego.elapsed());
        }
        if (czekaj <= 0) {
            break;
        }
        if (port.bytesAvailable() == 0 && !port.waitForReadyRead(static_cast<int>(czekaj))) {
            if (port.error() != QSerialPort::NoError && port.error() != QSerialPort::TimeoutError) {
                return {};
            }
            continue;
        }
        const QByteArray kawalek = port.read(dlugosc - odpowiedz.size());
        if (!kawalek.isEmpty()) {
            odpowiedz.append(kawalek);
            odOstatniego.restart();
        }
    }
    return odpowiedz;
}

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
        // The serial library reports every failure of these calls by its return value; none throws.
        port_.setPortName(sciezka_);
        port_.setBaudRate(BaudDlaQt(trans_.predkosc));
        port_.setDataBits(QSerialPort::Data8);
        port_.setParity(QSerialPort::NoParity);
        port_.setStopBits(QSerialPort::TwoStop);
        port_.setFlowControl(QSerialPort::NoFlowControl);
        port_.setReadBufferSize(k_.szablon.BuforWe);
        if (port_.portName().isEmpty() || !port_.open(QIODevice::ReadWrite)) {
            if (powod) {
                *powod =
                    port_.portName().isEmpty() ? TPowodPortu::Zniknal : PowodBleduOtwarcia(port_, sciezka_);
            }
            TFkomunikacja::Czekaj(k_.PauzaBleduMs);
            return KOD_BLAD_OTWARCIA;
        }
        port_.setDataTerminalReady(false);
        kierunek_.emplace(port_.handle());
        // Opening raised RTS; without the driver's RS-485 mode it must stay low except while sending.
        kierunekRecznie_ = k_.szablon.RtsPrzelaczany && !kierunek_->wlaczony();
        if (kierunekRecznie_) {
            port_.setRequestToSend(false);
        }
        port_.clear(QSerialPort::AllDirections);
        return KOD_OK;
    }

    int32_t Wymien(const QByteArray& ramka, int dlugoscOdpowiedzi, QByteArray& odpowiedz) override {
        try {
            const int calkowityMs = k_.szablon.ReadTotalTimeoutConstant +
                                    k_.szablon.ReadTotalTimeoutMultiplier * dlugoscOdpowiedzi;
            const bool calaRamka = JestRodzinaNT() || k_.TransmisjaNT.load();
            TLiniaPortu linia(port_, calkowityMs);
            const qint64 zapisane = !calaRamka         ? ZapiszZnakami(port_, ramka, k_.IleSleep, calkowityMs)
                                    : kierunekRecznie_ ? NadajZKierunkiem(linia, ramka)
                                                       : ZapiszCalaRamke(port_, ramka, calkowityMs);
            k_.Zaloguj(TDziennikRamek::TKierunek::Wyslana, sciezka_, ramka.left(static_cast<int>(zapisane)));
            if (zapisane != ramka.size()) {
                return KOD_ZAPIS_NIEPELNY;
            }
            TFkomunikacja::Czekaj(1);
            odpowiedz =
                CzytajOdpowiedz(port_, dlugoscOdpowiedzi, calkowityMs, k_.szablon.ReadIntervalTimeout);
            if (!odpowiedz.isEmpty()) {
                k_.Zaloguj(TDziennikRamek::TKierunek::Odebrana, sciezka_, odpowiedz);
            }
            return SprawdzOdpowiedz(ramka, odpowiedz, dlugoscOdpowiedzi);
        } catch (const std::exception&) {
            TFkomunikacja::Czekaj(k_.PauzaBleduMs);
            return KOD_BLAD_OTWARCIA;
        }
    }

    void Zamknij() override {
        // The RS-485 mode is given back while the port is still open, as it was found.
        kierunek_.reset();
        if (port_.isOpen()) {
            port_.close();
        }
    }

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
    QSerialPort port_;
    std::optional<TKierunekRS485> kierunek_;
    bool kierunekRecznie_ = false;
};

} // namespace

std::unique_ptr<TTransport> TransportSzeregowy(TFkomunikacja& k, const TParamTrans& trans) {
    return std::make_unique<TTransportSzeregowy>(k, trans);
}
