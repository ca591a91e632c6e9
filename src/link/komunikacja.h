#pragma once

#include "dziennik_ramek.h"
#include "kody.h"
#include "rekordy.h"
#include "transport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

// Timeout policy of a retry wrapper: the link's constant, that constant capped, or a fixed value.
enum class TPolitykaCzasu { Lacze, Ograniczona, Stala };

// What a serial exchange takes from the link when it opens its port: the read time-outs (UstawParametry,
// and each retry wrapper's read constant), the input buffer and the direction control. The line itself
// (speed from the port's index, 8 data bits, no parity, 2 stop bits) is the serial transport's own.
struct TSzablonPortu {
    std::atomic<int32_t> ReadTotalTimeoutMultiplier{0};
    std::atomic<int32_t> ReadTotalTimeoutConstant{0};
    std::atomic<int32_t> ReadIntervalTimeout{0};
    int32_t BuforWe = 4096;
    bool RtsPrzelaczany = false; // the driver raises RTS while it transmits (RS-485 direction)
};

// The device link: frames to and from one hub over a serial port or inside UDP datagrams.
// Blocking and thread-agnostic; every shared setting is atomic or guarded.
class TFkomunikacja {
  public:
    TFkomunikacja();
    TFkomunikacja(const TFkomunikacja&) = delete;
    TFkomunikacja& operator=(const TFkomunikacja&) = delete;

    // Link settings (ms unless noted), set before the wizard runs.
    std::atomic<int32_t> timeoutStand{0};
    std::atomic<int32_t> ReadInterval{500};
    std::atomic<int32_t> ReadTotalMultiplier{2};
    std::atomic<int32_t> IleSleep{5};
    std::atomic<bool> TransmisjaNT{false};
    // Reply timeout of one UDP receive; 0 counts as 1000.
    std::atomic<int32_t> UDPTimeoutMs{0};
    // One receive of LAN discovery.
    std::atomic<int32_t> CzasOdkrywaniaMs{2000};
    // After a retry wrapper's discovery found a hub where it was known, or not at all, its next failing
    // commands look for it again only this long after: dead sensors and a switched-off hub must not cost
    // a discovery window per command.
    std::atomic<int32_t> WstrzymanieOdkrywaniaMs{20000};
    // The fixed policy's value and the capped policy's cap.
    std::atomic<int32_t> LimitOdczytuMs{1500};
    // Pause after a failed open or an unexpected error of a serial exchange.
    std::atomic<int32_t> PauzaBleduMs{100};
    // UDP port of the hub protocol, on both ends.
    std::atomic<uint16_t> PortUDP{9966};

    TSzablonPortu szablon;
    std::atomic<bool> JESTKOMLAN{false};

    QString UDPInterface() const;
    void UstawUDPInterface(const QString& adres);

    // Where discovery heard each hub. A LAN exchange takes datagrams only from the one address its
    // serial number answered from; with none, or with two claiming it, nothing is sent.
    QStringList AdresyCentrali(uint32_t nrSeryjny) const;
    // Adds an address that answered as `nrSeryjny` (discovery, or an address the operator gave).
    void DodajAdresCentrali(uint32_t nrSeryjny, const QString& adres);
    // Replaces every address known for `nrSeryjny`; an empty list forgets the hub.
    void UstawAdresyCentrali(uint32_t nrSeryjny, const QStringList& adresy);
    void ZapomnijAdresyCentral();

    // Runs one LAN discovery and looks for `nrSeryjny` among the answers, leaving every other hub's
    // addresses as they were. A hub found elsewhere replaces its known address ("hub S moved from A to B"
    // in the frame log); two or more devices claiming it are all recorded. Brak when none answered for it.
    // Throws TBladGniazda on a socket error.
    TOdnalezienie OdnajdzCentrale(uint32_t nrSeryjny);

    // Every frame sent and received goes to `dziennik` from now on; none stops the log. Not owned.
    void UstawDziennik(TDziennikRamek* dziennik) { dziennik_ = dziennik; }
    // The log set, or none.
    TDziennikRamek* Dziennik() const { return dziennik_.load(); }
    // Appends to the log when one is set.
    void Zaloguj(TDziennikRamek::TKierunek kierunek, const QString& miejsce, const QByteArray& bajty) {
        if (TDziennikRamek* d = dziennik_.load()) {
            d->Dopisz(kierunek, miejsce, bajty);
        }
    }
    // A warning line, when a log is set.
    void ZalogujUwage(const QString& tekst) {
        if (TDziennikRamek* d = dziennik_.load()) {
            d->DopiszUwage(tekst);
        }
    }

