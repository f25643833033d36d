// One exchange of the program's bounded HTTP exchange in a process of its own, for what a test
// process cannot arrange for itself once libcurl is set up or threads run:
//
//   exchange-child silent-name-server deadline|stop|crowd
//     Run in new user, mount and network namespaces (`unshare -rmn`): brings up the loopback,
//     listens for name queries on 127.0.0.1:53 and never answers them, makes the system's lookup
//     ask there alone, and asks http://silent.example.test/ with a deadline of 2 s, or of 30 s
//     with a stop asked at 1 s, or 20 times at once with a deadline of 2 s each. Prints
//     `elapsed=<ms> end=<timedOut|cancelled|...> queries=<n>` (the last to end; `mixed` when their ends differ).
//   exchange-child key-log URL AUTHORITY-PEM
//     Started with SSLKEYLOGFILE set, which main drops as the program's mains do; asks URL
//     trusting AUTHORITY-PEM beside the system's. Prints `status=<n> variable=<set|unset>`
//     (SSLKEYLOGFILE afterwards).

#include "common/BlockingHttp.h"
#include "common/Cancelled.h"
#include "common/TlsKeyLog.h"

#include <QFile>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

int fail(const char* what)
{
    std::printf("failed=%s: %s\n", what, std::strerror(errno));
    return 2;
}

bool loopbackUp()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = socket >= 0 && ::ioctl(socket, SIOCGIFFLAGS, &request) == 0
        && (request.ifr_flags |= IFF_UP, ::ioctl(socket, SIOCSIFFLAGS, &request) == 0);
    if (socket >= 0)
        ::close(socket);
    return up;
}

// Writes `text` to a file of its own and mounts it over `onto`.
bool mountText(const char* onto, const QByteArray& text)
{
    char path[] = "/tmp/exchange-child-XXXXXX";
    const int file = ::mkstemp(path);
    const bool written = file >= 0 && ::write(file, text.constData(), size_t(text.size())) == text.size();
    if (file >= 0)
        ::close(file);
    const bool mounted = written && ::mount(path, onto, nullptr, MS_BIND, nullptr) == 0;
    ::unlink(path);
    return mounted;
}

// Takes every query that comes to 127.0.0.1:53 and answers none, until the socket is shut down.
class SilentNameServer final {
public:
    bool listen()
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(53);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return false;
        m_reader = std::thread([this] {
            char query[1500];
            while (::recv(m_socket, query, sizeof query, 0) > 0)
                ++m_queries;
        });
        return true;
    }
    ~SilentNameServer()
    {
        if (m_socket < 0)
            return;
        ::shutdown(m_socket, SHUT_RDWR);
        if (m_reader.joinable())
            m_reader.join();
        ::close(m_socket);
    }
    int queries() const { return m_queries; }

private:
    int m_socket = -1;
    std::atomic<int> m_queries{0};
    std::thread m_reader;
};

QByteArray endOfAsking(bool stops, std::stop_token stop)
{
    try {
        const BlockingHttp::Answer answer = BlockingHttp::exchange(
            QNetworkRequest(QUrl(QStringLiteral("http://silent.example.test/"))), "GET", std::nullopt,
            {stops ? 30s : 2s, 1024}, std::move(stop));
        return answer.timedOut ? QByteArray("timedOut") : QByteArray("error-") + QByteArray::number(int(answer.error));
    } catch (const Cancelled&) {
        return "cancelled";
    }
}

int askSilentNameServer(const QByteArray& mode)
{
    if (!loopbackUp())
        return fail("loopback");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fail("private mounts");
    if (!mountText("/etc/resolv.conf", "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n")
        || !mountText("/etc/nsswitch.conf", "hosts: files dns\n"))
        return fail("mount");
    SilentNameServer server;
    if (!server.listen())
        return fail("listen");
    const bool stops = mode == "stop";
    std::stop_source stop;
    std::jthread stopper;
    const auto start = std::chrono::steady_clock::now();
    if (stops)
        stopper = std::jthread([&stop](std::stop_token ended) {
            // The stop is asked at 1 s, whatever the exchange is doing then.
            std::mutex lock;
            std::condition_variable_any asked;
            std::unique_lock held(lock);
            if (!asked.wait_for(held, ended, 1s, [] { return false; }))
                stop.request_stop();
        });
    const int exchanges = mode == "crowd" ? 20 : 1;
    std::vector<QByteArray> ends(static_cast<size_t>(exchanges));
    {
        std::vector<std::jthread> asking;
        for (int i = 0; i < exchanges; ++i)
            asking.emplace_back(
                [&ends, i, stops, token = stop.get_token()] { ends[size_t(i)] = endOfAsking(stops, token); });
    }
    const bool alike = std::all_of(ends.begin(), ends.end(),
                                   [&ends](const QByteArray& one) { return one == ends.front(); });
    const QByteArray end = alike ? ends.front() : QByteArray("mixed");
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                               - start);
    std::printf("elapsed=%lld end=%s queries=%d\n", static_cast<long long>(elapsed.count()), end.constData(),
                server.queries());
    return 0;
}

int askWithKeyLog(const char* url, const char* authority)
{
    QFile pem(QString::fromLocal8Bit(authority));
    if (!pem.open(QIODevice::ReadOnly))
        return fail("authority");
    QNetworkRequest request(QUrl(QString::fromLocal8Bit(url)));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(tls.caCertificates() + QSslCertificate::fromData(pem.readAll()));
    request.setSslConfiguration(tls);
    const BlockingHttp::Answer answer = BlockingHttp::exchange(request, "GET", std::nullopt, {20s, 1024}, {});
    std::printf("status=%d variable=%s\n", answer.status.value_or(0),
                qEnvironmentVariableIsSet("SSLKEYLOGFILE") ? "set" : "unset");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As each program's main does, before any thread starts.
    dropTlsKeyLogVariable();
    const int done = argc == 3 && std::strcmp(argv[1], "silent-name-server") == 0 ? askSilentNameServer(argv[2])
        : argc == 4 && std::strcmp(argv[1], "key-log") == 0                       ? askWithKeyLog(argv[2], argv[3])
                                                                                  : 64;
    std::fflush(stdout);
    return done;
}
