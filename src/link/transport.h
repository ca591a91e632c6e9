#pragma once

#include "rekordy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class TFkomunikacja;

// Why a serial exchange could not use its port; filled by WymienRamke when asked for.
enum class TPowodPortu { Brak, BrakUprawnien, Zajety, Zniknal, Inny };

// What one look for a hub told: not there, where the link knew it, at another address (now the known
// one), or at two or more addresses (all now known, so nothing is sent to it).
struct TOdnalezienie {
    enum class TStan { Brak, NaMiejscu, Przeniesiona, Dwie };
    TStan stan = TStan::Brak;
    // Where it answered, in order of arrival: IPv4 addresses on the LAN, the port's name on a serial port.
    QStringList adresy;
};

// One path to a hub. The commands above it only build a request and read a reply; everything that
// differs between a cable and a network (opening, addressing the hub, timing, finding it again) stays
// behind this interface, and nothing above it asks which path it is.
//
// Two implementations: a serial port (transport_szeregowy.cpp) and the LAN, one UDP broadcast per
// request inside an envelope that names the hub (transport_udp.cpp). A TCP path would be one more file:
// Otworz connects to the hub's address (refusing a hub with none), Wymien writes the frame and reads the
// reply by its length field within the link's read time-out, Zamknij disconnects, Opis gives the
// address and port, NumerAdresowany the hub it connected to, Odszukaj the identity request over a new
// connection, OdnalezionaGdzieIndziej false; and one line in TFkomunikacja::Transport.
class TTransport {
  public:
    virtual ~TTransport() = default;

    // Takes what one exchange with a reply of `dlugoscOdpowiedzi` bytes needs. KOD_OK, or the code the
    // exchange ends with before anything is sent; `powod` (may be null) says why a port could not be used.
    virtual int32_t Otworz(int dlugoscOdpowiedzi, TPowodPortu* powod) = 0;
    // Sends `ramka` and takes its reply; `odpowiedz` is valid only on KOD_OK. Only after Otworz gave KOD_OK.
    virtual int32_t Wymien(const QByteArray& ramka, int dlugoscOdpowiedzi, QByteArray& odpowiedz) = 0;
    // Gives back what Otworz took; the destructor does it too.
    virtual void Zamknij() = 0;
    // Where the frames go, as the frame log names it: a device path, or the hub's IPv4 address.
    virtual QString Opis() const = 0;

    // The serial number every request carries, so that only that hub can answer; nullopt where any hub on
    // the line answers and its identity must be asked before a write.
    virtual std::optional<uint32_t> NumerAdresowany() const = 0;
    // One look for hub `nrSeryjny` that went away (a restart): its identity on the port, a discovery on the
    // LAN (whose answer also becomes the link's known address). Throws TBladGniazda on a socket error.
    virtual TOdnalezienie Odszukaj(uint32_t nrSeryjny) = 0;
    // Asked by a retry wrapper once every attempt went unanswered: true when the hub answered somewhere
    // else and one more attempt may reach it there. Throws TBladGniazda on a socket error.
    virtual bool OdnalezionaGdzieIndziej() = 0;
};

std::unique_ptr<TTransport> TransportSzeregowy(TFkomunikacja& k, const TParamTrans& trans);
std::unique_ptr<TTransport> TransportUDP(TFkomunikacja& k, const TParamTrans& trans);