    // Copies ReadTotalMultiplier, timeoutStand and ReadInterval into the template.
    void UstawParametry();

    // The path `trans` selects: the one place where the kind of path is looked at.
    std::unique_ptr<TTransport> Transport(const TParamTrans& trans);

    // One exchange on the path `trans` selects. Returns a result code; `odpowiedz` is valid only on 0.
    int32_t WymienRamke(const QByteArray& ramka, int dlugoscOdpowiedzi, const TParamTrans& trans,
                        QByteArray& odpowiedz, TPowodPortu* powod = nullptr);

    // One UDP request/reply through `adresLokalny` (any address when empty), waiting for the hub at
    // `adresCentrali` (see OcenDatagram). Returns the reply frame, or an empty array when no acceptable
    // reply came. Throws TBladGniazda on a socket error.
    QByteArray WyslijUDP(uint32_t nrSeryjny, const QByteArray& ramka, int dlugoscOdpowiedzi,
                         const QString& adresLokalny, const QString& adresCentrali);

    // The PC's IPv4 addresses of up, broadcast-capable, non-loopback interfaces, in the stack's order.
    void PodajAdresyLokalne(QStringList& lista) const;

    // Pauses the calling thread for at least `ms` milliseconds.
    static void Czekaj(int ms);

    // --- Hub commands. Each returns a result code; outputs are written only on 0 unless noted. ---
    int32_t OdczytajSoftSentaro(uint32_t& data, uint32_t& nrseryjny, uint8_t adres, const TParamTrans& trans,
                                int32_t typ);
    int32_t OdczytajCzasCentralkiRadiowej(TDateTime& czas, uint8_t adres, const TParamTrans& trans);
    int32_t ZapiszCzasCentralkiSentaro(TDateTime& czas, uint8_t adres, const TParamTrans& trans);
    int32_t OdczytajPamiecRadioSentaro(QByteArray& data, uint8_t adres, const TParamTrans& trans);
    int32_t odczytRadioSentaro(QByteArray& r, TDanePAVO& dane, uint8_t adres, int32_t nr_w_centrali,
                               const TParamTrans& trans, bool drugikanal = false);
    int32_t UsunCzujnikZCentraliRadioSentaro(int32_t nr_w_centr, uint8_t adres, const TParamTrans& trans);
    int32_t UruchomPonownieVELTRA(uint8_t adres, const TParamTrans& trans);
    int32_t OdczytajStatusLANVeltra(int32_t& status, int32_t& typSMS, uint8_t adres,
                                    const TParamTrans& trans);
    int32_t UstawWyszukiwanieVEltra(uint8_t adres, const TParamTrans& trans);
    int32_t TrybSzukaniaVELTRA(int32_t tryb, uint8_t adres, const TParamTrans& trans);
    int32_t KoniecWyszukiwanieVEltra(uint8_t adres, const TParamTrans& trans);
    int32_t OdczytajETHVEltra(eth_config_t& dane, uint8_t adres, const TParamTrans& trans);
    int32_t ZapiszETHVEltra(const eth_config_t& dane, uint8_t adres, const TParamTrans& trans);

    // LAN discovery: clears `lista`, then four lines per hub (serial, firmware, model, IP).
    // Throws TBladGniazda on a socket error.
    void SzukajUDPVeltra2(QStringList& lista);
    // The same through the given local addresses, all asked at once; the first in order that got a hub
    // gives the list and becomes UDPInterface.
    void SzukajUDPVeltra2(QStringList& lista, const QStringList& kandydaci);

