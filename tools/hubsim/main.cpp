// hubsim: the hub simulator as a program, for demos and process-level tests.
// Prints one READY line on stdout when every endpoint is up; ends cleanly on SIGTERM or SIGINT.

#include "hubsim.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

namespace {

// Help text printed by --help and after every usage error; the fault names listed at its end must
// stay in step with kFaults.
const char* const kUsage = R"(usage: hubsim [options]
  --pty PATH              serve the hub on a pseudo-terminal linked at PATH (repeatable)
  --silent-pty PATH       a pseudo-terminal that reads and never answers (repeatable)
  --baud N                keep a serial line's pace at N bit/s (11 bits a byte) on every --pty: a request
                          arrives when its last byte would, the reply follows 3.5 byte times later and
                          leaves no faster than the line carries it (default: as fast as the terminal)
  --udp                   serve the hub on UDP 0.0.0.0:9966 inside --netns, or with --real-network
  --real-network          let --udp serve the machine's own network (tests and demos use --netns)
  --udp-port N            UDP port (implies --udp)
  --udp-broadcast         reply by limited broadcast instead of unicast
  --netns NAME            run the UDP endpoint inside network namespace NAME
  --serial N              hub serial number (default 12345)
  --soft-word N           soft word: firmware bits 0-15, kind 16-23, variant 24-31 (default 0x03340102)
  --address N             bus address (default 1); 246 is always answered for the identity request
  --sensor S:K:V:H[:AGE[:SIG[:BAT]]]  a registered sensor: serial, kind, value, humidity byte, ...
  --sensors N             N generated registered sensors
  --signal-steps S:MS:V[,V...]  sensor S's signal takes these values in turn, each for MS milliseconds
  --aging S:MS            sensor S's reading grows one minute older every MS milliseconds (60000: real time)
  --quiet-sensor S        sensor S stays listed but never answers a reading request
  --join S:K:V:H[:POLLS]  a sensor that joins during a search after POLLS radio-memory reads
  --lan-status S:T        LAN status and typSMS bytes
  --fault NAME            a fault on every reply
  --fault-once NAME[:N]   a fault on the next N replies
  --random-faults P:SEED  a random fault with probability P
  --delay MS              delay every reply
  --silent                log requests, answer nothing
  --log FILE              append every request as a hex line to FILE ('-' = stderr)
faults: no-reply bad-crc swapped-crc wrong-address wrong-function wrong-register short-reply delay stall
        foreign-identity oversized-length dropped-write later-clock-echo
)";

// Maps each fault name accepted by --fault and --fault-once to the hub's fault; a name missing
// here is rejected as unknown.
const std::map<std::string, hubsim::Fault> kFaults = {
    {"no-reply", hubsim::Fault::NoReply},
    {"bad-crc", hubsim::Fault::BadCrc},
    {"swapped-crc", hubsim::Fault::SwappedCrc},
    {"wrong-address", hubsim::Fault::WrongAddress},
    {"wrong-function", hubsim::Fault::WrongFunction},
    {"wrong-register", hubsim::Fault::WrongRegister},
    {"short-reply", hubsim::Fault::ShortReply},
    {"delay", hubsim::Fault::Delay},
    {"stall", hubsim::Fault::Stall},
    {"foreign-identity", hubsim::Fault::ForeignIdentity},
    {"oversized-length", hubsim::Fault::OversizedLength},
    {"dropped-write", hubsim::Fault::DroppedWrite},
    {"later-clock-echo", hubsim::Fault::LaterClockEcho},
};

// Every bad argument ends the program here with exit status 2, which keeps usage errors apart from
// the status 1 of an endpoint that fails to start.
[[noreturn]] void usageError(const std::string& why) {
    std::cerr << "hubsim: " << why << "\n" << kUsage;
    std::exit(2);
}

