#pragma once

#include <stdexcept>
#include <string>

// A socket error of the LAN path. It reaches the caller of the exchange, never a result code.
class TBladGniazda : public std::runtime_error {
public:
    explicit TBladGniazda(const std::string& tekst) : std::runtime_error(tekst) {}
};
