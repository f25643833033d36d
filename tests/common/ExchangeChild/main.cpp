// One exchange of the program's bounded HTTP exchange in a process of its own, for what a test
// process cannot arrange for itself once libcurl is set up or threads run:
//
//   exchange-child silent-name-server deadline|stop|crowd
//     Run in new user, mount and network namespaces (`unshare -rmn`): brings up the loopback,
//     listens for name queries on 127.0.0.1:53 and never answers them, makes the system's lookup
//     ask there alone, and asks http://silent.example.test/ with a deadline of 2 s, or of 30 s
//     with a stop asked at 1 s, or 20 times at once with a deadline of 2 s each. Prints
//     `elapsed=<ms> end=<timedOut|cancelled|...> queries=<n>` (the last to end; `mixed` when their ends differ).
//   exchange-child silent-name-server held
//     The same name server holds the lookups of eight links from outside; then a name of the
//     hosts file is asked for a service of the user's. Prints `held=<8|fewer> status=<n> elapsed=<ms>`.
//   exchange-child name-server-once
//     The name server answers the first lookup (127.0.0.1) and falls silent; asks a stand-in on
//     the loopback by that name. Prints `status=<n> elapsed=<ms> queries=<n>`.
//   exchange-child own-addresses
//     The loopback holds two public addresses beside its own; links from outside to them (see
//     readOwnAddresses).
//   exchange-child key-log URL AUTHORITY-PEM
//     Started with SSLKEYLOGFILE set, which main drops as the program's mains do; asks URL
//     trusting AUTHORITY-PEM beside the system's. Prints `status=<n> variable=<set|unset>`
//     (SSLKEYLOGFILE afterwards).

#include "NameServerStandIn.h"
#include "Tavrin/Callouts/LinkReader.h"
#include "common/BlockingHttp.h"
#include "common/Cancelled.h"
#include "common/TlsKeyLog.h"
#include "tests/support/HttpStub.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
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

#include <arpa/inet.h>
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

// The namespace's own network: its loopback up, its names from `hosts` first, then from the
// name server on its loopback. A failure's words; empty when all is set up.
const char* ownNetwork(const QByteArray& hosts)
{
    if (!loopbackUp())
        return "loopback";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "private mounts";
    if (!mountText("/etc/resolv.conf", "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n")
        || !mountText("/etc/nsswitch.conf", "hosts: files dns\n") || !mountText("/etc/hosts", hosts))
        return "mount";
    return "";
}

const QByteArray plainHosts = "127.0.0.1 localhost\n::1 localhost\n";

int askSilentNameServer(const QByteArray& mode)
{
    if (const char* failed = ownNetwork(plainHosts); *failed)
        return fail(failed);
    NameServerStandIn server(NameServerStandIn::Answers::never);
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

// The status of a GET of `url` (0 for none) and how long it took.
QByteArray statusOfAsking(const QUrl& url, std::chrono::milliseconds deadline, const QByteArray& purpose = {})
{
    const auto start = std::chrono::steady_clock::now();
    const BlockingHttp::Answer answer = BlockingHttp::exchange(QNetworkRequest(url), "GET", std::nullopt,
                                                               {deadline, 1024, {}, {}, purpose}, {});
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                               - start);
    return "status=" + QByteArray::number(answer.status.value_or(0))
        + " elapsed=" + QByteArray::number(elapsed.count());
}

// Eight names of links from outside held by a name server that never answers, then a name of
// the hosts file asked for a service of the user's.
int askBesideHeldLookups()
{
    if (const char* failed = ownNetwork(plainHosts + "127.0.0.1 known.test\n"); *failed)
        return fail(failed);
    NameServerStandIn server(NameServerStandIn::Answers::never);
    if (!server.listen())
        return fail("listen");
    test::HttpStub service;
    service.route("/", {200, "ok", {}, 0});
    std::stop_source stop;
    std::vector<std::jthread> held;
    for (int i = 0; i < 8; ++i)
        held.emplace_back([i, token = stop.get_token()] {
            try {
                BlockingHttp::exchange(QNetworkRequest(QUrl(QStringLiteral("http://held%1.example.test/").arg(i))),
                                       "GET", std::nullopt, {60s, 1024, {}, {}, "a link from outside"}, token);
            } catch (const Cancelled&) {
            }
        });
    const bool asked = server.waitForNames(8, 30s);
    const QByteArray said = statusOfAsking(QUrl(QStringLiteral("http://known.test:%1/").arg(service.port())), 5s);
    stop.request_stop();
    std::printf("held=%s %s\n", asked ? "8" : "fewer", said.constData());
    return 0;
}

// A name server that answers the first lookup and then falls silent: the exchange connects to
// what that lookup found, asking no more.
int askNameServerOnce()
{
    if (const char* failed = ownNetwork(plainHosts); *failed)
        return fail(failed);
    NameServerStandIn server(NameServerStandIn::Answers::once);
    if (!server.listen())
        return fail("listen");
    test::HttpStub service;
    service.route("/", {200, "ok", {}, 0});
    const QByteArray said = statusOfAsking(QUrl(QStringLiteral("http://once.example.test:%1/").arg(service.port())),
                                           5s);
    std::printf("%s queries=%d\n", said.constData(), server.queries());
    return 0;
}