// Base 0 lets a value be written in decimal, as 0x-prefixed hex or as 0-prefixed octal. All
// characters must be consumed, so "08" parses only its "0", leaves one character over and is
// rejected. Empty text and values that overflow a long throw, and those are rejected too.
long number(const std::string& text, long lo, long hi) {
    try {
        size_t used = 0;
        const long v = std::stol(text, &used, 0);
        if (used == text.size() && v >= lo && v <= hi) {
            return v;
        }
    } catch (const std::exception&) {
    }
    usageError("bad number '" + text + "'");
}

// Splits on ':'. Empty text gives no fields, and a trailing colon adds no empty field: "1:2:"
// gives two fields. An empty middle field, as in "1::2", is kept and then fails in number().
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string f; std::getline(ss, f, ':');) {
        out.push_back(f);
    }
    return out;
}

// Precondition: f holds at least four fields, which each caller checks. Serial 0 and 0xFFFF are
// outside the accepted range.
hubsim::Sensor sensorFrom(const std::vector<std::string>& f) {
    hubsim::Sensor s;
    s.serial = static_cast<uint16_t>(number(f[0], 1, 0xFFFE));
    s.kind = static_cast<uint8_t>(number(f[1], 0, 255));
    s.value = static_cast<int16_t>(number(f[2], -32768, 32767));
    s.humidity = static_cast<uint8_t>(number(f[3], 0, 255));
    return s;
}

