/*
 * Simulates the hub's command set on frames. answer() checks a frame's length field and CRC,
 * decides whether the frame is addressed to this hub and builds the reply from shared state:
 * slots, sensor readings, clock offset, network record and search flag. respond() wraps answer()
 * with logging and fault injection. Every public member takes mu_; respond() logs through append()
 * before taking the lock, and answer(), nextFault() and readingReply() then run under it. Times
 * are time zone-free second counts of the PC's local wall clock, so the hub's clock is that count
 * plus an offset.
 */
#include "hubsim.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace hubsim {

namespace {

// Function codes: read, write, and the service function, which also carries identity, restart, LAN
// status and the network record.
constexpr uint8_t kRead = 0x46;
constexpr uint8_t kWrite = 0x47;
constexpr uint8_t kService = 0x4A;
constexpr uint16_t kOversized = 1500;
// What of a frame fits a 1000-byte receive buffer after the 4-byte envelope.
constexpr size_t kCutFrame = 996;

// Slot values that mean no sensor; addSensor and the join loop fill the first such slot.
bool emptySlot(uint16_t raw) {
    return raw == 0x0000 || raw == 0xFFFF;
}

uint16_t be16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

void putBe16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

void putLe32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Recomputes the CRC over all but the last two bytes and stores it low byte first. A fault that
// changes the content thus still gives a frame whose CRC checks.
void repairCrc(Bytes& f) {
    const uint16_t c = crc16(f.data(), f.size() - 2);
    f[f.size() - 2] = static_cast<uint8_t>(c);
    f[f.size() - 1] = static_cast<uint8_t>(c >> 8);
}

// A clock write's echo: 7 bytes of envelope plus six clock bytes, with the write function and
// register 0x04.
bool clockWriteEcho(const Bytes& f) {
    return f.size() == 13 && f[1] == kWrite && f[2] == 0x04;
}

// The PC's local wall-clock time as seconds of a time zone-free calendar.
int64_t localNaiveNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // timegm of the local fields: at UTC+2 and 10:00 local, the count is that of 10:00 UTC, so it
    // compares directly with the counts from naiveFromFields.
    localtime_r(&t, &tm);
    return static_cast<int64_t>(timegm(&tm));
}

int64_t naiveFromFields(const ClockFields& c) {
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    tm.tm_sec = c.second;
    return static_cast<int64_t>(timegm(&tm));
}

// The six clock bytes of a frame (year modulo 100 first) for a time zone-free second count.
std::array<uint8_t, 6> clockBytes(int64_t naive) {
    // gmtime_r, not localtime_r, because the count already holds local wall fields. The year 2025
    // gives byte 25.
    const std::time_t t = static_cast<std::time_t>(naive);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {static_cast<uint8_t>(tm.tm_year % 100), static_cast<uint8_t>(tm.tm_mon + 1),
            static_cast<uint8_t>(tm.tm_mday),       static_cast<uint8_t>(tm.tm_hour),
            static_cast<uint8_t>(tm.tm_min),        static_cast<uint8_t>(tm.tm_sec)};
}

// Checks the six clock bytes (year since 2000, month, day, hour, minute, second) before a clock
// write changes the offset. The table allows 29 February and the leap test then refuses it outside
// leap years, so 24-02-29 passes and 23-02-29 does not.
bool validDate(const uint8_t* d) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = 2000 + d[0], month = d[1], day = d[2];
    if (month < 1 || month > 12 || day < 1 || d[3] > 23 || d[4] > 59 || d[5] > 59) {
        return false;
    }
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] && !(month == 2 && day == 29 && !leap);
}

} // namespace

// Reflected polynomial 0xA001 with start value 0xFFFF; buildFrame and repairCrc store the result
// low byte first.
uint16_t crc16(const uint8_t* data, size_t n) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

// The length field counts the whole frame: three header bytes, itself, the data and the CRC. Empty
// data therefore gives a 7-byte frame with length 0x0007.
Bytes buildFrame(uint8_t address, uint8_t function, uint8_t reg, const Bytes& data) {
    Bytes f{address, function, reg};
    putBe16(f, static_cast<uint16_t>(data.size() + 7));
    f.insert(f.end(), data.begin(), data.end());
    f.resize(f.size() + 2);
    repairCrc(f);
    return f;
}

std::string toHex(const Bytes& b) {
    std::string s;
    char buf[4];
    for (size_t i = 0; i < b.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
        s += buf;
    }
    return s;
}

