// The notes vault index over 5,000 notes (200 MB) in the five area folders, against ripgrep
// listing the files and then counting the markers the index reads (the callout id and the
// project kind in the front matter, the status block's begin marker) in every note. The
// system reads every note whole and keeps titles, project paths, callout ids and wiki links;
// the peer only lists and counts. Rounds alternate; the numbers of notes are compared.

#include "Tavrin/Callouts/ObsidianVault.h"
#include "bench/support/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace {

const int rounds = tavrin::bench::sized(5, 1);
const int notes = tavrin::bench::sized(5000, 200);
constexpr int projectEvery = 100; // 50 project notes
const qsizetype noteBytes = tavrin::bench::sized<qsizetype>(40 * 1024, 4 * 1024); // 5,000 x 40 KB = 200 MB

QByteArray filler(QRandomGenerator& random)
{
    static const QList<QByteArray> words{"harbour",   "export",  "dialog",  "beta", "tester", "plan", "Knoten",
                                         "einfärben", "release", "roadmap", "idea", "bug",    "sync", "vault"};
    QByteArray body;
    body.reserve(noteBytes);
    while (body.size() < noteBytes) {
        for (int i = 0; i < 12; ++i)
            body += words[random.bounded(words.size())] + ' ';
        if (random.bounded(8) == 0)
            body += "see [[Note " + QByteArray::number(random.bounded(notes)) + "|that note]] ";
        if (random.bounded(20) == 0)
            body += "#tag ";
        body += '\n';
    }
    return body;
}

void makeVault(const QString& root)
{
    const QStringList& areas = tavrin::ObsidianVault::areas();
    QRandomGenerator random(23);
    for (int i = 0; i < notes; ++i) {
        const QString folder = root + u'/' + areas[i % areas.size()] + QStringLiteral("/sub%1").arg(i % 7);
        QDir().mkpath(folder);
        QByteArray text = "---\n";
        if (i % projectEvery == 0)
            text += "art: Projekt\n---\n| Pfad: /w/p" + QByteArray::number(i) + " | active |\n"
                + "<!-- brummholt:stand:begin -->\n<!-- brummholt:stand:end -->\n";
        else
            text += "art: Idee\nzuruf_id: " + QByteArray::number(i) + "\n---\n";
        text += filler(random);
        QFile file(folder + QStringLiteral("/Note %1.md").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            tavrin::bench::fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    }
}

} // namespace

int main()
{
    using namespace tavrin;
    const QString root = QDir(bench::scratchDir()).filePath(QStringLiteral("Merkwarte"));
    makeVault(root);
    const QString peerCommand = QStringLiteral("rg --files '%1' | wc -l && rg -c -e '^zuruf_id:' -e '^art: Projekt' -e "
                                               "'brummholt:stand:begin' '%1' | wc -l")
                                    .arg(root);
    bench::header(QStringLiteral(
                      "vault_index: the system scans %1 notes (200 MB) into the vault index, reading every note whole "
                      "(front matter, project paths, wiki links); the peer is ripgrep listing the files, then counting "
                      "three markers in every note. Best of %2 alternating rounds each, warm cache")
                      .arg(notes)
                      .arg(rounds));

    ObsidianVault::Index index;
    QByteArray listed;
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    // The peer starts two programs (and wc) where the system starts none: their starts, over an
    // empty folder, are taken off.
    const QString empty = QDir(bench::scratchDir()).filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    const QString idleCommand = QString(peerCommand).replace(root, empty);
    bench::timeShell(1, peerCommand, &listed); // both sides read from the page cache
    for (int round = 0; round < rounds; ++round) {
        system = std::min(system, bench::timeBest(1, [&] { index = ObsidianVault::scan(root); }));
        peer = std::min(peer, bench::timeShellWork(1, peerCommand, idleCommand, &listed));
    }
    const QList<QByteArray> counts = listed.trimmed().split('\n');
    if (index.noteCount != notes || counts.value(0).trimmed().toInt() != notes
        || index.projectNotes.size() != notes / projectEvery || index.zurufIds.size() != notes - notes / projectEvery)
        bench::fail(QStringLiteral("the vault read differently: %1 notes indexed, ripgrep listed %2")
                        .arg(index.noteCount)
                        .arg(QString::fromUtf8(counts.value(0))));
    bench::report(QStringLiteral("vault_index (5,000 notes, 200 MB)"), system, peer,
                  QStringLiteral("rg --files, then rg -c for the markers, their starts taken off"),
                  bench::Aim::ratioAtMost(1.00));
    return 0;
}
