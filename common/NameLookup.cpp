#include "common/NameLookup.h"

#include "common/QuitStop.h"

#include <QHash>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <netdb.h>
#include <sys/socket.h>

namespace tavrin::NameLookup {

namespace {

using End = Found::End;

// Lookups left behind each hold a thread until the system's time-outs end them: each purpose
// has as many places of its own, so names that never answer for one leave the others theirs.
constexpr int lookupsAtOnce = 8;

struct Pending {
    bool done = false;
    Found found;
};

// Shared by the callers and the lookup threads. Never destroyed: a thread still looking up
// when the program ends finds it there.
struct Lookups {
    std::mutex lock;
    std::condition_variable changed;
    QHash<QByteArray, int> running; // by purpose
    QHash<QByteArray, std::shared_ptr<Pending>> pending; // by name: the one lookup of it running
};

Lookups& lookups()
{
    static Lookups* const shared = new Lookups;
    return *shared;
}

Found addressesOf(const QByteArray& host, int port, int flags)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    const QByteArray service = QByteArray::number(port);
    Found found;
    if (::getaddrinfo(host.constData(), service.constData(), &hints, &list) != 0)
        return found;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        char text[NI_MAXHOST] = {};
        if (::getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0)
            continue;
        const QByteArray address(text);
        if (!found.addresses.contains(address))
            found.addresses.append(address);
    }
    ::freeaddrinfo(list);
    found.end = found.addresses.isEmpty() ? End::unknown : End::found;
    return found;
}

bool stopped(const std::stop_token& stop)
{
    return stop.stop_requested() || quitStop::requested();
}

// Starts the lookup on a thread of its own, which hands its answer to `pending` and gives its
// place back; false when no thread could be made.
bool startLookup(const QByteArray& name, const QByteArray& purpose, int port, const std::shared_ptr<Pending>& pending)
{
    try {
        std::thread([name, purpose, port, pending] {
            const Found found = addressesOf(name, port, 0);
            Lookups& shared = lookups();
            const std::lock_guard held(shared.lock);
            pending->found = found;
            pending->done = true;
            --shared.running[purpose];
            shared.pending.remove(name);
            shared.changed.notify_all();
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

Found lookUp(const QByteArray& host, int port, std::chrono::steady_clock::time_point end, std::stop_token stop,
             const QByteArray& purpose)
{
    // A numeric address needs no name server.
    if (Found numeric = addressesOf(host, port, AI_NUMERICHOST); numeric.end == End::found)
        return numeric;
    // The port only sets the port of the answers, which are kept as numbers alone: one lookup
    // of a name serves every port.
    const QByteArray name = host.toLower();
    Lookups& shared = lookups();
    const auto wake = [&shared] {
        const std::lock_guard held(shared.lock);
        shared.changed.notify_all();
    };
    // Before the lock: a callback for a stop already asked runs at once, and each waits for its
    // run to end when it goes, after the lock is given back.
    const std::stop_callback onStop(stop, wake);
    const std::stop_callback onQuit(quitStop::token(), wake);
    const auto ending = [&] { return Found{stopped(stop) ? End::cancelled : End::timedOut, {}}; };
    std::unique_lock held(shared.lock);
    // A lookup of the same name already running is waited for, not made again beside it.
    std::shared_ptr<Pending> pending;
    if (!shared.changed.wait_until(held, end,
                                   [&] {
                                       pending = shared.pending.value(name);
                                       return stopped(stop) || pending || shared.running.value(purpose) < lookupsAtOnce;
                                   })
        || stopped(stop))
        return ending();
    if (!pending) {
        pending = std::make_shared<Pending>();
        ++shared.running[purpose];
        if (!startLookup(name, purpose, port, pending)) {
            --shared.running[purpose];
            return {};
        }
        shared.pending.insert(name, pending);
    }
    if (!shared.changed.wait_until(held, end, [&] { return stopped(stop) || pending->done; }) || !pending->done)
        return ending();
    return pending->found;
}

} // namespace tavrin::NameLookup
