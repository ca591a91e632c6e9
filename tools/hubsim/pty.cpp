#include "hubsim.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace hubsim {

namespace {

// A frame that stalls this long mid-way is dropped, so that the next request starts clean.
constexpr int kResyncMs = 200;

std::runtime_error sysError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// Writes everything, waiting for room; false when the stop pipe fires or the master fails.
bool writeAll(int fd, int stopFd, const Bytes& b) {
    size_t done = 0;
    while (done < b.size()) {
        const ssize_t w = ::write(fd, b.data() + done, b.size() - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        pollfd p[2] = {{fd, POLLOUT, 0}, {stopFd, POLLIN, 0}};
        ::poll(p, 2, 100);
        if (p[1].revents) {
            return false;
        }
    }
    return true;
}

// Sleeps `ms`, or less when the stop pipe fires; false when it fired.
bool pause(int stopFd, std::chrono::milliseconds ms) {
    if (ms.count() <= 0) {
        return true;
    }
    pollfd p{stopFd, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(ms.count())) == 0;
}

// Where the link `path` points; empty when it is no symbolic link.
std::string linkTarget(const std::string& path) {
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// Frees `path` for our link. Only a link to a pseudo-terminal, as a stopped simulator leaves it, is
// ours to replace; a device node, a file or anyone else's link is refused.
void claimLinkPath(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return;
        }
        throw sysError("cannot check " + path);
    }
    if (!S_ISLNK(st.st_mode) || linkTarget(path).rfind("/dev/pts/", 0) != 0) {
        throw std::runtime_error("refusing to replace " + path +
                                 ": it is not a link to a pseudo-terminal; give a path that does not exist");
    }
    if (::unlink(path.c_str()) != 0) {
        throw sysError("cannot remove the old link " + path);
    }
}

// Bytes a line at `baud` carries in about a millisecond; at least one.
size_t bytesPerWake(int baud) {
    return std::max<size_t>(1, static_cast<size_t>(baud / (1000 * kBitsPerByte)));
}

} // namespace

std::chrono::nanoseconds wireTime(size_t bytes, int baud) {
    if (baud <= 0) {
        return std::chrono::nanoseconds(0);
    }
    // Rounded up: a paced line is never faster than the real one.
    const auto bits = static_cast<long long>(bytes) * kBitsPerByte * 1'000'000'000LL;
    return std::chrono::nanoseconds((bits + baud - 1) / baud);
}

std::chrono::nanoseconds turnaround(int baud) {
    return wireTime(7, baud) / 2;
}

PtyEndpoint::PtyEndpoint(Hub* hub, std::string linkPath, int baud)
    : hub_(hub), baud_(std::max(0, baud)), link_(std::move(linkPath)) {
    claimLinkPath(link_);
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    if (::openpty(&master_, &slaveKeep_, name, &raw, nullptr) != 0) {
        throw sysError("openpty");
    }
    slave_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slaveKeep_, F_SETFD, FD_CLOEXEC);
    if (::pipe2(stop_, O_CLOEXEC) != 0) {
        const auto e = sysError("pipe");
        ::close(master_);
        ::close(slaveKeep_);
        throw e;
    }
    if (::symlink(slave_.c_str(), link_.c_str()) != 0) {
        const auto e = sysError("symlink " + link_);
        for (int fd : {master_, slaveKeep_, stop_[0], stop_[1]}) {
            ::close(fd);
        }
        throw e;
    }
    thread_ = std::thread([this] { serve(); });
}