// Spaces are skipped anywhere, even between a byte's two digits; `half` holds a pending high
// digit, or -1 when there is none.
Bytes fromHex(const std::string& text) {
    Bytes out;
    int half = -1;
    for (char ch : text) {
        if (ch == ' ') {
            continue;
        }
        int v;
        if (ch >= '0' && ch <= '9') {
            v = ch - '0';
        } else if (ch >= 'a' && ch <= 'f') {
            v = ch - 'a' + 10;
        } else if (ch >= 'A' && ch <= 'F') {
            v = ch - 'A' + 10;
        } else {
            return {};
        }
        if (half < 0) {
            half = v;
        } else {
            out.push_back(static_cast<uint8_t>(half << 4 | v));
            half = -1;
        }
    }
    // An odd count of digits, such as "F6 4", also gives an empty result; so does empty text.
    return half < 0 ? out : Bytes{};
}

Hub::Hub(uint32_t serial, uint32_t softWord, uint8_t busAddress)
    : serial_(serial), softWord_(softWord), busAddress_(busAddress) {
    slots_.fill(0xFFFF);
    net_[83] = 1; // a new hub takes its address from DHCP
}

uint32_t Hub::serial() const {
    std::lock_guard l(mu_);
    return serial_;
}

void Hub::setSerial(uint32_t serial) {
    std::lock_guard l(mu_);
    serial_ = serial;
}

uint32_t Hub::softWord() const {
    std::lock_guard l(mu_);
    return softWord_;
}

void Hub::setSoftWord(uint32_t word) {
    std::lock_guard l(mu_);
    softWord_ = word;
}

uint8_t Hub::busAddress() const {
    std::lock_guard l(mu_);
    return busAddress_;
}

void Hub::setBusAddress(uint8_t address) {
    std::lock_guard l(mu_);
    busAddress_ = address;
}

// The local wall count plus the offset, broken down with gmtime_r because the count is time
// zone-free. A clock override set by setClockOverride does not affect this.
ClockFields Hub::clock() const {
    std::lock_guard l(mu_);
    const std::time_t t = static_cast<std::time_t>(localNaiveNow() + clockOffset_.count());
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void Hub::setClock(const ClockFields& fields) {
    std::lock_guard l(mu_);
    // Stores only the difference, so the hub's clock keeps running with the PC's: set to 12:00
    // when local time is 11:30, it reads 12:10 twenty minutes later.
    clockOffset_ = std::chrono::seconds(naiveFromFields(fields) - localNaiveNow());
}

std::chrono::seconds Hub::clockOffset() const {
    std::lock_guard l(mu_);
    return clockOffset_;
}

void Hub::setClockOverride(std::optional<std::array<uint8_t, 6>> raw) {
    std::lock_guard l(mu_);
    clockOverride_ = raw;
}

std::array<uint16_t, 64> Hub::radioSlots() const {
    std::lock_guard l(mu_);
    return slots_;
}

void Hub::setSlot(int index, uint16_t raw) {
    std::lock_guard l(mu_);
    if (index >= 0 && index < 64) {
        slots_[static_cast<size_t>(index)] = raw;
    }
}

int Hub::addSensor(const Sensor& s) {
    // Stored before the slot search, and even when no slot is free, so a -1 result still leaves
    // the reading in place. setSensor takes and releases the lock itself, so it must run before
    // this lock is taken.
    setSensor(s);
    std::lock_guard l(mu_);
    // A serial already listed keeps its slot instead of taking a second one.
    auto listed = std::find(slots_.begin(), slots_.end(), s.serial);
    if (listed == slots_.end()) {
        listed = std::find_if(slots_.begin(), slots_.end(), emptySlot);
    }
    if (listed == slots_.end()) {
        return -1;
    }
    *listed = s.serial;
    return static_cast<int>(listed - slots_.begin());
}

void Hub::setSensor(const Sensor& given) {
    Sensor s = given;
    // Resetting `since` restarts this sensor's signal cycle and aging in readingReply.
    s.since = Clock::now();
    std::lock_guard l(mu_);
    auto it =
        std::find_if(sensors_.begin(), sensors_.end(), [&](const Sensor& x) { return x.serial == s.serial; });
    if (it != sensors_.end()) {
        *it = s;
    } else {
        sensors_.push_back(s);
    }
}

std::optional<Sensor> Hub::sensor(uint16_t serial) const {
    std::lock_guard l(mu_);
    for (const auto& s : sensors_) {
        if (s.serial == serial) {
            return s;
        }
    }
    return std::nullopt;
}

void Hub::removeSensor(uint16_t serial) {
    std::lock_guard l(mu_);
    for (auto& slot : slots_) {
        if (slot == serial) {
            slot = 0xFFFF;
        }
    }
    std::erase_if(sensors_, [&](const Sensor& s) { return s.serial == serial; });
}

int Hub::restarts() const {
    std::lock_guard l(mu_);
    return restarts_;
}

void Hub::setLanStatus(uint8_t status, uint8_t typSms) {
    std::lock_guard l(mu_);
    lanStatus_ = status;
    typSms_ = typSms;
}

std::array<uint8_t, 220> Hub::netRecord() const {
    std::lock_guard l(mu_);
    return net_;
}

void Hub::setNetRecord(const std::array<uint8_t, 220>& record) {
    std::lock_guard l(mu_);
    net_ = record;
}

std::vector<std::array<uint8_t, 220>> Hub::netWrites() const {
    std::lock_guard l(mu_);
    return netWrites_;
}

bool Hub::searching() const {
    std::lock_guard l(mu_);
    return searching_;
}

int Hub::lastSearchMode() const {
    std::lock_guard l(mu_);
    return searchMode_;
}

// The sensor waits in joining_ and is counted down only by radio-memory reads made while
// searching.
void Hub::queueJoining(const Sensor& s, int polls) {
    std::lock_guard l(mu_);
    joining_.push_back({s, polls});
}

size_t Hub::pendingJoins() const {
    std::lock_guard l(mu_);
    return joining_.size();
}

void Hub::setRequestObserver(std::function<void(const LoggedRequest&)> observer) {
    std::lock_guard l(mu_);
    observer_ = std::move(observer);
}

std::vector<LoggedRequest> Hub::requests() const {
    std::lock_guard l(mu_);
    return log_;
}

size_t Hub::requestCount() const {
    std::lock_guard l(mu_);
    return log_.size();
}

void Hub::clearRequests() {
    std::lock_guard l(mu_);
    log_.clear();
}

bool Hub::waitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock l(mu_);
    // Woken by append() for each logged request. The predicate rechecks the count, so spurious
    // wakeups and requests logged before the call do no harm.
    return logged_.wait_for(l, timeout, [&] { return log_.size() >= n; });
}

