// Runs one client of the program's server exchange against one address, inside a memory limit
// of its own: `hostile-http-client CLIENT ADDRESS WARM-UP-ADDRESS CAP`. It first asks the warm-up
// address (a short answer), so that the libraries, threads and pools are there; then it limits
// its address space to what it holds then plus twice CAP plus 64 MiB, asks ADDRESS, and prints
// `elapsed=<ms> said=<the client's words>`. A client that passes the limit dies of it.
// The client "mcp-scan" is the real brummholt-mcp in a process of its own: its warm-up is a
// listener of this program that takes its request, which is when its address space is measured;
// then it runs in the same limit, and its words are its error output and its exit status.

#include "HarniskRunApp/GraphSync/GraphSyncClient.h"
#include "QuillonKit/Wire/URLSessionTransport.h"
#include "Tavrin/AI/OpenAICompatibleBridge.h"
#include "Tavrin/Callouts/LinkReader.h"
#include "Tavrin/Display/Trmnl/TrmnlTransport.h"
#include "Tavrin/Ideas/MirevoClient.h"
#include "Tavrin/Phone/WebDavRecordStore.h"
#include "portfolio-library/Cloudflare/CloudflareApi.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <qcorotask.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <new>

using namespace tavrin;

namespace {

using Client = std::function<QString(const QUrl&)>;

// A client that ran out of its address space passed the limit, whatever it made of that: never
// a failure in its own words.
const QString outOfMemory = QStringLiteral("out of memory");

QString withoutSlash(const QUrl& url)
{
    QString text = url.toString();
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// The words of a coroutine client: QCoro::waitFor cannot carry an exception out, so they are
// caught inside.
QCoro::Task<QString> wordsOf(std::function<QCoro::Task<QString>()> client)
{
    try {
        auto task = client();
        co_return co_await task;
    } catch (const std::bad_alloc&) {
        co_return outOfMemory;
    } catch (const std::exception& error) {
        co_return QStringLiteral("failed: ") + QString::fromUtf8(error.what());
    }
}

QString awaited(std::function<QCoro::Task<QString>()> client)
{
    return QCoro::waitFor(wordsOf(std::move(client)));
}

const std::map<QString, Client>& clients()
{
    static const std::map<QString, Client> table{
        {QStringLiteral("kit"),
         [](const QUrl& url) {
             quillon::KitRequest request;
             request.url = url.resolved(QUrl(QStringLiteral("v1/session")));
             request.timeout = std::chrono::seconds(10);
             return awaited([request]() -> QCoro::Task<QString> {
                 quillon::URLSessionTransport transport;
                 auto sending = transport.send(request);
                 const quillon::KitResponse response = co_await sending;
                 co_return QStringLiteral("HTTP %1").arg(response.statusCode);
             });
         }},
        {QStringLiteral("ideas"),
         [](const QUrl& url) { return MirevoClient(withoutSlash(url), MirevoClient::live()).me(QStringLiteral("t")); }},
        {QStringLiteral("graph-sync"),
         [](const QUrl& url) {
             const auto outcome =
                 runapp::GraphSyncClient(url, runapp::GraphSyncAuthentication::nothing()).listProjects();
             return outcome ? QStringLiteral("listed") : QStringLiteral("failed: ") + outcome.error().description();
         }},
        {QStringLiteral("links"),
         [](const QUrl& url) {
             return awaited([url]() -> QCoro::Task<QString> {
                 // The hostile server is on this machine: reached as the stand-in it is.
                 const quint16 port = quint16(url.port());
                 LinkReader reader(QUrl(QStringLiteral("https://www.youtube.com")), nullptr, std::chrono::seconds(10),
                                   {{QHostAddress(QHostAddress::LocalHost), port},
                                    {QHostAddress(QHostAddress::LocalHostIPv6), port}});
                 auto reading = reader.fetchPageText(url);
                 const QString text = co_await reading;
                 co_return QStringLiteral("%1 characters").arg(text.size());
             });
         }},
        {QStringLiteral("cloudflare"),
         [](const QUrl& url) {
             Cloudflare::Api(QStringLiteral("token"), withoutSlash(url)).get(QStringLiteral("/zones"));
             return QStringLiteral("listed");
         }},
        {QStringLiteral("ai"),
         [](const QUrl& url) {
             return OpenAICompatibleBridge(withoutSlash(url), std::nullopt, QStringLiteral("m"), 5).models().join(u',');
         }},
        {QStringLiteral("trmnl"),
         [](const QUrl& url) {
             return awaited([url]() -> QCoro::Task<QString> {
                 auto posting = TrmnlTransport::post(
                     url.resolved(QUrl(QStringLiteral("api/custom_plugins/0f8fad5b-d9cb-469f-a165-70867728950e"))),
                     {{QStringLiteral("a"), QStringLiteral("b")}}, TrmnlEndpoint{url.host(), {}});
                 const TrmnlOutcome outcome = co_await posting;
                 co_return outcome.kind == TrmnlOutcome::Kind::sent
                     ? QStringLiteral("sent")
                     : QStringLiteral("failed: ") + outcome.description();
             });
         }},
        {QStringLiteral("phone"),
         [](const QUrl& url) {
             return QString::number(
                 WebDavRecordStore(url, QStringLiteral("u"), QStringLiteral("p")).versions({}).size());
         }},
    };
    return table;
}

QString said(const Client& client, const QUrl& url)
{
    try {
        return client(url);
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    } catch (const std::exception& error) {
        return QStringLiteral("failed: ") + QString::fromUtf8(error.what());
    }
}

rlim_t addressSpaceOf(const QString& process)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("VmSize:\\s+(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    return rlim_t(size.captured(1).toULongLong()) * 1024;
}

rlim_t limitFor(rlim_t baseline, const QString& cap)
{
    return baseline + 2 * rlim_t(cap.toULongLong()) + (rlim_t(64) << 20);
}

void report(std::chrono::steady_clock::time_point start, const QString& words)
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                               - start);
    std::printf("elapsed=%lld said=%s\n", static_cast<long long>(elapsed.count()),
                words.simplified().left(300).toUtf8().constData());
}

