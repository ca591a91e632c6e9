#pragma once

// A stand-in for the hub: its state and command set (Hub), served over a pseudo-terminal
// (PtyEndpoint) or UDP (UdpEndpoint). Tests keep a Hub in-process and assert on its request log;
// the `hubsim` program wraps the same classes for demos and process-level tests.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

struct sockaddr_in;

namespace hubsim {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

inline constexpr uint8_t kIdentityAddress = 246;
inline constexpr uint16_t kDefaultUdpPort = 9966;
// The largest frame the protocol carries (network record write/reply).
inline constexpr size_t kMaxFrame = 227;
// A byte on the serial line: start bit, 8 data bits, 2 stop bits, no parity.
inline constexpr int kBitsPerByte = 11;

// How long `bytes` take on a serial line at `baud`; zero when baud is 0 (unpaced).
std::chrono::nanoseconds wireTime(size_t bytes, int baud);
// The quiet gap a hub leaves between the request's last stop bit and its reply's first start bit at
// `baud`: 3.5 byte times, the frame gap of the framing whose CRC the protocol uses, by which time the
// PC's driver has handed the two-wire bus back. Zero when baud is 0.
std::chrono::nanoseconds turnaround(int baud);

// One radio sensor as the hub reports it in a 33-byte reading reply.
struct Sensor {
    uint16_t serial = 0;
    uint8_t kind = 0;     // 4 counter, 6 scaled value, 9 two-state input, other: temperature/humidity
    int16_t value = 0;    // main value, tenths of a degree for temperature sensors
    uint8_t humidity = 0; // humidity %, decimal places (kind 6) or state (kind 9)
    int16_t third = 0;    // parent node number, read by the PC also as the signed third value
    uint16_t ageMinutes = 0;
    uint8_t signal = 100;
    uint8_t battery = 100;
    uint8_t flags = 0; // bits 0..2
    uint8_t aux = 0;   // auxiliary byte, 0..100 when valid
    uint8_t errorFlag = 0;
    int32_t counter = 0; // kind 4
    uint32_t page = 0;   // 24 bits are sent
    bool answers = true; // false: reading requests for it get no reply
    // A sensor that changes while it is watched, counted from when the hub was given it (addSensor,
    // setSensor). Non-empty: the signal goes through these values, one per signalPeriod, round and round.
    std::vector<uint8_t> signalSteps = {};
    std::chrono::milliseconds signalPeriod{2000};
    // Non-zero: the reading grows one minute older per agingStep on top of ageMinutes, as the hub's last
    // reading of a sensor that has gone quiet does (60 s is real time; tests go faster).
    std::chrono::milliseconds agingStep{0};
    Clock::time_point since = {};
};

enum class Fault {
    None,
    NoReply,         // swallow the request
    BadCrc,          // one data bit flipped, CRC left as it was
    SwappedCrc,      // the two CRC bytes exchanged
    WrongAddress,    // address byte + 1, CRC repaired
    WrongFunction,   // function byte changed, CRC repaired
    WrongRegister,   // register byte changed, CRC repaired
    WrongData,       // first data byte changed (a clock echo of another date), CRC repaired
    ShortReply,      // the last 3 bytes are not sent
    Delay,           // the reply is sent after delayFaultMs()
    Stall,           // serial line: half the reply, a pause of delayFaultMs(), then the rest
    Hangup,          // serial line: half the reply, then the line drops (the terminal hangs up for good)
    ForeignIdentity, // UDP: the envelope carries serial + 1 (serial line: no effect)
    OversizedLength, // length field 1500, frame padded to 1500 bytes; its CRC checks over all 1500
                     // bytes and also over the first 996 (what a 1000-byte datagram buffer holds)
    DroppedWrite,    // a write (function 0x47, or the network record) is answered as usual but not stored;
                     // it waits for the next write and leaves every other reply alone
    LaterClockEcho,  // a clock write's echo is the date sent plus one second (the hub's running clock),
                     // CRC repaired; other replies are left alone
    NoDateClockEcho, // a clock write's echo carries month 13, CRC repaired; other replies are left alone
};

enum class Transport { Direct, Pty, Udp };

// One request as it arrived: a whole frame (serial, direct) or a whole datagram with its envelope (UDP).
struct LoggedRequest {
    Bytes bytes;
    Transport via = Transport::Direct;
    Clock::time_point at;
};

// What a transport sends: the frame (empty = nothing), how long to wait first, and the envelope identity.
struct Reply {
    Bytes frame;
    std::chrono::milliseconds delay{0};
    uint32_t identity = 0;
    size_t stallAfter = 0; // bytes sent before the pause of a stalled reply; 0 = no stall
    std::chrono::milliseconds stall{0};
    bool hangup = false; // serial line: drop the line after the first `stallAfter` bytes
};

// Broken-down hub clock, as the clock commands carry it (year is the full year).
struct ClockFields {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// CRC-16 of Modbus RTU over `n` bytes.
uint16_t crc16(const uint8_t* data, size_t n);
// Header, data and CRC (low byte first) for a frame; the length field is the whole frame.
Bytes buildFrame(uint8_t address, uint8_t function, uint8_t reg, const Bytes& data = {});
// Hex text "F6 46 04" of bytes, and bytes of such text (spaces optional); empty on bad text.
std::string toHex(const Bytes& b);
Bytes fromHex(const std::string& text);

// The hub's state and command set. Thread-safe: every member locks one mutex.
class Hub {
  public:
    // softWord: firmware in bits 0..15, kind in 16..23, model variant in 24..31.
    explicit Hub(uint32_t serial = 12345, uint32_t softWord = 0x03340102, uint8_t busAddress = 1);

