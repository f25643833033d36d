// The change fingerprint of a folder holding 100,000 entries within three levels, against
// find printing every modification time, sorted, newest kept. Rounds alternate between the two;
// the newest time each found is compared.

#include "Tavrin/Records/Fingerprint.h"
#include "bench/support/BenchSupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

const int rounds = tavrin::bench::sized(5, 1);
constexpr int topFolders = 10;
const int subFolders = tavrin::bench::sized(100, 10);
// With the smaller sizes the tree holds 10 + 100 + 900 entries.
const int filesPerFolder = tavrin::bench::sized(99, 9); // 10 + 1,000 + 99,000 entries

void makeTree(const QString& root)
{
    for (int a = 0; a < topFolders; ++a) {
        for (int b = 0; b < subFolders; ++b) {
            const QString folder = QStringLiteral("%1/d%2/s%3").arg(root).arg(a).arg(b);
            // mkpath also creates the missing parents, so d0 comes into being together with d0/s0.
            QDir().mkpath(folder);
            for (int c = 0; c < filesPerFolder; ++c) {
                const QByteArray file = QFile::encodeName(folder + QStringLiteral("/f%1.txt").arg(c));
                // The files stay empty, since only their modification times count here. Each
                // descriptor is closed at once, so the loop never holds more than one of them.
                const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0)
                    tavrin::bench::fail(QStringLiteral("cannot create %1").arg(QString::fromUtf8(file)));
                ::close(fd);
            }
        }
    }
}

} // namespace

int main()
{
    using namespace tavrin;
    const QString root = QDir(bench::scratchDir()).filePath(QStringLiteral("tree"));
    makeTree(root);
    // find counts the root as depth 0, d as 1, s as 2 and the files as 3, so -maxdepth 3 just
    // reaches the files. %T@ prints seconds since the epoch; after the numeric sort the newest is
    // the last line.
    const QString peerCommand = QStringLiteral("find '%1' -maxdepth 3 -printf '%T@\\n' | sort -n | tail -1").arg(root);
    bench::header(
        QStringLiteral(
            "fingerprint_walk: the system walks 100,000 entries to depth 3 (one stat each, build folders skipped) and "
            "asks git for HEAD and its time (two git runs, which fail here: no repository); the peer is find printing "
            "every modification time, sorted, the newest kept. Best of %1 alternating rounds each")
            .arg(rounds));

    Fingerprint fingerprint;
    QByteArray newest;
    // Starting from the largest double lets the first round's time replace it through std::min.
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    // Taking turns spreads a slow spell of the machine over both sides. The tree does not change
    // between rounds, so the results kept from the last round stand for all of them.
    for (int round = 0; round < rounds; ++round) {
        system = std::min(system, bench::timeBest(1, [&] { fingerprint = Fingerprint::of(root); }));
        peer = std::min(peer, bench::timeShell(1, peerCommand, &newest));
    }
    const double found = newest.trimmed().toDouble();
    // Near 1.7e9 seconds neighbouring doubles lie about 2.4e-7 apart, so exact equality would be
    // too strict for a time that went through text. A missing mtime fails before it is
    // dereferenced and is printed as -1.
    if (!fingerprint.mtime || std::abs(*fingerprint.mtime - found) > 1e-5)
        bench::fail(QStringLiteral("newest times differ: %1 against %2")
                        .arg(fingerprint.mtime.value_or(-1), 0, 'f', 9)
                        .arg(found, 0, 'f', 9));
    bench::report(QStringLiteral("fingerprint_walk (100,000 entries to depth 3)"), system, peer,
                  QStringLiteral("find -maxdepth 3 -printf '%T@' | sort -n | tail -1"), bench::Aim::ratioAtMost(1.00));
    return 0;
}