void Hub::injectOnce(Fault f, int count) {
    std::lock_guard l(mu_);
    once_.insert(once_.end(), static_cast<size_t>(std::max(count, 0)), f);
}

void Hub::setPersistentFault(Fault f) {
    std::lock_guard l(mu_);
    persistent_ = f;
}

void Hub::setRandomFaults(double probability, uint32_t seed, std::vector<Fault> kinds) {
    std::lock_guard l(mu_);
    // With no kinds there are no random faults, which keeps nextFault from drawing from an empty
    // list.
    randomP_ = kinds.empty() ? 0.0 : probability;
    randomKinds_ = std::move(kinds);
    // Reseeding makes the fault sequence repeat for the same seed and the same requests.
    rng_.seed(seed);
}

void Hub::setReplyDelay(std::chrono::milliseconds d) {
    std::lock_guard l(mu_);
    replyDelay_ = d;
}

void Hub::setDelayFaultMs(std::chrono::milliseconds d) {
    std::lock_guard l(mu_);
    delayFault_ = d;
}

void Hub::setSilent(bool silent) {
    std::lock_guard l(mu_);
    silent_ = silent;
}

void Hub::clearFaults() {
    std::lock_guard l(mu_);
    once_.clear();
    persistent_ = Fault::None;
    randomP_ = 0.0;
    replyDelay_ = std::chrono::milliseconds(0);
    silent_ = false;
}

std::map<Fault, int> Hub::faultsApplied() const {
    std::lock_guard l(mu_);
    return applied_;
}

// Logs under the lock, then notifies waiters and calls a copy of the observer outside the lock. An
// observer may therefore call the hub's members without deadlocking on the non-recursive mutex.
void Hub::append(const Bytes& bytes, Transport via) {
    std::function<void(const LoggedRequest&)> observer;
    LoggedRequest entry{bytes, via, Clock::now()};
    {
        std::lock_guard l(mu_);
        log_.push_back(entry);
        observer = observer_;
    }
    logged_.notify_all();
    if (observer) {
        observer(entry);
    }
}

void Hub::logRequest(const Bytes& bytes, Transport via) {
    append(bytes, via);
}

Bytes Hub::handle(const Bytes& request) {
    return respond(request, Transport::Direct).frame;
}