// The empty name that --fault-once passes for an empty value also ends up in this error.
hubsim::Fault faultFrom(const std::string& name) {
    const auto it = kFaults.find(name);
    if (it == kFaults.end()) {
        usageError("unknown fault '" + name + "'");
    }
    return it->second;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    hubsim::Hub hub;
    std::vector<std::string> ptys, silentPtys;
    int baud = 0;
    bool udp = false;
    bool realNetwork = false;
    hubsim::UdpOptions udpOptions;
    std::string logPath;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& o = args[i];
        // Advances the shared index i, so the option's value is consumed here and never read as an
        // option. An option given last with no value ends the program.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                usageError(o + " needs a value");
            }
            return args[++i];
        };
        // Returns at once, so options after --help are never checked.
        if (o == "--help" || o == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (o == "--pty") {
            ptys.push_back(value());
        } else if (o == "--silent-pty") {
            silentPtys.push_back(value());
        } else if (o == "--baud") {
            // The value applies to every --pty. Left at 0, send() in the pty endpoint writes
            // without pacing.
            baud = static_cast<int>(number(value(), 50, 4000000));
        } else if (o == "--udp") {
            udp = true;
        } else if (o == "--udp-port") {
            udpOptions.port = static_cast<uint16_t>(number(value(), 1, 65535));
            udp = true;
        } else if (o == "--real-network") {
            realNetwork = true;
        } else if (o == "--udp-broadcast") {
            udpOptions.replyBroadcast = true;
        } else if (o == "--netns") {
            udpOptions.netns = value();
        } else if (o == "--serial") {
            hub.setSerial(static_cast<uint32_t>(number(value(), 0, 0xFFFFFFFFL)));
        } else if (o == "--soft-word") {
            hub.setSoftWord(static_cast<uint32_t>(number(value(), 0, 0xFFFFFFFFL)));
        } else if (o == "--address") {
            hub.setBusAddress(static_cast<uint8_t>(number(value(), 0, 255)));
        } else if (o == "--sensor") {
            // Four to seven fields; the optional age, signal and battery fields are positional, so
            // giving a battery value also requires an age and a signal.
            const auto f = fields(value());
            if (f.size() < 4 || f.size() > 7) {
                usageError("--sensor needs S:K:V:H[:AGE[:SIG[:BAT]]]");
            }
            hubsim::Sensor s = sensorFrom(f);
            if (f.size() > 4) {
                s.ageMinutes = static_cast<uint16_t>(number(f[4], 0, 65535));
            }
            if (f.size() > 5) {
                s.signal = static_cast<uint8_t>(number(f[5], 0, 255));
            }
            if (f.size() > 6) {
                s.battery = static_cast<uint8_t>(number(f[6], 0, 255));
            }
            if (hub.addSensor(s) < 0) {
                usageError("the radio memory holds 64 sensors");
            }
        } else if (o == "--sensors") {
            // Generated serials are 1001 upward and kinds cycle 0, 4, 6, 9 by k%4. For k=5: kind
            // 4, value 235, humidity 45, counter 5000, age 5, signal 65, battery 85. For k=6: kind
            // 6, humidity 1.
            const long n = number(value(), 0, 64);
            for (long k = 0; k < n; ++k) {
                hubsim::Sensor s;
                s.serial = static_cast<uint16_t>(1001 + k);
                s.kind = static_cast<uint8_t>(k % 4 == 1 ? 4 : k % 4 == 2 ? 6 : k % 4 == 3 ? 9 : 0);
                s.value = static_cast<int16_t>(200 + 7 * k);
                s.humidity = static_cast<uint8_t>(s.kind == 6 ? 1 : s.kind == 9 ? k % 2 : 40 + k % 30);
                s.counter = static_cast<int32_t>(1000 * k);
                s.ageMinutes = static_cast<uint16_t>(k % 10);
                s.signal = static_cast<uint8_t>(60 + k % 40);
                s.battery = static_cast<uint8_t>(90 - k % 50);
                s.flags = 1;
                hub.addSensor(s);
            }
        } else if (o == "--signal-steps" || o == "--aging" || o == "--quiet-sensor") {
            // These options edit a sensor that already exists, so they must come after the
            // --sensor or --sensors that creates it.
            const auto f = fields(value());
            const size_t need = o == "--signal-steps" ? 3 : o == "--aging" ? 2 : 1;
            if (f.size() != need) {
                usageError(o + ": wrong number of fields");
            }
            const auto serial = static_cast<uint16_t>(number(f[0], 1, 0xFFFE));
            auto s = hub.sensor(serial);
            if (!s) {
                usageError(o + ": give the sensor with --sensor or --sensors first");
            }
            if (o == "--quiet-sensor") {
                s->answers = false;
            } else if (o == "--aging") {
                // One millisecond to one day per step.
                s->agingStep = std::chrono::milliseconds(number(f[1], 1, 86400000));
            } else {
                s->signalPeriod = std::chrono::milliseconds(number(f[1], 1, 86400000));
                // The steps are split on commas, because colons already separate the fields; an
                // empty step such as "10,,20" is rejected.
                std::stringstream steps(f[2]);
                for (std::string v; std::getline(steps, v, ',');) {
                    s->signalSteps.push_back(static_cast<uint8_t>(number(v, 0, 255)));
                }
            }
            // The edited sensor is written back into the hub.
            hub.setSensor(*s);
        } else if (o == "--join") {
            const auto f = fields(value());
            if (f.size() < 4 || f.size() > 5) {
                usageError("--join needs S:K:V:H[:POLLS]");
            }
            // POLLS defaults to 2 when omitted.
            hub.queueJoining(sensorFrom(f), f.size() > 4 ? static_cast<int>(number(f[4], 0, 1000)) : 2);
        } else if (o == "--lan-status") {
            const auto f = fields(value());
            if (f.size() != 2) {
                usageError("--lan-status needs S:T");
            }
            hub.setLanStatus(static_cast<uint8_t>(number(f[0], 0, 255)),
                             static_cast<uint8_t>(number(f[1], 0, 255)));
        } else if (o == "--fault") {
            hub.setPersistentFault(faultFrom(value()));
        } else if (o == "--fault-once") {
            const auto f = fields(value());
            // N defaults to one reply.
            hub.injectOnce(faultFrom(f.empty() ? "" : f[0]),
                           f.size() > 1 ? static_cast<int>(number(f[1], 1, 1000000)) : 1);
        } else if (o == "--random-faults") {
            const auto f = fields(value());
            if (f.size() != 2) {
                usageError("--random-faults needs P:SEED");
            }
            // p stays -1 when the text does not parse, so the range check below rejects it too.
            double p = -1;
            try {
                p = std::stod(f[0]);
            } catch (const std::exception&) {
            }
            if (p < 0 || p > 1) {
                usageError("probability must be between 0 and 1");
            }
            hub.setRandomFaults(p, static_cast<uint32_t>(number(f[1], 0, 0xFFFFFFFFL)));
        } else if (o == "--delay") {
            hub.setReplyDelay(std::chrono::milliseconds(number(value(), 0, 600000)));
        } else if (o == "--silent") {
            hub.setSilent(true);
        } else if (o == "--log") {
            logPath = value();
        } else {
            usageError("unknown option '" + o + "'");
        }
    }
    // At least one endpoint must be requested, or there would be nothing to wait for.
    if (ptys.empty() && silentPtys.empty() && !udp) {
        usageError("nothing to serve: give --pty, --silent-pty or --udp");
    }
    // A netns name or an explicit --real-network is required before UDP is served at all.
    if (udp && udpOptions.netns.empty() && !realNetwork) {
        usageError("--udp would answer on the machine's own network: give --netns NAME, or --real-network "
                   "to mean it");
    }

    // Every thread inherits this mask, so the signals reach sigwait below and nothing else.
    sigset_t stopSignals;
    // The mask is set before the endpoints below are built; the PtyEndpoint constructor starts its
    // serving thread at once, and that thread takes the mask in force at that moment.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Opened in append mode, so requests from repeated runs accumulate in one file.
    std::ofstream logFile;
    std::ostream* log = nullptr;
    if (logPath == "-") {
        log = &std::cerr;
    } else if (!logPath.empty()) {
        logFile.open(logPath, std::ios::app);
        if (!logFile) {
            usageError("cannot open log " + logPath);
        }
        log = &logFile;
    }
    // The observer can be called from every endpoint's serving thread, so the mutex keeps whole
    // lines from interleaving, and std::endl flushes each line. The via names are indexed by the
    // Transport value, so their order must match it.
    std::mutex logMu;
    if (log) {
        hub.setRequestObserver([&](const hubsim::LoggedRequest& r) {
            static const char* const via[] = {"direct", "pty", "udp"};
            std::lock_guard l(logMu);
            *log << via[static_cast<int>(r.via)] << ' ' << hubsim::toHex(r.bytes) << std::endl;
        });
    }

    // Declared after the log stream, the mutex and the observer's captures, so these endpoints are
    // destroyed first when main returns. The pty destructor joins its thread and removes its link
    // before the log goes away.
    std::vector<std::unique_ptr<hubsim::PtyEndpoint>> endpoints;
    std::unique_ptr<hubsim::UdpEndpoint> udpEndpoint;
    try {
        for (const auto& path : ptys) {
            endpoints.push_back(std::make_unique<hubsim::PtyEndpoint>(&hub, path, baud));
        }
        for (const auto& path : silentPtys) {
            // With no hub, the serving thread reads and discards whatever arrives. These endpoints
            // get the default baud rather than --baud.
            endpoints.push_back(std::make_unique<hubsim::PtyEndpoint>(nullptr, path));
        }
        if (udp) {
            udpEndpoint = std::make_unique<hubsim::UdpEndpoint>(hub, udpOptions);
        }
    } catch (const std::exception& e) {
        std::cerr << "hubsim: " << e.what() << "\n";
        return 1;
    }

    std::string line = "READY";
    std::vector<std::string> all = ptys;
    all.insert(all.end(), silentPtys.begin(), silentPtys.end());
    for (size_t k = 0; k < all.size(); ++k) {
        line += (k ? "," : " pty=") + all[k];
    }
    if (udp) {
        line += " udp=0.0.0.0:" + std::to_string(udpOptions.port);
    }
    std::cout << line << std::endl;

    int sig = 0;
    // Blocks the main thread until SIGTERM or SIGINT is pending. Returning then runs the endpoint
    // destructors, which stop their threads and unlink the pty paths.
    sigwait(&stopSignals, &sig);
    return 0;
}
