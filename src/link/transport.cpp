#include "blad_gniazda.h"
#include "gniazdo_udp.h"
#include "komunikacja.h"
#include "koperta.h"
#include "porty.h"
#include "powod_portu.h"
#include "ramka.h"
#include "rs485.h"
#include "system.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QSerialPort>
#include <QUdpSocket>
#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr int MAKS_OPROZNIEN = 101;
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

} // namespace

TFkomunikacja::TFkomunikacja() {
    if (timeoutStand.load() == 0) {
        timeoutStand = 2000;
    }
    szablon.RtsPrzelaczany = JestRodzinaNT() || TransmisjaNT.load();
    UstawParametry();
}

QString TFkomunikacja::UDPInterface() const {
    std::lock_guard blokada(mutexUDP_);
    return UDPInterface_;
}

void TFkomunikacja::UstawUDPInterface(const QString& adres) {
    std::lock_guard blokada(mutexUDP_);
    UDPInterface_ = adres;
}

QStringList TFkomunikacja::AdresyCentrali(uint32_t nrSeryjny) const {
    std::lock_guard blokada(mutexUDP_);
    const auto it = adresyCentral_.find(nrSeryjny);
    return it == adresyCentral_.end() ? QStringList() : it->second;
}

void TFkomunikacja::DodajAdresCentrali(uint32_t nrSeryjny, const QString& adres) {
    std::lock_guard blokada(mutexUDP_);
    QStringList& adresy = adresyCentral_[nrSeryjny];
    if (!adresy.contains(adres.trimmed())) {
        adresy.append(adres.trimmed());
    }
}

void TFkomunikacja::UstawAdresyCentrali(uint32_t nrSeryjny, const QStringList& adresy) {
    std::lock_guard blokada(mutexUDP_);
    if (adresy.isEmpty()) {
        adresyCentral_.erase(nrSeryjny);
        return;
    }
    QStringList& znane = adresyCentral_[nrSeryjny];
    znane.clear();
    for (const QString& adres : adresy) {
        if (!znane.contains(adres.trimmed())) {
            znane.append(adres.trimmed());
        }
    }
}

void TFkomunikacja::ZapomnijAdresyCentral() {
    std::lock_guard blokada(mutexUDP_);
    adresyCentral_.clear();
}

void TFkomunikacja::UstawParametry() {
    szablon.ReadTotalTimeoutMultiplier = ReadTotalMultiplier.load();
    szablon.ReadTotalTimeoutConstant = timeoutStand.load();
    szablon.ReadIntervalTimeout = ReadInterval.load();
}

void TFkomunikacja::UstawStalaOdczytu(TPolitykaCzasu polityka) {
    const int32_t stala = timeoutStand.load();
    const int32_t limit = LimitOdczytuMs.load();
    switch (polityka) {
    case TPolitykaCzasu::Lacze:
        szablon.ReadTotalTimeoutConstant = stala;
        break;
    case TPolitykaCzasu::Ograniczona:
        szablon.ReadTotalTimeoutConstant = stala > limit ? limit : stala;
        break;
    case TPolitykaCzasu::Stala:
        szablon.ReadTotalTimeoutConstant = limit;
        break;
    }
}

void TFkomunikacja::Czekaj(int ms) {
    // Sleeps rather than spins; sleep_until may wake early on some systems, hence the loop.
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, ms));
    while (std::chrono::steady_clock::now() < koniec) {
        std::this_thread::sleep_until(koniec);
    }
}

int32_t TFkomunikacja::WymienRamke(const QByteArray& ramka, int dlugoscOdpowiedzi, const TParamTrans& trans,
                                   QByteArray& odpowiedz, TPowodPortu* powod) {
    if (powod) {
        *powod = TPowodPortu::Brak;
    }
    if (trans.port == PORT_UDP) {
        return WymienRamkeUDP(ramka, dlugoscOdpowiedzi, trans, odpowiedz);
    }
    return WymienRamkeSzeregowo(ramka, dlugoscOdpowiedzi, trans, odpowiedz, powod);
}

int32_t TFkomunikacja::WymienRamkeSzeregowo(const QByteArray& ramka, int dlugoscOdpowiedzi,
                                            const TParamTrans& trans, QByteArray& odpowiedz,
                                            TPowodPortu* powod) {
    if (dlugoscOdpowiedzi < 4) {
        return KOD_ZLA_DLUGOSC_OCZEKIWANA;
    }
    try {
        QSerialPort port;
        port.setPortName(SciezkaPortu(trans.port));
        port.setBaudRate(BaudDlaQt(trans.predkosc));
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::TwoStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
        port.setReadBufferSize(szablon.BuforWe);
        if (port.portName().isEmpty() || !port.open(QIODevice::ReadWrite)) {
            if (powod) {
                *powod = port.portName().isEmpty() ? TPowodPortu::Zniknal
                                                   : PowodBleduOtwarcia(port, SciezkaPortu(trans.port));
            }
            Czekaj(PauzaBleduMs);
            return KOD_BLAD_OTWARCIA;
        }
        port.setDataTerminalReady(false);
        const TKierunekRS485 kierunek(port.handle());
        // Opening raised RTS; without the driver's RS-485 mode it must stay low except while sending.
        const bool kierunekRecznie = szablon.RtsPrzelaczany && !kierunek.wlaczony();
        if (kierunekRecznie) {
            port.setRequestToSend(false);
        }
        port.clear(QSerialPort::AllDirections);

        const int calkowityMs =
            szablon.ReadTotalTimeoutConstant + szablon.ReadTotalTimeoutMultiplier * dlugoscOdpowiedzi;
        const bool calaRamka = JestRodzinaNT() || TransmisjaNT.load();
        TLiniaPortu linia(port, calkowityMs);
        const qint64 zapisane = !calaRamka        ? ZapiszZnakami(port, ramka, IleSleep, calkowityMs)
                                : kierunekRecznie ? NadajZKierunkiem(linia, ramka)
                                                  : ZapiszCalaRamke(port, ramka, calkowityMs);
        Zaloguj(TDziennikRamek::TKierunek::Wyslana, SciezkaPortu(trans.port),
                ramka.left(static_cast<int>(zapisane)));
        if (zapisane != ramka.size()) {
            return KOD_ZAPIS_NIEPELNY;
        }
        Czekaj(1);
        odpowiedz = CzytajOdpowiedz(port, dlugoscOdpowiedzi, calkowityMs, szablon.ReadIntervalTimeout);
        if (!odpowiedz.isEmpty()) {
            Zaloguj(TDziennikRamek::TKierunek::Odebrana, SciezkaPortu(trans.port), odpowiedz);
        }
        return SprawdzOdpowiedz(ramka, odpowiedz, dlugoscOdpowiedzi);
    } catch (const std::exception&) {
        Czekaj(PauzaBleduMs);
        return KOD_BLAD_OTWARCIA;
    }
}