// A sanitizer's runtime starts only in an unlimited address space (ThreadSanitizer re-executes
// itself to lift the limit and fails, AddressSanitizer cannot map its shadow), so in such a build
// the scan's child runs without one: its memory bound is held by the plain build's run. The
// clients in this process limit themselves after the runtime started and keep theirs.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool childStartsInALimit = false;
#else
constexpr bool childStartsInALimit = true;
#endif

// `brummholt-mcp cloudflare scan` with `base` as its Cloudflare API, in an address space of at
// most `limit` bytes (none when 0). One malloc arena, as in this program.
void startScan(QProcess& process, const QString& base, rlim_t limit)
{
    if (!childStartsInALimit)
        limit = 0;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRUMMHOLT_CLOUDFLARE_API"), base);
    environment.insert(QStringLiteral("CLOUDFLARE_API_TOKEN"),
                       QStringLiteral("hostile-servers-token-0123456789abcdef"));
    environment.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([limit] {
        const rlimit bound{limit, limit};
        if (limit != 0 && setrlimit(RLIMIT_AS, &bound) != 0)
            _exit(3);
    });
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../../../brummholt_mcp/brummholt-mcp"),
                  {QStringLiteral("cloudflare"), QStringLiteral("scan"), QStringLiteral("--domain"),
                   QStringLiteral("com.example.hostile-test")});
    process.closeWriteChannel();
}

// The scan's address space when its first request has come whole to a listener here: all it
// holds before an answer.
rlim_t scanBaseline()
{
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost))
        return 0;
    QProcess process;
    startScan(process, QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort()), 0);
    rlim_t size = 0;
    if (listener.waitForNewConnection(60000)) {
        QTcpSocket* request = listener.nextPendingConnection();
        QByteArray head;
        while (!head.contains("\r\n\r\n") && head.size() < 65536 && request->waitForReadyRead(60000))
            head += request->readAll();
        if (head.contains("\r\n\r\n"))
            size = addressSpaceOf(QString::number(process.processId()));
    }
    process.kill();
    process.waitForFinished(60000);
    return size;
}

// The scan's words: "failed: " and its error output when it ends with status 1 and says why.
QString scanWords(const QString& base, rlim_t limit)
{
    QProcess process;
    startScan(process, base, limit);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished(60000);
        return QStringLiteral("still running");
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("crashed");
    const QString error = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // Its catch-all says an exception's own text.
    if (error.contains(QLatin1String("bad_alloc")))
        return outOfMemory + QStringLiteral(": ") + error;
    const QString words = QStringLiteral("exit %1: %2").arg(process.exitCode()).arg(error);
    return process.exitCode() == 1 && !error.isEmpty() ? QStringLiteral("failed: ") + words : words;
}

int runScan(const QString& base, const QString& cap)
{
    const rlim_t baseline = scanBaseline();
    if (baseline == 0)
        return 3;
    const auto start = std::chrono::steady_clock::now();
    report(start, scanWords(base, limitFor(baseline, cap)));
    return 0;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks mapped in its quarantine, 256 MiB of them by default: far
// past the limit's headroom, so a client that frees as it goes (a body read a byte at a time
// regrows its buffer) would run out of address space that a plain build hands back, and its
// leak check at the end could not map its stack. A quarantine inside the headroom still catches
// a use of what was freed lately.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}
#endif

int main(int argc, char* argv[])
{
    // One malloc arena per thread would reserve 64 MiB of address space each: the limit is for
    // what the client holds.
    mallopt(M_ARENA_MAX, 1);
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("mcp-scan"))
        return runScan(withoutSlash(QUrl(arguments.at(2))), arguments.at(4));
    const auto client = arguments.size() == 5 ? clients().find(arguments.at(1)) : clients().end();
    if (client == clients().end()) {
        std::fputs("usage: hostile-http-client CLIENT ADDRESS WARM-UP-ADDRESS CAP\n", stderr);
        return 2;
    }
    said(client->second, QUrl(arguments.at(3)));
    const rlim_t limit = limitFor(addressSpaceOf(QStringLiteral("self")), arguments.at(4));
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_AS, &bound) != 0)
        return 3;
    const auto start = std::chrono::steady_clock::now();
    report(start, said(client->second, QUrl(arguments.at(2))));
    return 0;
}