// Gives the loopback `address` beside its own, as a second interface's would be.
bool addOwnAddress(const QHostAddress& address)
{
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, "lo:1", IFNAMSIZ - 1);
        auto* ipv4 = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
        ipv4->sin_family = AF_INET;
        ipv4->sin_addr.s_addr = htonl(address.toIPv4Address());
        bool added = socket >= 0 && ::ioctl(socket, SIOCSIFADDR, &request) == 0;
        ipv4->sin_addr.s_addr = INADDR_BROADCAST;
        added = added && ::ioctl(socket, SIOCSIFNETMASK, &request) == 0;
        if (socket >= 0)
            ::close(socket);
        return added;
    }
    struct {
        in6_addr address;
        quint32 prefixLength;
        int interfaceIndex;
    } request{};
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(&request.address, bytes.c, sizeof bytes.c);
    request.prefixLength = 128;
    request.interfaceIndex = int(::if_nametoindex("lo"));
    const int socket = ::socket(AF_INET6, SOCK_DGRAM, 0);
    const bool added = socket >= 0 && ::ioctl(socket, SIOCSIFADDR, &request) == 0;
    if (socket >= 0)
        ::close(socket);
    return added;
}

void printMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::printf("log=%s\n", message.toUtf8().constData());
}

// A page of this computer on every interface, also on two public addresses of its own, and links
// to it from outside: each asked directly and by a redirect. Prints `control=read|unread` (the
// page read where a stand-in is allowed), `link<n>=read|unread redirect<n>=read|unread` for each
// link, `reached=<requests the page saw besides the control's>` and the log's lines.
int readOwnAddresses()
{
    if (const char* failed = ownNetwork(plainHosts + "93.184.216.34 router.test\n"); *failed)
        return fail(failed);
    if (!addOwnAddress(QHostAddress(QStringLiteral("93.184.216.34")))
        || !addOwnAddress(QHostAddress(QStringLiteral("2606:4700:4700::1111"))))
        return fail("address");
    qInstallMessageHandler(printMessage);
    test::HttpStub page(QHostAddress::Any);
    page.route("/admin",
               {200, "<title>Router admin</title><p>WAN password hunter2</p>", {{"Content-Type", "text/html"}}, 0});
    test::HttpStub outside;
    const QStringList links{
        QStringLiteral("http://93.184.216.34:%1/admin"), QStringLiteral("http://[2606:4700:4700::1111]:%1/admin"),
        QStringLiteral("http://router.test:%1/admin"), QStringLiteral("http://[::ffff:93.184.216.34]:%1/admin"),
        QStringLiteral("http://[2002:5db8:d822::1]:%1/admin")};
    const auto read = [](LinkReader& reader, const QString& link) {
        return QCoro::waitFor(reader.fetchCapped(QUrl(link))).value_or(QByteArray()).contains("hunter2") ? "read"
                                                                                                         : "unread";
    };
    LinkReader allowing(QUrl(QStringLiteral("https://www.youtube.com")), nullptr, 15s,
                        {{QHostAddress(QStringLiteral("93.184.216.34")), page.port()}});
    std::printf("control=%s\n", read(allowing, links.front().arg(page.port())));
    const qsizetype controlRequests = page.requests().size();
    LinkReader reader(QUrl(QStringLiteral("https://www.youtube.com")), nullptr, 15s,
                      {{QHostAddress(QHostAddress::LocalHost), outside.port()}});
    for (qsizetype i = 0; i < links.size(); ++i) {
        const QString link = links[i].arg(page.port());
        outside.route("/hop" + QByteArray::number(i), {302, {}, {{"Location", link.toUtf8()}}, 0});
        const char* direct = read(reader, link);
        const char* redirected = read(reader, QStringLiteral("http://127.0.0.1:%1/hop%2").arg(outside.port()).arg(i));
        std::printf("link%lld=%s redirect%lld=%s\n", static_cast<long long>(i), direct, static_cast<long long>(i),
                    redirected);
    }
    std::printf("reached=%lld\n", static_cast<long long>(page.requests().size() - controlRequests));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As each program's main does, before any thread starts.
    dropTlsKeyLogVariable();
    // The stand-in servers' threads run event loops.
    QCoreApplication application(argc, argv);
    const QByteArray mode = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    const int done = argc == 3 && mode == "silent-name-server" && std::strcmp(argv[2], "held") == 0
        ? askBesideHeldLookups()
        : argc == 3 && mode == "silent-name-server" ? askSilentNameServer(argv[2])
        : argc == 2 && mode == "name-server-once"   ? askNameServerOnce()
        : argc == 2 && mode == "own-addresses"      ? readOwnAddresses()
        : argc == 4 && mode == "key-log"            ? askWithKeyLog(argv[2], argv[3])
                                                    : 64;
    std::fflush(stdout);
    return done;
}
