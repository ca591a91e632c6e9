/*
 * Turns SIGTERM, SIGHUP and SIGINT into bytes on a non-blocking pipe, so a caller can poll the
 * read end and handle a request to end outside the handler. KanalSygnalowKonca must run first: it
 * stores the write end that the handler uses. OproznijKanalSygnalow empties the bytes that are
 * waiting.
 */
#include "sygnaly.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

std::atomic<int> zapisKanalu{-1};

extern "C" void ZglosKoniec(int sygnal) {
    // errno is saved here and restored at the end, so the interrupted code never sees an error
    // left by the handler's write.
    const int zachowany = errno;
    const char bajt = static_cast<char>(sygnal);
    // A full pipe already holds a request to end: this one may be dropped.
    [[maybe_unused]] const ssize_t n = ::write(zapisKanalu.load(), &bajt, 1);
    errno = zachowany;
}

} // namespace

int KanalSygnalowKonca() {
    int potok[2];
    if (::pipe2(potok, O_CLOEXEC | O_NONBLOCK) != 0) {
        return -1;
    }
    zapisKanalu = potok[1];
    struct sigaction sa {};
    sa.sa_handler = ZglosKoniec;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    return potok[0];
}

void OproznijKanalSygnalow(int kanal) {
    char bufor[16];
    // The pipe is non-blocking, so this loop ends when read returns -1 with EAGAIN once the pipe
    // is empty.
    while (::read(kanal, bufor, sizeof bufor) > 0) {
    }
}

void IgnorujZerwanyPotok() {
    std::signal(SIGPIPE, SIG_IGN);
}

bool OdbiorcaOdszedl(int uchwyt) {
    pollfd p{uchwyt, 0, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP)) != 0;
}