    // --- Retry wrappers: same arguments, the policy, attempts and pause of each command. ---
    int32_t OdczytajSoftSentaroPonow(uint32_t& data, uint32_t& nrseryjny, uint8_t adres,
                                     const TParamTrans& trans, int32_t typ, TPowodPortu* powod = nullptr);
    int32_t OdczytajCzasCentralkiRadiowejPonow(TDateTime& czas, uint8_t adres, const TParamTrans& trans);
    int32_t ZapiszCzasCentralkiSentaroPonow(TDateTime& czas, uint8_t adres, const TParamTrans& trans);
    // The same attempts, each sending the time `zegar` gives as it starts: a retry after a lost answer would
    // otherwise set the hub as late as the attempts before it took. `wyslany`: what the last attempt sent.
    int32_t ZapiszCzasCentralkiSentaroPonow(const std::function<TDateTime()>& zegar, TDateTime& wyslany,
                                            uint8_t adres, const TParamTrans& trans);
    int32_t OdczytajPamiecRadioSentaroPonow(QByteArray& data, uint8_t adres, const TParamTrans& trans);
    int32_t odczytRadioSentaroPonow(QByteArray& r, TDanePAVO& dane, uint8_t adres, int32_t nr_w_centrali,
                                    const TParamTrans& trans, bool drugikanal = false);
    int32_t UsunCzujnikZCentraliRadioSentaroPonow(int32_t nr_w_centr, uint8_t adres,
                                                  const TParamTrans& trans);
    int32_t UruchomPonownieVELTRAPonow(uint8_t adres, const TParamTrans& trans);
    int32_t OdczytajStatusLANVeltraPonow(int32_t& status, int32_t& typSMS, uint8_t adres,
                                         const TParamTrans& trans);
    int32_t UstawWyszukiwanieVEltraPonow(uint8_t adres, const TParamTrans& trans);
    int32_t TrybSzukaniaVELTRAPonow(int32_t tryb, uint8_t adres, const TParamTrans& trans);
    int32_t KoniecWyszukiwanieVEltraPonow(uint8_t adres, const TParamTrans& trans);
    int32_t OdczytajETHVEltraPonow(eth_config_t& dane, uint8_t adres, const TParamTrans& trans);
    int32_t ZapiszETHVEltraPonow(const eth_config_t& dane, uint8_t adres, const TParamTrans& trans);

    // Sets the template's read constant by `polityka`, then calls `polecenie` up to `proby` times,
    // pausing `pauzaMs` after every failed attempt. When every attempt on the LAN went unanswered, one
    // discovery looks for the hub (unless one found nothing new for it within WstrzymanieOdkrywaniaMs),
    // and a hub found at another address is asked once more there.
    // Returns the last attempt's code.
    template <class F>
    int32_t Ponow(const TParamTrans& trans, TPolitykaCzasu polityka, int proby, int pauzaMs, F&& polecenie) {
        UstawStalaOdczytu(polityka);
        int32_t wynik = KOD_BRAK_ODPOWIEDZI;
        bool bezOdpowiedzi = proby > 0;
        for (int i = 0; i < proby; ++i) {
            wynik = polecenie();
            if (wynik == KOD_OK) {
                return KOD_OK;
            }
            Czekaj(pauzaMs);
            // Only a clock write gets 6, from a hub that did answer it: the write is not sent again.
            if (wynik == KOD_ZLA_DATA) {
                return wynik;
            }
            bezOdpowiedzi = bezOdpowiedzi && wynik == KOD_BRAK_UDP;
        }
        if (bezOdpowiedzi && OdnalezionaGdzieIndziej(trans)) {
            wynik = polecenie();
        }
        return wynik;
    }

    void UstawStalaOdczytu(TPolitykaCzasu polityka);

  private:
    // The LAN path looks for a moved hub under the hold-off kept here.
    friend class TTransportUDP;

    // The path's own look for a hub that stopped answering: true when it answers elsewhere now.
    bool OdnalezionaGdzieIndziej(const TParamTrans& trans);

    // Not a QMutex: ThreadSanitizer cannot see one that is contended.
    mutable std::mutex mutexUDP_;
    QString UDPInterface_;
    std::map<uint32_t, QStringList> adresyCentral_;
    std::atomic<TDziennikRamek*> dziennik_{nullptr};
    // Until when a retry wrapper does not look for each hub again; a hub's entry is also taken while its
    // discovery runs, so two threads failing together run one.
    std::mutex mutexWstrzymania_;
    std::map<uint32_t, std::chrono::steady_clock::time_point> odkrycieWstrzymaneDo_;
};