    uint32_t serial() const;
    void setSerial(uint32_t serial);
    uint32_t softWord() const;
    void setSoftWord(uint32_t word);
    // Frames must carry this address; 246 is answered for the identity request only.
    // Over UDP the low byte of the serial number is accepted too (the PC addresses a LAN hub that way).
    uint8_t busAddress() const;
    void setBusAddress(uint8_t address);

    // The clock runs with the PC's local time plus an offset that the clock-write command sets.
    ClockFields clock() const;
    void setClock(const ClockFields& fields);
    std::chrono::seconds clockOffset() const;
    // Raw bytes 5..10 of the clock-read reply instead of the running clock (invalid dates); nullopt = off.
    void setClockOverride(std::optional<std::array<uint8_t, 6>> raw);

    // 64 radio slots; 0x0000 and 0xFFFF are empty.
    std::array<uint16_t, 64> radioSlots() const;
    void setSlot(int index, uint16_t raw);
    // Stores the sensor and puts its serial into the first empty slot (unless already listed).
    // Returns the slot index, -1 when the memory is full.
    int addSensor(const Sensor& s);
    // Changes or creates the reading of a sensor without touching the slots.
    void setSensor(const Sensor& s);
    std::optional<Sensor> sensor(uint16_t serial) const;
    // Clears its slot(s) and forgets its reading, as the removal command does.
    void removeSensor(uint16_t serial);

    int restarts() const;
    void setLanStatus(uint8_t status, uint8_t typSms);

    std::array<uint8_t, 220> netRecord() const;
    void setNetRecord(const std::array<uint8_t, 220>& record);
    // Every record received by the write command, in order.
    std::vector<std::array<uint8_t, 220>> netWrites() const;

    // Search mode: mode 1 starts it at once; mode 0 followed by the start command starts it too.
    bool searching() const;
    int lastSearchMode() const;
    // A sensor that joins the radio memory after `polls` radio-memory reads made while searching.
    void queueJoining(const Sensor& s, int polls = 2);
    size_t pendingJoins() const;

    // Request in, reply out, no transport and no delay; empty = no reply. Logs the request.
    Bytes handle(const Bytes& request);
    // As handle(), with the transport noted in the log and the delay and envelope a transport applies.
    // `logAs` replaces the frame in the log (UDP logs the whole datagram).
    Reply respond(const Bytes& frame, Transport via, const Bytes* logAs = nullptr);
    // Logs a request that a transport refused before it reached the command set.
    void logRequest(const Bytes& bytes, Transport via);

    // Called (outside the hub's lock) for every logged request; the program prints them.
    void setRequestObserver(std::function<void(const LoggedRequest&)> observer);

    std::vector<LoggedRequest> requests() const;
    size_t requestCount() const;
    void clearRequests();
    // Blocks until at least `n` requests are logged or the time is up; true when they are.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout) const;

    // Faults: a one-shot queue applies to the next replies first, then the persistent fault,
    // then random faults. Silent mode answers nothing (requests are still logged).
    void injectOnce(Fault f, int count = 1);
    void setPersistentFault(Fault f);
    void setRandomFaults(double probability, uint32_t seed,
                         std::vector<Fault> kinds = {Fault::NoReply, Fault::BadCrc, Fault::ShortReply,
                                                     Fault::WrongAddress});
    void setReplyDelay(std::chrono::milliseconds d);
    void setDelayFaultMs(std::chrono::milliseconds d);
    void setSilent(bool silent);
    void clearFaults();
    // How many replies each fault has spoiled so far, whichever way it was asked for.
    std::map<Fault, int> faultsApplied() const;

  private:
    Bytes answer(const Bytes& f, Transport via);
    void append(const Bytes& bytes, Transport via);
    Fault nextFault(bool write);
    Bytes readingReply(uint8_t address, uint16_t serial) const;