Fault Hub::nextFault(bool write) {
    if (!once_.empty()) {
        const Fault f = once_.front();
        // A DroppedWrite at the front waits for a write: on a read it yields no fault and stays
        // queued, holding back the one-shot faults behind it.
        if (f == Fault::DroppedWrite && !write) {
            return Fault::None;
        }
        once_.erase(once_.begin());
        return f;
    }
    if (persistent_ != Fault::None) {
        return persistent_ == Fault::DroppedWrite && !write ? Fault::None : persistent_;
    }
    // Each call with randomP_ above zero draws once, plus once more for the kind, so reads advance
    // the sequence even when a drawn DroppedWrite is then discarded.
    if (randomP_ > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < randomP_) {
        const Fault f = randomKinds_[std::uniform_int_distribution<size_t>(0, randomKinds_.size() - 1)(rng_)];
        return f == Fault::DroppedWrite && !write ? Fault::None : f;
    }
    return Fault::None;
}

Reply Hub::respond(const Bytes& frame, Transport via, const Bytes* logAs) {
    // Logged before the lock is taken because append() locks on its own; silent mode and
    // unanswered frames are logged too.
    append(logAs ? *logAs : frame, via);
    std::lock_guard l(mu_);
    Reply r;
    r.identity = serial_;
    if (silent_) {
        return r;
    }
    // What a write may change, kept so that a dropped write can leave the hub as it was.
    const bool write = frame.size() > 2 && (frame[1] == kWrite || (frame[1] == kService && frame[2] == 0x03));
    const auto slots = slots_;
    const auto sensors = sensors_;
    const auto clockOffset = clockOffset_;
    const auto net = net_;
    const bool searching = searching_;
    const int searchMode = searchMode_;
    r.frame = answer(frame, via);
    // With no reply, no fault is drawn, so a one-shot fault waits for a request the hub answers.
    if (r.frame.empty()) {
        return r;
    }
    r.delay = replyDelay_;
    Bytes& f = r.frame;
    const Fault fault = nextFault(write);
    if (fault != Fault::None) {
        ++applied_[fault];
    }
    switch (fault) {
    case Fault::None:
        break;
    case Fault::NoReply:
        f.clear();
        break;
    case Fault::BadCrc:
        // Flips a data bit when the frame has data, else a register bit (a 7-byte echo has its
        // register changed), and leaves the CRC stale.
        f[f.size() > 7 ? 5 : 2] ^= 0x01;
        break;
    case Fault::SwappedCrc:
        std::swap(f[f.size() - 2], f[f.size() - 1]);
        if (f[f.size() - 2] == f[f.size() - 1]) {
            f[f.size() - 1] ^= 0xFF; // a CRC with two equal bytes cannot be spoiled by swapping
        }
        break;
    case Fault::WrongAddress:
        f[0] = static_cast<uint8_t>(f[0] + 1);
        repairCrc(f);
        break;
    case Fault::WrongFunction:
        f[1] = f[1] == kRead ? kWrite : kRead;
        repairCrc(f);
        break;
    case Fault::WrongRegister:
        f[2] = static_cast<uint8_t>(f[2] ^ 0x01);
        repairCrc(f);
        break;
    case Fault::WrongData:
        if (f.size() > 7) {
            f[5] = static_cast<uint8_t>(f[5] + 1);
            repairCrc(f);
        }
        break;
    case Fault::LaterClockEcho:
        if (clockWriteEcho(f)) {
            // The echoed date plus one second, computed through the naive count so carries roll
            // over: 24-12-31 23:59:59 comes back as 25-01-01 00:00:00.
            const auto echo = clockBytes(naiveFromFields({2000 + f[5], f[6], f[7], f[8], f[9], f[10]}) + 1);
            std::copy(echo.begin(), echo.end(), f.begin() + 5);
            repairCrc(f);
        }
        break;
    case Fault::NoDateClockEcho:
        if (clockWriteEcho(f)) {
            f[6] = 13;
            repairCrc(f);
        }
        break;
    case Fault::Hangup:
        // Half the reply, rounded down, goes out before the pause: 6 bytes of a 13-byte echo.
        r.stallAfter = f.size() / 2;
        r.stall = delayFault_;
        r.hangup = true;
        break;
    case Fault::ShortReply:
        // Cuts three bytes, the CRC and one more; a frame of three bytes or fewer keeps one byte.
        f.resize(f.size() > 3 ? f.size() - 3 : 1);
        break;
    case Fault::Delay:
        r.delay += delayFault_;
        break;
    case Fault::Stall:
        r.stallAfter = f.size() / 2;
        r.stall = delayFault_;
        break;
    case Fault::ForeignIdentity:
        r.identity = serial_ + 1;
        break;
    case Fault::OversizedLength:
        f.resize(kOversized);
        f[3] = static_cast<uint8_t>(kOversized >> 8);
        f[4] = static_cast<uint8_t>(kOversized & 0xFF);
        {
            // A reader that cuts the datagram at 1000 bytes and trusts the length would see a good CRC too.
            const uint16_t cut = crc16(f.data(), kCutFrame - 2);
            // Written before repairCrc so that the full-frame CRC also covers these two bytes.
            f[kCutFrame - 2] = static_cast<uint8_t>(cut);
            f[kCutFrame - 1] = static_cast<uint8_t>(cut >> 8);
        }
        repairCrc(f);
        break;
    case Fault::DroppedWrite:
        // The reply goes out as answered, while the state captured before answer() is put back.
        slots_ = slots;
        sensors_ = sensors;
        clockOffset_ = clockOffset;
        net_ = net;
        searching_ = searching;
        searchMode_ = searchMode;
        break;
    }
    return r;
}

