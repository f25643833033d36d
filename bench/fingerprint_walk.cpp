// The change fingerprint of a folder holding 100,000 entries within three levels, against
// find printing every modification time, sorted, newest kept.

#include "Tavrin/Records/Fingerprint.h"
#include "bench/support/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

constexpr int rounds = 5;
constexpr int topFolders = 10;
constexpr int subFolders = 100;
constexpr int filesPerFolder = 99; // 10 + 1,000 + 99,000 entries

void makeTree(const QString& root)
{
    for (int a = 0; a < topFolders; ++a) {
        for (int b = 0; b < subFolders; ++b) {
            const QString folder = QStringLiteral("%1/d%2/s%3").arg(root).arg(a).arg(b);
            QDir().mkpath(folder);
            for (int c = 0; c < filesPerFolder; ++c) {
                const QByteArray file = QFile::encodeName(folder + QStringLiteral("/f%1.txt").arg(c));
                const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0) {
                    std::fprintf(stderr, "cannot create %s\n", file.constData());
                    std::exit(1);
                }
                ::close(fd);
            }
        }
    }
}

QString newestByFind(const QString& root)
{
    QProcess shell;
    shell.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("find '%1' -maxdepth 3 -printf '%T@\\n' | sort -n | tail -1").arg(root)});
    shell.waitForFinished(-1);
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

} // namespace

int main()
{
    using namespace tavrin;
    const QString root = QDir(bench::scratchDir()).filePath(QStringLiteral("tree"));
    makeTree(root);
    const QString peerCommand =
        QStringLiteral("find '%1' -maxdepth 3 -printf '%T@\\n' | sort -n | tail -1 >/dev/null").arg(root);

    Fingerprint fingerprint;
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        system = std::min(system, bench::timeBest(1, [&] { fingerprint = Fingerprint::of(root); }));
        peer = std::min(peer, bench::timeShell(1, peerCommand));
    }
    const double found = newestByFind(root).toDouble();
    if (!fingerprint.mtime || std::abs(*fingerprint.mtime - found) > 1e-5) {
        std::fprintf(stderr, "newest times differ: %.9f against %.9f\n", fingerprint.mtime.value_or(-1), found);
        return 1;
    }
    bench::report(QStringLiteral("fingerprint_walk (100,000 entries to depth 3)"), system, peer,
                  QStringLiteral("find -maxdepth 3 -printf '%T@' | sort -n | tail -1"),
                  QStringLiteral("ratio <= 1.00"));
    return 0;
}
