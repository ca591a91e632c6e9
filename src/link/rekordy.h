#pragma once

#include <cstddef>
#include <cstdint>

// Records that travel between the wizard, the link and the hub. Plain values, copied freely.

struct TParamTrans {
    int32_t port = 0;     // serial port index; DoSieci makes the LAN path
    int32_t predkosc = 0; // baud-rate index on a serial port, the hub's serial number on the LAN

    // The LAN path to the hub with this serial number.
    static TParamTrans DoSieci(uint32_t nrSeryjny);
    // True on the LAN path, where the envelope names the hub and only it answers.
    bool PrzezSiec() const;
};

inline constexpr int32_t PREDKOSC_115200 = 12;

// Returns 0 for an index outside the table.
int32_t BaudZIndeksu(int32_t indeks);

// Readings never carry NaN; these stand in a value field instead.
inline constexpr double BRAK_ODCZYTU = -100000.0;
inline constexpr double BLAD_CZUJNIKA = -200000.0;
inline constexpr double BRAK_WILGOTNOSCI = -400000.0;
inline constexpr double CZUJNIK_ZGUBIONY = -500000.0;
inline constexpr int32_t BRAK_WILGOTNOSCI_INT = -400000;

// Days since 1899-12-30 00:00; the fraction is the time of day.
using TDateTime = double;

struct TDanePAVO {
    double temperatura = 0.0;
    double wilg = 0.0;
    double pom3 = 0.0;
    uint8_t status = 0;
    bool Drzwi2 = false;
    bool Drzwi = false;
    uint8_t typ_jednostki2 = 0;
    TDateTime czas_odczytu = 0.0;
    uint8_t sygnal_bateria = 0;
    int32_t AlarmVOLMA = 0;
    int32_t strona_rej = 0;
    uint8_t sygnal = 0;
    uint8_t bateria = 0;
    int32_t nadrzedny = 0;
    bool jestWrej = false;
    bool wilgotnosc1 = false;
    bool wilgotnosc2 = false;
    int32_t flagaBledu = 0;
    // Fields the link never writes; they keep what the caller put there.
    char nazwa[64] = {};
    uint8_t typ_jednostki1 = 0;
    uint8_t tryb = 0;
    bool alarmy = false;
    int32_t opoznienie = 0;
    int32_t dzielnik = 1;
    bool czteryPomiary = false;
};

#pragma pack(push, 1)
struct eth_config_t {
    uint8_t ip[4];
    uint8_t gateway[4];
    uint8_t subnet[4];
    uint8_t ftp_addr[4];
    char ftp_user[32];
    char ftp_pass[32];
    uint16_t senkavir_pin;
    uint8_t ftp;
    uint8_t ip_from_dhcp;
    uint8_t ftp_with_dns;
    uint8_t ftp_dovrask_ip[4];
    char ftp_dovrask_user[32];
    char ftp_dovrask_pass[32];
    uint8_t adres_rs_centrali;
    uint8_t pan_id_radio;
    char wifi_user[32];
    char wifi_pass[32];
    uint8_t res;
};
#pragma pack(pop)

static_assert(sizeof(eth_config_t) == 220, "the hub reads and writes the record as exactly 220 bytes");
static_assert(offsetof(eth_config_t, ip_from_dhcp) == 83);
static_assert(offsetof(eth_config_t, pan_id_radio) == 154);
static_assert(offsetof(eth_config_t, res) == 219);
