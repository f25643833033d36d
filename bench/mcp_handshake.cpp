// Process start plus the `initialize` round trip of brummholt-mcp, against the reference
// filesystem MCP server (node) doing the same handshake: start, one request, the answer.
// Both are started the same way, the same number of times, and both answers are checked.

#include "bench/support/BenchSupport.h"
#include "bench/support/ServerPipe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace tavrin;

namespace {

const int repeats = tavrin::bench::sized(10, 1);

// Best of `repeats`: from the start of the process to the whole answer line; the shutdown
// afterwards is not counted.
double handshake(int repeats, const QString& program, const QStringList& arguments)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        bench::ServerPipe server(program, arguments);
        const QByteArray answer = server.request(bench::initializeRequest(1));
        best = std::min(best, timer.nsecsElapsed() / 1e9);
        if (!answer.contains("\"protocolVersion\""))
            bench::fail(
                QStringLiteral("unexpected answer from %1: %2").arg(program, QString::fromUtf8(answer.left(300))));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    bench::isolateHome(bench::scratchDir());
    QCoreApplication app(argc, argv);
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty())
        bench::peerMissing(QStringLiteral("node is missing: run scripts/install-deps"));
    const QString folder = bench::scratchDir();
    const QString reference = bench::mcpClientPackages() + "/@modelcontextprotocol/server-filesystem/dist/index.js";
    bench::header(
        QStringLiteral(
            "mcp_handshake: process start plus the initialize round trip over a pipe, best of %1 each: brummholt-mcp "
            "against the reference filesystem server under node (node's own start counted, as the server's is)")
            .arg(repeats));
    // The first start of each warms the file cache; the best counts.
    const double system = handshake(repeats, bench::brummholtServer(),
                                    {"--root", folder, "--domain", "org.example.Bench"});
    const double peer = handshake(repeats, node, {reference, folder});
    bench::report("MCP process start + initialize", system, peer, "reference filesystem server under node",
                  bench::Aim::ratioAtMost(0.1));
    return 0;
}
