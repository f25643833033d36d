// The graph sync client's three costs, each against a peer doing the same work:
//   1. the canonical writer on 100,000 generated values, against the JavaScript engine writing
//      the same values through the test oracle (its run less a run that only reads them); the
//      outputs must be equal (aim: at least the engine's speed);
//   2. the state digest of 100,000 rows of 1 KB, against `sort` and `sha256sum` over the same
//      row lines (the digest's bytes are those lines in that order); the digests must be equal
//      (aim: at most 1.3 × the peer);
//   3. a delta plan with 1 % of those rows changed, against the SHA-256 of every row's payload
//      as lower-case hex in this process: the fingerprint the plan must build (its stored form)
//      holds exactly those digests, so no plan hashes less. The digests must be equal; the figure
//      shows what the plan adds to that hashing: matching the rows by table and key, putting the
//      new fingerprint in state row order and reading the changed payloads (aim: at most 1.3 ×
//      the hashing, as the digest's own).

#include "HarniskRunApp/GraphSync/GraphSyncDeltaPlanner.h"
#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateBuilder.h"
#include "bench/support/BenchSupport.h"
#include "common/Sha256.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

const QString oracle = QStringLiteral(TAVRIN_SOURCE_DIR "/tests/HarniskRunApp/GraphSync/canonical-oracle.js");
// The values of the writer and the rows of the digest.
const int itemCount = bench::sized(100000, 2000);

void canonicalWriter(const QString& node)
{
    const QString lines = bench::scratchDir() + QStringLiteral("/values.txt");
    const QByteArray generated = bench::shellOutput(QStringLiteral("'%1' '%2' 62 %3").arg(node, oracle).arg(itemCount));
    QFile file(lines);
    if (!file.open(QIODevice::WriteOnly) || file.write(generated) != generated.size())
        bench::fail(QStringLiteral("cannot write the values"));
    file.close();
    std::vector<GraphSyncJsonValue> values;
    for (const QByteArray& line : generated.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(line.left(line.indexOf('\t')));
        values.push_back(GraphSyncJsonValue::fromJson(document.array().at(0)));
    }
    QByteArray ours;
    const double system = bench::timeBest(3, [&] {
        ours.clear();
        for (const GraphSyncJsonValue& value : values)
            ours += value.canonicalJsonString() + '\n';
    });
    QByteArray theirs;
    const double peer = bench::timeShellWork(3, QStringLiteral("'%1' '%2' --canonical '%3'").arg(node, oracle, lines),
                                             QStringLiteral("'%1' '%2' --parse '%3'").arg(node, oracle, lines),
                                             &theirs);
    if (ours != theirs)
        bench::fail(QStringLiteral("the writer and the engine disagree"));
    bench::report(QStringLiteral("canonical writer, %1 values").arg(itemCount), system, peer,
                  QStringLiteral("node, the test oracle's writer"), bench::Aim::ratioAtMost(1.0));
}

std::vector<GraphSyncStateRow> rowsOfOneKilobyte(int count)
{
    QRandomGenerator random(62);
    std::vector<GraphSyncStateRow> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        QString body;
        for (int c = 0; c < 960; ++c)
            body += QChar(u'a' + char16_t(random.bounded(26)));
        rows.push_back(GraphSyncStateBuilder::makeRow(
            QStringLiteral("table%1").arg(random.bounded(10)), QStringLiteral("row%1").arg(random.generate()),
            QVariantMap{{QStringLiteral("body"), body}, {QStringLiteral("n"), i}}));
    }
    return rows;
}

void digestAndPlan()
{
    std::vector<GraphSyncStateRow> rows = rowsOfOneKilobyte(itemCount);
    const QString path = bench::scratchDir() + QStringLiteral("/rows.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        bench::fail(QStringLiteral("cannot write the rows"));
    for (const GraphSyncStateRow& row : rows)
        file.write(row.tableName.toUtf8() + '\x1F' + row.rowKey.toUtf8() + '\x1F' + row.payloadJson.toUtf8() + '\n');
    file.close();
    QString digest;
    const double system = bench::timeBest(3, [&] { digest = GraphSyncDigest::compute(rows).digest; });
    QByteArray theirs;
    const double peer = bench::timeShellWork(3, QStringLiteral("LC_ALL=C sort '%1' | sha256sum").arg(path),
                                             QStringLiteral("LC_ALL=C sort /dev/null | sha256sum"), &theirs);
    if (!theirs.startsWith(digest.toLatin1()))
        bench::fail(QStringLiteral("the digest and sha256sum disagree"));
    bench::report(QStringLiteral("state digest, %1 rows of 1 KB").arg(itemCount), system, peer,
                  QStringLiteral("sort | sha256sum over the same lines"), bench::Aim::ratioAtMost(1.3));

    const GraphSyncStateFingerprint previous = GraphSyncDeltaPlanner::makeFingerprint(rows);
    for (size_t i = 0; i < rows.size(); i += 100)
        rows[i].payloadJson = QStringLiteral("{\"changed\":%1}").arg(i);
    size_t changes = 0;
    std::vector<QString> planned;
    std::vector<QString> hashed;
    const auto planOnce = [&] {
        const Result<GraphSyncDeltaPlan> made = GraphSyncDeltaPlanner::planChanges(previous, rows, 1,
                                                                                   QStringLiteral("T"));
        changes = made->changes.size();
        planned.clear();
        for (const GraphSyncStateFingerprint::Row& row : made->fingerprint.rows)
            planned.push_back(row.payloadDigest);
    };
    const auto hashOnce = [&] {
        Sha256 sha;
        hashed.clear();
        hashed.reserve(rows.size());
        for (const GraphSyncStateRow& row : rows) {
            sha.addUtf8(row.payloadJson);
            hashed.push_back(sha.hexResult());
        }
    };
    double plan = std::numeric_limits<double>::max();
    double hashing = std::numeric_limits<double>::max();
    // Alternating rounds: a busy spell of the machine meets both sides.
    for (int round = 0; round < 3; ++round) {
        plan = std::min(plan, bench::timeBest(1, planOnce));
        hashing = std::min(hashing, bench::timeBest(1, hashOnce));
    }
    if (changes != rows.size() / 100)
        bench::fail(QStringLiteral("the plan missed changes"));
    std::sort(planned.begin(), planned.end());
    std::sort(hashed.begin(), hashed.end());
    if (planned != hashed)
        bench::fail(QStringLiteral("the plan's fingerprint and the payloads' digests disagree"));
    bench::report(QStringLiteral("delta plan, 1 % of %1 rows changed").arg(itemCount), plan, hashing,
                  QStringLiteral("SHA-256 of every payload as hex, in this process"), bench::Aim::ratioAtMost(1.3));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral(
        "Graph sync: the canonical writer against node writing the same values through the test oracle (its run less "
        "a run that only reads them); the state digest against LC_ALL=C sort | sha256sum over the same row lines (its "
        "start taken off); a delta plan with 1 % of the rows changed against the SHA-256 of every row's payload as "
        "hex in this process: the new fingerprint holds exactly those digests, so the figure shows what the plan adds "
        "to "
        "that hashing (matching the rows, the state row order, the changed payloads read). Same clock, best of 3 "
        "each, the plan and the hashing in alternating rounds"));
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        bench::peerMissing(QStringLiteral("node is not installed"));
    canonicalWriter(node);
    digestAndPlan();
    return 0;
}
