// The notes vault read and searched for a mail's claim: every note of the five area folders read
// through its real path (a link out of the vault is never followed) and scored for the claim's
// words, against ripgrep listing the notes that hold any of the same words in the same folder.
// ripgrep only lists; the system also decodes every note, scores it and cuts the passages of the
// best three. Five alternating rounds, best of each side; both results are checked.

#include "Tavrin/Mail/MailVerify.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

using namespace tavrin;

namespace {

const int notes = tavrin::bench::sized(10000, 500);
const int repeats = tavrin::bench::sized(5, 1);
const QString query = QStringLiteral("Die Rechnung für Lindenhof ist fällig rechnung lindenhof");

void writeVault(const QString& root)
{
    const QStringList areas{QStringLiteral("00 Eingang"), QStringLiteral("10 Projekte"), QStringLiteral("20 Bereiche"),
                            QStringLiteral("30 Ressourcen"), QStringLiteral("40 Archiv")};
    for (int i = 0; i < notes; ++i) {
        const QString folder = root + u'/' + areas[i % areas.size()] + u'/' + QString::number(i % 40);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/Note ") + QString::number(i) + QStringLiteral(".md"));
        if (!file.open(QIODevice::WriteOnly))
            bench::fail(QStringLiteral("cannot write ") + file.fileName());
        QByteArray text = "---\nart: Notiz\ntags: [x]\n---\n# Note " + QByteArray::number(i) + "\n\n";
        for (int line = 0; line < 12; ++line)
            text += "Meeting notes about the weekly plan, line " + QByteArray::number(line) + " of the project.\n";
        if (i % 97 == 0)
            text += "Die Rechnung von Lindenhof ist am Freitag fällig.\n";
        file.write(text);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("rg")).isEmpty())
        bench::peerMissing(QStringLiteral("rg is missing: run scripts/install-deps"));
    bench::header(QStringLiteral("Vault read and search for one claim over 10,000 notes against ripgrep listing the "
                                 "notes with any of its words (ripgrep does not score or cut passages)."));
    const QString root = bench::scratchDir() + QStringLiteral("/Merkwarte");
    writeVault(root);

    QStringList patterns;
    for (const QString& word : MailVerify::words(query))
        patterns << QStringLiteral("-e '") + word + u'\'';
    const QString peerCommand = QStringLiteral("rg -l -i ") + patterns.join(u' ') + QStringLiteral(" '") + root + u'\'';
    // rg's own start, taken off its time: the system's side works in this process.
    const QString peerStart = QStringLiteral("rg -l -i -e x /dev/null; true");

    // The rounds alternate, so that a slower stretch of the machine falls on both sides alike.
    std::size_t read = 0;
    QList<MailVaultHit> hits;
    QByteArray listed;
    double system = std::numeric_limits<double>::max();
    double peerWhole = std::numeric_limits<double>::max();
    double peerStarting = std::numeric_limits<double>::max();
    for (int round = 0; round < repeats; ++round) {
        system = std::min(system, bench::timeBest(1, [&] {
                              const std::vector<MailVerify::VaultFile> files = MailVerify::loadVault(root);
                              read = files.size();
                              hits = MailVerify::search(query, files, MailVerify::hitsPerClaim);
                          }));
        peerWhole = std::min(peerWhole, bench::timeShell(1, peerCommand, &listed));
        peerStarting = std::min(peerStarting, bench::timeShell(1, peerStart));
    }
    const double peer = std::max(peerWhole - peerStarting, 1e-6);
    if (read != std::size_t(notes) || hits.size() != MailVerify::hitsPerClaim
        || !hits.front().passage.contains(QStringLiteral("Rechnung von Lindenhof")))
        bench::fail(QStringLiteral("the vault search read %1 notes and found %2").arg(read).arg(hits.size()));
    const int expected = (notes + 96) / 97;
    if (listed.count('\n') != expected)
        bench::fail(QStringLiteral("rg listed %1 notes, not %2").arg(listed.count('\n')).arg(expected));
    for (const MailVaultHit& hit : hits)
        if (!listed.contains(hit.relPath.toUtf8()))
            bench::fail(QStringLiteral("rg did not list ") + hit.relPath);
    bench::report(QStringLiteral("vault read and search (10,000 notes)"), system, peer, QStringLiteral("rg -l -i"),
                  bench::Aim::ratioAtMost(1));
    return 0;
}
