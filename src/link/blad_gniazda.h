#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>

// Which step of the LAN path failed.
enum class TRodzajBleduGniazda { Inny, PortZajety, Otwarcie, Wysylanie, Odbior };

// A socket error of the LAN path. It reaches the caller of the exchange, never a result code.
// what() is the operator's Polish sentence with the system's own detail after it.
class TBladGniazda : public std::runtime_error {
  public:
    explicit TBladGniazda(const std::string& tekst) : std::runtime_error(tekst) {}
    TBladGniazda(TRodzajBleduGniazda rodzaj, uint16_t port, const QString& szczegoly);

    TRodzajBleduGniazda rodzaj() const { return rodzaj_; }
    uint16_t port() const { return port_; }
    const QString& szczegoly() const { return szczegoly_; }

  private:
    TRodzajBleduGniazda rodzaj_ = TRodzajBleduGniazda::Inny;
    uint16_t port_ = 0;
    QString szczegoly_;
};

// What failed and what to check, in Polish, followed by the system's detail when there is one.
QString KomunikatBleduGniazda(TRodzajBleduGniazda rodzaj, uint16_t port, const QString& szczegoly);
// The same in English for the command line.
QString OpisBleduGniazda(const TBladGniazda& blad);