    mutable std::mutex mu_;
    mutable std::condition_variable logged_;
    uint32_t serial_;
    uint32_t softWord_;
    uint8_t busAddress_;
    std::chrono::seconds clockOffset_{0};
    std::optional<std::array<uint8_t, 6>> clockOverride_;
    std::array<uint16_t, 64> slots_{};
    std::vector<Sensor> sensors_;
    int restarts_ = 0;
    uint8_t lanStatus_ = 1, typSms_ = 0;
    std::array<uint8_t, 220> net_{};
    std::vector<std::array<uint8_t, 220>> netWrites_;
    bool searching_ = false;
    int searchMode_ = 0;
    struct Joining {
        Sensor s;
        int polls;
    };
    std::vector<Joining> joining_;
    std::vector<LoggedRequest> log_;
    std::function<void(const LoggedRequest&)> observer_;
    std::vector<Fault> once_;
    Fault persistent_ = Fault::None;
    double randomP_ = 0.0;
    std::vector<Fault> randomKinds_;
    std::mt19937 rng_;
    std::chrono::milliseconds replyDelay_{0};
    std::chrono::milliseconds delayFault_{1500};
    bool silent_ = false;
    std::map<Fault, int> applied_;
};

// A pseudo-terminal whose slave is reachable through a symlink at `linkPath`. A thread reads frames by
// their length field and answers through `hub`; hub == nullptr makes a silent port that reads and
// discards. The client may open and close the slave around every exchange. The destructor stops the
// thread and removes the symlink. Throws std::runtime_error when the terminal cannot be made.
// `baud` > 0 keeps the wire's pace, which a pseudo-terminal does not: a request counts as arrived only
// when its bytes would have come down the line, the reply starts a turnaround() later and each of its
// bytes is handed over no sooner than its last stop bit would leave. The bus is half-duplex: bytes that
// come in while the hub talks are lost (see lost()).
class PtyEndpoint {
  public:
    PtyEndpoint(Hub* hub, std::string linkPath, int baud = 0);
    ~PtyEndpoint();
    PtyEndpoint(const PtyEndpoint&) = delete;
    PtyEndpoint& operator=(const PtyEndpoint&) = delete;

    const std::string& linkPath() const { return link_; }
    const std::string& slavePath() const { return slave_; }
    // Frames refused before reaching the hub (length field out of range); also logged in the hub.
    int refused() const { return refused_.load(); }
    // Replies written to the terminal so far, late ones included.
    int sent() const { return sent_.load(); }
    // Bytes that came in while a paced reply was on the line, and were dropped as the bus drops them.
    int lost() const { return lost_.load(); }
    int baud() const { return baud_; }

  private:
    void serve();
    // Writes `b`, paced from `lineFree` when baud_ > 0 (then moved to when the last byte has left);
    // false when the endpoint stops or the terminal fails.
    bool send(const Bytes& b, Clock::time_point& lineFree);
    // Waits until `t`, dropping what comes in meanwhile when `dropInput`; false when the endpoint stops.
    bool waitUntil(Clock::time_point t, bool dropInput);

    Hub* hub_;
    int baud_ = 0;
    std::string link_, slave_;
    int master_ = -1, slaveKeep_ = -1, stop_[2] = {-1, -1};
    std::atomic<int> refused_{0};
    std::atomic<int> sent_{0};
    std::atomic<int> lost_{0};
    std::thread thread_;
};

struct UdpOptions {
    uint16_t port = kDefaultUdpPort;
    // false: unicast to the sender; true: limited broadcast out of the interface the request came in on.
    bool replyBroadcast = false;
    // Non-empty: the serving thread enters /var/run/netns/<netns> before it makes its socket, so the
    // hub lives in that namespace while the rest of the process stays where it was.
    std::string netns;
    // false: the discovery request gets no answer (an impostor that hides from discovery).
    bool answerDiscovery = true;
    // A host that is no hub: every datagram is broadcast again unchanged, out of the interface it came
    // in on; the hub is never asked (its log records what was reflected).
    bool reflect = false;
};

// The hub on UDP: binds 0.0.0.0:port with address sharing and broadcast allowed. A datagram is a
// 4-byte little-endian identity (0xFFFFFFFF = every hub) and a frame; the reply carries the hub's
// serial. Answers the discovery datagram and ignores the echo of its own broadcasts. Only datagrams
// addressed to this hub (its serial or every hub) reach the request log.
// Throws std::runtime_error when the socket (or the namespace) cannot be set up.
class UdpEndpoint {
  public:
    explicit UdpEndpoint(Hub& hub, UdpOptions options = {});
    ~UdpEndpoint();
    UdpEndpoint(const UdpEndpoint&) = delete;
    UdpEndpoint& operator=(const UdpEndpoint&) = delete;

    uint16_t port() const { return options_.port; }

  private:
    void serve();
    void setup();
    void sendBack(const Bytes& out, const ::sockaddr_in& from, int ifindex, bool broadcast);

    Hub& hub_;
    UdpOptions options_;
    int sock_ = -1, stop_[2] = {-1, -1};
    std::string error_;
    std::mutex setupMu_;
    std::condition_variable setupCv_;
    bool setupDone_ = false;
    std::thread thread_;
};

} // namespace hubsim