Bytes Hub::readingReply(uint8_t address, uint16_t serial) const {
    const auto it =
        std::find_if(sensors_.begin(), sensors_.end(), [&](const Sensor& s) { return s.serial == serial; });
    // Runs under the lock taken in answer(). A sensor that is not stored, or whose answers is
    // false, gets no reply.
    if (it == sensors_.end() || !it->answers) {
        return {};
    }
    const Sensor& s = *it;
    const auto elapsed = Clock::now() - s.since;
    uint8_t signal = s.signal;
    if (!s.signalSteps.empty() && s.signalPeriod.count() > 0) {
        // Steps cycle by elapsed time: with a 2000 ms period, steps {80, 40} and 5 s elapsed, 5000
        // / 2000 = 2 and 2 mod 2 = 0, so the signal is 80.
        signal = s.signalSteps[static_cast<size_t>(elapsed / s.signalPeriod) % s.signalSteps.size()];
    }
    uint16_t age = s.ageMinutes;
    if (s.agingStep.count() > 0) {
        // With ageMinutes 5 and agingStep 100 ms, after 1 s the age is 5 + 10 = 15; it is capped
        // at 0xFFFF.
        age = static_cast<uint16_t>(std::min<int64_t>(0xFFFF, age + elapsed / s.agingStep));
    }
    // 26 data bytes in big-endian fields, which with the envelope make the 33-byte reply. The
    // counter goes high word first, and the page is sent as 24 bits.
    Bytes d;
    d.push_back(s.aux);
    d.push_back(s.errorFlag);
    putBe16(d, static_cast<uint16_t>(s.third));
    putBe16(d, static_cast<uint16_t>(s.value));
    d.push_back(s.humidity);
    putBe16(d, age);
    putBe16(d, 0);
    d.push_back(signal);
    d.push_back(s.battery);
    d.push_back(s.flags);
    d.push_back(s.kind);
    d.insert(d.end(), 3, 0);
    putBe16(d, static_cast<uint16_t>(static_cast<uint32_t>(s.counter) >> 16));
    putBe16(d, static_cast<uint16_t>(s.counter));
    d.push_back(0);
    d.push_back(static_cast<uint8_t>(s.page >> 16));
    putBe16(d, static_cast<uint16_t>(s.page));
    return buildFrame(address, kRead, 0x30, d);
}