int32_t TFkomunikacja::WymienRamkeUDP(const QByteArray& ramka, int dlugoscOdpowiedzi,
                                      const TParamTrans& trans, QByteArray& odpowiedz) {
    const auto nrSeryjny = static_cast<uint32_t>(trans.predkosc);
    const QStringList adresy = AdresyCentrali(nrSeryjny);
    // Requests go out by broadcast: every device that claims the serial would take a write.
    if (!JestCelem(nrSeryjny) || adresy.size() != 1) {
        return KOD_BRAK_UDP;
    }
    const QString& centrala = adresy.front();
    const QString ostatni = UDPInterface();
    if (!ostatni.isEmpty()) {
        try {
            QByteArray r = WyslijUDP(nrSeryjny, ramka, dlugoscOdpowiedzi, ostatni, centrala);
            if (!r.isEmpty()) {
                odpowiedz = r;
                return KOD_OK;
            }
        } catch (const TBladGniazda& e) {
            if (e.rodzaj() != TRodzajBleduGniazda::Wysylanie) {
                throw;
            }
            // The PC's address changed since it worked (DHCP, another network): try its current ones.
            UstawUDPInterface(QString());
        }
    }
    QStringList lokalne;
    PodajAdresyLokalne(lokalne);
    for (const QString& wpis : lokalne) {
        const QString adres = wpis.trimmed();
        if (adres.isEmpty()) {
            continue;
        }
        QByteArray r = WyslijUDP(nrSeryjny, ramka, dlugoscOdpowiedzi, adres, centrala);
        if (!r.isEmpty()) {
            UstawUDPInterface(adres);
            odpowiedz = r;
            return KOD_OK;
        }
    }
    return KOD_BRAK_UDP;
}

QByteArray TFkomunikacja::WyslijUDP(uint32_t nrSeryjny, const QByteArray& ramka, int dlugoscOdpowiedzi,
                                    const QString& adresLokalny, const QString& adresCentrali) {
    bool wolne = false;
    if (!JESTKOMLAN.compare_exchange_strong(wolne, true)) {
        return {};
    }
    struct Zwolnienie {
        std::atomic<bool>& flaga;
        ~Zwolnienie() { flaga = false; }
    } zwolnienie{JESTKOMLAN};

    const int limitMs = UDPTimeoutMs.load() > 0 ? UDPTimeoutMs.load() : 1000;
    const uint16_t port = PortUDP.load();

    const QByteArray datagram = ZbudujDatagram(nrSeryjny, ramka);

    QUdpSocket gniazdo;
    OtworzGniazdoUDP(gniazdo, port);
    for (int i = 0; i < MAKS_OPROZNIEN && gniazdo.hasPendingDatagrams(); ++i) {
        gniazdo.receiveDatagram(ROZMIAR_BUFORA_UDP);
    }
    WyslijRozgloszenie(gniazdo, datagram, port, adresLokalny);
    Zaloguj(TDziennikRamek::TKierunek::Wyslana, adresCentrali, datagram);

    // Datagrams of other hosts (the own broadcast's echo among them) are skipped within the one time limit.
    const QDeadlineTimer termin(limitMs);
    while (!termin.hasExpired()) {
        QString nadawca;
        const QByteArray odebrany =
            OdbierzDatagram(gniazdo, static_cast<int>(termin.remainingTime()), ROZMIAR_BUFORA_UDP, &nadawca);
        if (nadawca.isEmpty()) {
            break;
        }
        Zaloguj(TDziennikRamek::TKierunek::Odebrana, nadawca, odebrany);
        QByteArray odpowiedz;
        switch (
            OcenDatagram(odebrany, nadawca, adresCentrali, nrSeryjny, ramka, dlugoscOdpowiedzi, odpowiedz)) {
        case TDatagramWymiany::Obcy:
            continue;
        case TDatagramWymiany::Odrzucony:
            return {};
        case TDatagramWymiany::Przyjety:
            return odpowiedz;
        }
    }
    return {};
}

void TFkomunikacja::PodajAdresyLokalne(QStringList& lista) const {
    const auto wymagane =
        QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanBroadcast;
    for (const auto& interfejs : QNetworkInterface::allInterfaces()) {
        if ((interfejs.flags() & wymagane) != wymagane ||
            interfejs.flags().testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const auto& wpis : interfejs.addressEntries()) {
            if (wpis.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                lista.append(wpis.ip().toString());
            }
        }
    }
}
