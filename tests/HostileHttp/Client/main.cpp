// Runs one client of the program's server exchange against one address, inside a memory limit
// of its own: `hostile-http-client CLIENT ADDRESS WARM-UP-ADDRESS CAP`. It first asks the warm-up
// address (a short answer), so that the libraries, threads and pools are there; then it limits
// its address space to what it holds then plus twice CAP plus 64 MiB, asks ADDRESS, and prints
// `elapsed=<ms> said=<the client's words>`. A client that passes the limit dies of it.

#include "HarniskRunApp/GraphSync/GraphSyncClient.h"
#include "QuillonKit/Wire/URLSessionTransport.h"
#include "Tavrin/AI/OpenAICompatibleBridge.h"
#include "Tavrin/Callouts/LinkReader.h"
#include "Tavrin/Ideas/MirevoClient.h"
#include "Tavrin/Phone/WebDavRecordStore.h"
#include "portfolio-library/Cloudflare/CloudflareApi.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <qcorotask.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

using namespace tavrin;

namespace {

using Client = std::function<QString(const QUrl&)>;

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
                 LinkReader reader(QUrl(QStringLiteral("https://www.youtube.com")), nullptr, std::chrono::seconds(10));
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
    } catch (const std::exception& error) {
        return QStringLiteral("failed: ") + QString::fromUtf8(error.what());
    }
}

rlim_t addressSpaceNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("VmSize:\\s+(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    return rlim_t(size.captured(1).toULongLong()) * 1024;
}

} // namespace

int main(int argc, char* argv[])
{
    // One malloc arena per thread would reserve 64 MiB of address space each: the limit is for
    // what the client holds.
    mallopt(M_ARENA_MAX, 1);
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const auto client = arguments.size() == 5 ? clients().find(arguments.at(1)) : clients().end();
    if (client == clients().end()) {
        std::fputs("usage: hostile-http-client CLIENT ADDRESS WARM-UP-ADDRESS CAP\n", stderr);
        return 2;
    }
    said(client->second, QUrl(arguments.at(3)));
    const rlim_t limit = addressSpaceNow() + 2 * rlim_t(arguments.at(4).toULongLong()) + (rlim_t(64) << 20);
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_AS, &bound) != 0)
        return 3;
    const auto start = std::chrono::steady_clock::now();
    const QString words = said(client->second, QUrl(arguments.at(2)));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                               - start);
    std::printf("elapsed=%lld said=%s\n", static_cast<long long>(elapsed.count()),
                words.simplified().left(300).toUtf8().constData());
    return 0;
}
