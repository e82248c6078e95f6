/*
 * Turns SIGTERM and SIGINT into a Qt signal through a socket pair. The handler writes one byte
 * into one end, a QSocketNotifier on the other end wakes the event loop, and drain empties the
 * socket and emits requested. The handler and every object share the file-level descriptors.
 */
#include "termination_requests.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace velora {

namespace {

int g_wakeFds[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe already holds a pending request.
    [[maybe_unused]] const ssize_t written = ::write(g_wakeFds[0], &byte, 1);
}

} // namespace

TerminationRequests::TerminationRequests(QObject* parent)
    : QObject(parent) {
    // Non-blocking, so the handler's write never stalls and drain's loop stops when the socket is
    // empty. On failure no handler is installed and the destructor does nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_wakeFds) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(g_wakeFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationRequests::drain);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls that the signal interrupts resume instead of failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationRequests::~TerminationRequests() {
    if (notifier_ == nullptr) {
        return;
    }
    // Default actions come back before the descriptors close, so the handler never writes to a
    // closed one.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    ::close(g_wakeFds[0]);
    ::close(g_wakeFds[1]);
    g_wakeFds[0] = g_wakeFds[1] = -1;
}

void TerminationRequests::drain() {
    char buffer[16];
    // Several signals that arrive before this runs give a single requested.
    while (::read(g_wakeFds[1], buffer, sizeof buffer) > 0) {
    }
    emit requested();
}

} // namespace velora
