/*
 * Simulates a hub on a UDP port. The constructor starts a serving thread, which can first enter a
 * named network namespace. The thread then opens a nonblocking, broadcast-capable socket bound to
 * the configured port and reports success or an error back through a mutex and condition variable
 * before the constructor returns. The serving loop polls the socket and a stop pipe, keeps
 * datagrams whose leading four-byte little-endian identity addresses this hub, and hands the rest
 * of each one to the Hub for a reply. sendBack returns the reply either to the sender or as a
 * limited broadcast. Broadcasts the endpoint sends are remembered briefly, so their own copies
 * coming back are dropped.
 */
#include "hubsim.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace hubsim {

namespace {

// Identity that addresses every hub. Datagrams carrying it pass the serial filter in serve, but
// they are answered only when answerDiscovery is set.
constexpr uint32_t kEveryHub = 0xFFFFFFFF;
// A broadcast comes back to the sender within this time or not at all.
constexpr auto kEchoWindow = std::chrono::milliseconds(1000);

// Reads errno when called, so it must run before any other call that could change errno.
std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Assembles four bytes as a little-endian value: bytes 0x39 0x30 0x00 0x00 give 12345. The caller
// must have checked that four bytes exist.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

// Blocks until setup has published sock_ and error_. On failure it joins the thread, which has
// skipped serve, closes both pipe ends and throws, so a constructed endpoint always holds a bound
// socket.
UdpEndpoint::UdpEndpoint(Hub& hub, UdpOptions options) : hub_(hub), options_(std::move(options)) {
    // The read end is polled by serve next to the socket, and a byte written to the other end
    // stops the thread. The pipe is made before the thread starts so that it is always there to
    // poll.
    if (::pipe2(stop_, O_CLOEXEC) != 0) {
        throw std::runtime_error(errnoText("pipe"));
    }
    thread_ = std::thread([this] {
        setup();
        if (sock_ >= 0) {
            serve();
        }
    });
    std::unique_lock l(setupMu_);
    // The predicate covers a notify that happens before the wait begins, as well as spurious
    // wakeups.
    setupCv_.wait(l, [&] { return setupDone_; });
    if (sock_ < 0) {
        l.unlock();
        thread_.join();
        ::close(stop_[0]);
        ::close(stop_[1]);
        throw std::runtime_error(error_);
    }
}

UdpEndpoint::~UdpEndpoint() {
    // Any byte wakes both the main poll and the reply-delay poll in serve, and either one then
    // returns. Joining before closing keeps the thread from ever polling a closed descriptor.
    const char bye = 1;
    (void)!::write(stop_[1], &bye, 1);
    thread_.join();
    ::close(sock_);
    ::close(stop_[0]);
    ::close(stop_[1]);
}

// Runs on the serving thread: a namespace entered here applies to this thread and its socket only.
void UdpEndpoint::setup() {
    std::string err;
    int s = -1;
    if (!options_.netns.empty()) {
        const std::string path = "/var/run/netns/" + options_.netns;
        // A failed open and a failed setns are reported the same way. The namespace stays entered
        // after its descriptor is closed.
        const int ns = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (ns < 0 || ::setns(ns, CLONE_NEWNET) != 0) {
            err = errnoText("enter network namespace " + path);
        }
        if (ns >= 0) {
            ::close(ns);
        }
    }
    // The socket is created only once the namespace step has succeeded, so it lives in that
    // namespace.
    if (err.empty()) {
        s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const int one = 1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(options_.port);
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        // SO_BROADCAST is needed to send to the limited broadcast address, and IP_PKTINFO makes
        // each received datagram carry its arrival interface for sendBack. Any failing step
        // reports its own errno and closes the socket.
        if (s < 0 || ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
            ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0 ||
            ::setsockopt(s, IPPROTO_IP, IP_PKTINFO, &one, sizeof one) != 0 ||
            ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            err = errnoText("udp socket on port " + std::to_string(options_.port));
            if (s >= 0) {
                ::close(s);
            }
            s = -1;
        }
    }
    // Publishing under the mutex before notifying lets the constructor read sock_ and error_ as
    // one consistent pair.
    std::lock_guard l(setupMu_);
    sock_ = s;
    error_ = err;
    setupDone_ = true;
    setupCv_.notify_all();
}

void UdpEndpoint::serve() {
    struct Sent {
        Bytes bytes;
        Clock::time_point at;
    };
    // Entries are kept in send order, so expiry only ever trims from the front.
    std::deque<Sent> echoes;
    for (;;) {
        pollfd p[2] = {{sock_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        // An interrupted poll leaves every revents at zero, so the loop simply goes round again.
        if (::poll(p, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        // Any event on the stop pipe, hangup included, ends the loop.
        if (p[1].revents) {
            return;
        }
        if (!(p[0].revents & POLLIN)) {
            continue;
        }
        uint8_t buf[2048];
        alignas(cmsghdr) char control[256];
        sockaddr_in from{};
        iovec iov{buf, sizeof buf};
        msghdr msg{};
        msg.msg_name = &from;
        msg.msg_namelen = sizeof from;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(sock_, &msg, 0);
        if (n < 0) {
            continue;
        }
        // Stays 0 when no IP_PKTINFO message arrived with the datagram.
        int ifindex = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                ifindex = info.ipi_ifindex;
            }
        }
        const Bytes datagram(buf, buf + n);
        const auto now = Clock::now();
        // Entries older than kEchoWindow are dropped before matching, measured from this
        // datagram's arrival.
        while (!echoes.empty() && now - echoes.front().at > kEchoWindow) {
            echoes.pop_front();
        }
        // Each broadcast comes back once; consuming the match lets a byte-identical request through later.
        const auto echo =
            std::find_if(echoes.begin(), echoes.end(), [&](const Sent& s) { return s.bytes == datagram; });
        if (echo != echoes.end()) {
            echoes.erase(echo);
            continue;
        }
        // In reflect mode every datagram is logged and broadcast back unchanged without any
        // identity check. It is then remembered so that its returning copy is not reflected again.
        if (options_.reflect) {
            hub_.logRequest(datagram, Transport::Udp);
            sendBack(datagram, from, ifindex, true);
            echoes.push_back({datagram, Clock::now()});
            continue;
        }
        // Too short to carry an identity, so it is logged but never answered.
        if (datagram.size() < 4) {
            hub_.logRequest(datagram, Transport::Udp);
            continue;
        }
        // Datagrams for other hubs (their requests, their broadcast replies) are not this hub's requests.
        const uint32_t identity = le32(datagram.data());
        if (identity != kEveryHub && identity != hub_.serial()) {
            continue;
        }
        const Bytes frame(datagram.begin() + 4, datagram.end());
        if (!options_.answerDiscovery && identity == kEveryHub) {
            continue;
        }
        // An empty reply frame means this hub stays silent.
        const Reply r = hub_.respond(frame, Transport::Udp, &datagram);
        if (r.frame.empty()) {
            continue;
        }
        // The delay is waited out on the stop pipe. A stop byte or a poll error ends the loop, and
        // only a timeout (0) goes on to reply.
        if (r.delay.count() > 0) {
            pollfd w{stop_[0], POLLIN, 0};
            if (::poll(&w, 1, static_cast<int>(r.delay.count())) != 0) {
                return;
            }
        }
        // The reply is prefixed with r.identity in little-endian order, so 12345 becomes 39 30 00
        // 00.
        Bytes out{static_cast<uint8_t>(r.identity), static_cast<uint8_t>(r.identity >> 8),
                  static_cast<uint8_t>(r.identity >> 16), static_cast<uint8_t>(r.identity >> 24)};
        out.insert(out.end(), r.frame.begin(), r.frame.end());
        // The reply is recorded before it is sent, so the copy that comes back is dropped.
        if (options_.replyBroadcast) {
            echoes.push_back({out, Clock::now()});
        }
        sendBack(out, from, ifindex, options_.replyBroadcast);
    }
}

void UdpEndpoint::sendBack(const Bytes& out, const sockaddr_in& from, int ifindex, bool broadcast) {
    sockaddr_in to = from;
    // The iovec needs a mutable pointer, so the bytes are sent from a local copy.
    Bytes copy = out;
    iovec oiov{copy.data(), copy.size()};
    msghdr o{};
    o.msg_name = &to;
    o.msg_namelen = sizeof to;
    o.msg_iov = &oiov;
    o.msg_iovlen = 1;
    // Sized for exactly one in_pktinfo message and zeroed.
    alignas(cmsghdr) char ocontrol[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    if (broadcast) {
        to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        to.sin_port = htons(options_.port);
        // The limited broadcast has no route of its own: send it out where the request came in.
        o.msg_control = ocontrol;
        o.msg_controllen = sizeof ocontrol;
        cmsghdr* c = CMSG_FIRSTHDR(&o);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_ifindex = ifindex;
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
    }
    ::sendmsg(sock_, &o, 0);
}

} // namespace hubsim