Bytes Hub::answer(const Bytes& f, Transport via) {
    // Short or over-long frames, a length field that differs from the real size, and a bad CRC
    // (stored low byte first) all get no reply.
    if (f.size() < 7 || f.size() > kMaxFrame || be16(f, 3) != f.size() ||
        crc16(f.data(), f.size() - 2) != static_cast<uint16_t>(f[f.size() - 2] | f[f.size() - 1] << 8)) {
        return {};
    }
    const uint8_t a = f[0], fn = f[1], reg = f[2];
    const size_t n = f.size() - 7;
    const bool identity = fn == kService && (reg == 0xAB || reg == 0x00) && n == 0;
    // Over UDP the low byte of the serial also addresses the hub: serial 12345 (0x3039) answers
    // address 57 (0x39).
    const bool ours = a == busAddress_ || (identity && a == kIdentityAddress) ||
                      (via == Transport::Udp && (identity || a == static_cast<uint8_t>(serial_)));
    if (!ours) {
        return {};
    }
    const Bytes data(f.begin() + 5, f.end() - 2);
    // Rebuilt from the request's parts. Because the request passed the checks above, this gives
    // its own bytes back, and writes reply with it.
    const Bytes echo = buildFrame(a, fn, reg, data);
    if (identity) {
        // "Ok", then the serial and the soft word, both little-endian: 10 data bytes.
        Bytes d{'O', 'k'};
        putLe32(d, serial_);
        putLe32(d, softWord_);
        return buildFrame(a, fn, reg, d);
    }
    if (fn == kRead && reg == 0x04 && n == 0) {
        std::array<uint8_t, 6> c{};
        if (clockOverride_) {
            c = *clockOverride_;
        } else {
            c = clockBytes(localNaiveNow() + clockOffset_.count());
        }
        return buildFrame(a, fn, reg, Bytes(c.begin(), c.end()));
    }
    if (fn == kWrite && reg == 0x04 && n == 6) {
        // An invalid date, such as month 13, is still echoed but leaves the offset unchanged.
        if (validDate(data.data())) {
            clockOffset_ = std::chrono::seconds(
                naiveFromFields({2000 + data[0], data[1], data[2], data[3], data[4], data[5]}) -
                localNaiveNow());
        }
        return echo;
    }
    if (fn == kRead && reg == 0x31 && n == 0) {
        // Each read while searching counts down every queued sensor, so with polls 2 a sensor
        // first shows in the second read's reply. When no slot is free the loop stops, and that
        // entry and the ones after it stay queued for a later read.
        if (searching_) {
            for (auto it = joining_.begin(); it != joining_.end();) {
                if (--it->polls > 0) {
                    ++it;
                    continue;
                }
                const auto free = std::find_if(slots_.begin(), slots_.end(), emptySlot);
                if (free == slots_.end()) {
                    break;
                }
                *free = it->s.serial;
                // A stored reading for the same serial is replaced, and the new `since` restarts
                // its signal cycle and aging.
                std::erase_if(sensors_, [&](const Sensor& s) { return s.serial == it->s.serial; });
                sensors_.push_back(it->s);
                sensors_.back().since = Clock::now();
                it = joining_.erase(it);
            }
        }
        Bytes d;
        for (uint16_t slot : slots_) {
            putBe16(d, slot);
        }
        // 64 slots of two bytes each, then 32 zero bytes: 160 data bytes in all.
        d.insert(d.end(), 32, 0);
        return buildFrame(a, fn, reg, d);
    }
    if (fn == kRead && reg == 0x30 && n == 2) {
        return readingReply(a, be16(data, 0));
    }
    if (fn == kWrite && reg == 0x30 && n == 2) {
        // Every slot listing the serial is cleared and its reading is forgotten. The echo goes
        // back even when the serial was not listed.
        const uint16_t gone = be16(data, 0);
        for (auto& slot : slots_) {
            if (slot == gone) {
                slot = 0xFFFF;
            }
        }
        std::erase_if(sensors_, [&](const Sensor& s) { return s.serial == gone; });
        return echo;
    }
    if (fn == kService && reg == 0x0A && n == 0) {
        ++restarts_;
        searching_ = false;
        return buildFrame(a, fn, reg, {'O', 'K'});
    }
    if (fn == kService && reg == 0x42 && n == 0) {
        return buildFrame(a, fn, reg, {lanStatus_, typSms_, 0, 0, 0, 0});
    }
    if (fn == kWrite && reg == 0xFB && n == 0) {
        searching_ = true;
        return echo;
    }
    if (fn == kWrite && reg == 0xF6 && n == 1) {
        searchMode_ = data[0];
        // Mode 1 starts a search; any other mode only records itself and leaves a running search
        // on.
        searching_ = searching_ || data[0] == 1;
        return echo;
    }
    if (fn == kWrite && reg == 0xF9 && n == 0) {
        searching_ = false;
        return echo;
    }
    if (fn == kService && reg == 0x02 && n == 0) {
        // 220 bytes make a 227-byte reply, which is kMaxFrame.
        return buildFrame(a, fn, reg, Bytes(net_.begin(), net_.end()));
    }
    // Only a write of exactly 220 bytes is accepted, and each accepted record is also kept in
    // netWrites_.
    if (fn == kService && reg == 0x03 && n == net_.size()) {
        std::copy(data.begin(), data.end(), net_.begin());
        netWrites_.push_back(net_);
        return echo;
    }
    // Any other request gets no reply.
    return {};
}

} // namespace hubsim