PtyEndpoint::~PtyEndpoint() {
    const char bye = 1;
    (void)!::write(stop_[1], &bye, 1);
    thread_.join();
    if (linkTarget(link_) == slave_) {
        ::unlink(link_.c_str());
    }
    for (int fd : {master_, slaveKeep_, stop_[0], stop_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool PtyEndpoint::waitUntil(Clock::time_point t, bool dropInput) {
    for (;;) {
        const auto left = t - Clock::now();
        if (left <= Clock::duration::zero()) {
            return true;
        }
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        pollfd p[2] = {{stop_[0], POLLIN, 0}, {dropInput ? master_ : -1, POLLIN, 0}};
        if (::ppoll(p, 2, &ts, nullptr) < 0 && errno != EINTR) {
            return false;
        }
        if (p[0].revents) {
            return false;
        }
        if (p[1].revents & POLLIN) {
            uint8_t chunk[512];
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n > 0) {
                lost_ += static_cast<int>(n);
                if (hub_) {
                    hub_->logRequest(Bytes(chunk, chunk + n), Transport::Pty);
                }
            }
        }
    }
}

bool PtyEndpoint::send(const Bytes& b, Clock::time_point& lineFree) {
    if (baud_ == 0) {
        return writeAll(master_, stop_[0], b);
    }
    lineFree = std::max(lineFree, Clock::now());
    size_t done = 0;
    while (done < b.size()) {
        // Everything whose last stop bit has left by now goes at once, so a late wake-up does not add up.
        size_t due = done;
        const auto now = Clock::now();
        while (due < b.size() && lineFree + wireTime(due + 1, baud_) <= now) {
            ++due;
        }
        if (due > done) {
            if (!writeAll(master_, stop_[0],
                          Bytes(b.begin() + static_cast<long>(done), b.begin() + static_cast<long>(due)))) {
                return false;
            }
            done = due;
            continue;
        }
        // One wake-up per millisecond of line time, not per byte: a woken thread may wait for a processor,
        // and that wait lands at the end of the reply. No byte leaves before its time either way.
        const size_t next = std::min(b.size(), done + bytesPerWake(baud_));
        if (!waitUntil(lineFree + wireTime(next, baud_), true)) {
            return false;
        }
    }
    lineFree += wireTime(b.size(), baud_);
    return true;
}

void PtyEndpoint::serve() {
    if (baud_ > 0) {
        // A byte lasts under 100 us at 115200 baud; the default 50 us of timer slack would be half of it.
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    }
    Bytes buf;
    Clock::time_point lastByte = Clock::now();
    // When the bytes in `buf` have all come down the line (paced), or were read (unpaced).
    Clock::time_point lineIn = lastByte;
    for (;;) {
        pollfd p[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        const int timeout = buf.empty() ? -1 : kResyncMs;
        if (::poll(p, 2, timeout) < 0 && errno != EINTR) {
            return;
        }
        if (p[1].revents) {
            return;
        }
        if (!buf.empty() && Clock::now() - lastByte > std::chrono::milliseconds(kResyncMs)) {
            if (hub_) {
                hub_->logRequest(buf, Transport::Pty);
            }
            buf.clear();
        }
        if (!(p[0].revents & POLLIN)) {
            continue;
        }
        uint8_t chunk[512];
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0) {
            continue; // the simulator's own slave descriptor keeps the master from hanging up
        }
        lastByte = Clock::now();
        // The terminal hands over at once what a line would still be carrying.
        lineIn = std::max(lineIn, lastByte) + wireTime(static_cast<size_t>(n), baud_);
        if (!hub_) {
            continue;
        }
        buf.insert(buf.end(), chunk, chunk + n);
        while (buf.size() >= 5) {
            const size_t len = static_cast<size_t>(buf[3] << 8 | buf[4]);
            if (len < 7 || len > kMaxFrame) {
                // A real hub cannot buffer it either: drop everything and wait for a fresh request.
                ++refused_;
                hub_->logRequest(buf, Transport::Pty);
                buf.clear();
                break;
            }
            if (buf.size() < len) {
                break;
            }
            const Bytes frame(buf.begin(), buf.begin() + static_cast<long>(len));
            buf.erase(buf.begin(), buf.begin() + static_cast<long>(len));
            const Clock::time_point arrived = lineIn - wireTime(buf.size(), baud_);
            if (!waitUntil(arrived, false)) {
                return;
            }
            const Reply r = hub_->respond(frame, Transport::Pty);
            Clock::time_point lineOut = arrived + turnaround(baud_) + r.delay;
            if (!waitUntil(lineOut, false)) {
                return;
            }
            if (r.frame.empty()) {
                continue;
            }
            const auto split = r.frame.begin() + static_cast<long>(std::min(r.stallAfter, r.frame.size()));
            if (r.hangup) {
                // Both ends of the master side go: the client's next read fails as on an unplugged cable.
                if (send(Bytes(r.frame.begin(), split), lineOut)) {
                    pause(stop_[0], r.stall);
                }
                ::close(std::exchange(slaveKeep_, -1));
                ::close(std::exchange(master_, -1));
                return;
            }
            if (!send(Bytes(r.frame.begin(), split), lineOut) || !pause(stop_[0], r.stall) ||
                !send(Bytes(split, r.frame.end()), lineOut)) {
                return;
            }
            lineIn = std::max(lineIn, lineOut);
            ++sent_;
        }
    }
}

} // namespace hubsim
