// The phone exchange with nothing new: one pass over 1,000 phone callouts of the last 30 days,
// all taken and written back before, against an in-memory record store (aim: under 100 ms of CPU
// on the GUI thread, printed on its own). The peer: `find` telling the same 1,000 record
// documents, on disk, from those changed since the last look; its start is taken off. Both are
// compared on the wall clock.
// Then the snapshot for the phone at 300 projects: what the GUI thread gathers, and the text made
// on a worker (aim: under 50 ms off the GUI thread). The peer: python3 writing the same document
// (the system's text read back beforehand) as compact JSON with sorted keys, timed inside it
// (best of as many runs), its text checked to be the system's byte for byte.

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Phone/PhoneSnapshot.h"
#include "Tavrin/Phone/PhoneStore.h"
#include "Tavrin/Phone/RecordStore.h"
#include "Tavrin/Phone/RecordStoreError.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "common/Uuid.h"
#include "portfolio-library/Callouts/FindStore.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <cstdio>
#include <ctime>

namespace {

using namespace tavrin;

const int callouts = tavrin::bench::sized(1000, 50);
const int projects = tavrin::bench::sized(300, 20);
const int repeats = tavrin::bench::sized(5, 1);

// The records in memory, with a version per save, as a server keeps them.
class MemoryRecords final : public RecordStore {
public:
    // Copies just the name and etag of each record, so the caller learns what changed without
    // receiving a document, and later saves don't alter the hash it already holds.
    QHash<QString, QByteArray> versions(std::stop_token) override
    {
        // Each method that touches m_records or m_version holds this lock for its whole body, so a
        // listing can't fall between a save's new version number and its insert.
        QMutexLocker lock(&m_mutex);
        QHash<QString, QByteArray> out;
        for (auto it = m_records.begin(); it != m_records.end(); ++it)
            out.insert(it.key(), it->etag);
        return out;
    }
    // An unknown name throws instead of returning a record: QHash::value alone would hand back a
    // default-constructed one, which the caller could not tell from a stored one.
    StoredRecord fetch(const QString& name, std::stop_token) override
    {
        QMutexLocker lock(&m_mutex);
        if (!m_records.contains(name))
            throw RecordStoreError(RecordStoreError::Code::unknownItem, name);
        return m_records.value(name);
    }
    // Overwrites whatever the condition says, and replaces the etag the caller passed in. The
    // caller's own record is const and keeps its old etag, so the new one is seen through
    // versions() or fetch().
    void save(const StoredRecord& record, SaveCondition, std::stop_token) override
    {
        QMutexLocker lock(&m_mutex);
        StoredRecord kept = record;
        // The counter is shared by all records and never goes back: the first save gets "1", the
        // next "2", whatever their names. A record removed and saved again therefore can't get an
        // etag that was used before.
        kept.etag = QByteArray::number(++m_version);
        m_records.insert(record.name, kept);
    }
    // Removes without comparing the etag; an absent name is left as it is, without an error.
    void remove(const QString& name, const QByteArray&, std::stop_token) override
    {
        QMutexLocker lock(&m_mutex);
        m_records.remove(name);
    }
    // Records here carry no assets, so each asset reads as empty bytes instead of throwing as
    // fetch() does.
    QByteArray fetchAsset(const QString&, std::stop_token) override { return {}; }
    void ensureZone(std::stop_token) override {}

private:
    QMutex m_mutex;
    QHash<QString, StoredRecord> m_records;
    // Guarded by m_mutex like the records; raised before use, so no saved record has version 0.
    qint64 m_version = 0;
};

// CPU time of the calling thread alone: work on other threads and time spent waiting don't count.
// Two readings may be subtracted only when both were taken on the same thread.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The path depends on the index alone while the id is new on each call, so two calls with the same
// index agree on the path but not on the id. Stale days run from 0 to 59 and start over: project
// 61 gets 1.
FolderCache project(int i)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = QStringLiteral("project-%1").arg(i);
    row.path = QStringLiteral("/home/dev/code/project-%1").arg(i);
    WibbeltData data;
    data.git.staleDays = i % 60;
    data.scoring.aiNote = QStringLiteral("A tool that does one thing well, number %1").arg(i);
    row.data = data;
    return row;
}

} // namespace

int main(int argc, char** argv)
{
    bench::isolateHome(bench::scratchDir());
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral(
        "Phone exchange: one pass with nothing new over 1,000 phone callouts of 30 days, against find telling "
        "the changed record files from 1,000 on disk, both on the wall clock (the pass's GUI-thread CPU printed "
        "beside); then the snapshot for the phone "
        "at 300 projects (made on a worker: the document built from the gathered facts and written) against python3 "
        "writing the same document, already in memory, as compact sorted JSON."));
    const QString scratch = bench::scratchDir();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto database = std::make_shared<FindStore>(QDir(scratch).filePath(QStringLiteral("finds.db")));
    auto records = std::make_shared<MemoryRecords>();
    QDir().mkpath(scratch + QStringLiteral("/records"));
    for (int i = 0; i < callouts; ++i) {
        Find find;
        find.id = QUuid::createUuid();
        // The oldest of 1,000 lies 999 * 2500 = 2,497,500 s back, about 28.9 days. The step leaves
        // room for 1,037 callouts; with more, the last ones would fall outside the 30 days.
        find.capturedAt = now.addSecs(-qint64(i) * 2500); // within 30 days
        find.rawValue = QStringLiteral("Thought %1 about the release").arg(i);
        find.title = QStringLiteral("Callout %1").arg(i);
        find.source = QStringLiteral("iphone");
        find.status = Find::Status::Reviewed;
        // Every third callout belongs to a project. The index wraps, so with 300 projects callout
        // 303 points at project-3; the path matches the folder row built further down from the
        // same index.
        if (i % 3 == 0)
            find.project = project(i % projects).path;
        if (!database->insert(find))
            bench::fail(QStringLiteral("insert failed"));
        StoredRecord record;
        // The record takes its name from the find's id, which ties the row in the database to its
        // counterpart in the record store.
        record.name = uuids::toText(find.id);
        record.recordType = QStringLiteral("Zuruf");
        record.setString(QStringLiteral("status"), QStringLiteral("aufgenommen"));
        record.setString(QStringLiteral("text"), find.rawValue);
        records->save(record, RecordStore::SaveCondition::always, {});
        // The same record as a file, for the peer's find. The QFile closes at the end of each
        // turn, so all of them are on disk before the marker file is made.
        QFile file(scratch + QStringLiteral("/records/") + record.name + QStringLiteral(".json"));
        if (!file.open(QIODevice::WriteOnly) || file.write(record.toDocument()) < 0)
            bench::fail(QStringLiteral("record file not written"));
    }
    DecisionLedgerStore ledger(QDir(scratch).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    std::vector<FolderCache> folders;
    for (int i = 0; i < projects; ++i)
        folders.push_back(project(i));
    store.attach<SteeringStore>(); // the project rows of the snapshot
    store.setCachedFolders(folders);
    CalloutStore& calloutStore = store.attachOnce<CalloutStore>();
    calloutStore.installCallouts(database, [now] { return now; });
    // The finds went straight into the database, so they are loaded here before the exchange is
    // set up on this store. waitFor turns an event loop until the task is done, which needs the
    // QCoreApplication made above.
    QCoro::waitFor(calloutStore.actions().loadFinds());
    PhoneStore& phone = store.attach<PhoneStore>(calloutStore);
    phone.install(
        records,
        {scratch + QStringLiteral("/token"), scratch + QStringLiteral("/deferred.json"),
         scratch + QStringLiteral("/mac-id"), scratch + QStringLiteral("/media"),
         scratch + QStringLiteral("/deletes.json")},
        [] { return QDateTime::currentDateTimeUtc(); }, QStringLiteral("desk"));
    // Left out of the timing: otherwise the first measured round would carry this one-time work
    // and not be a pass with nothing new.
    QCoro::waitFor(phone.syncZurufCloud()); // takes the token and writes every callout back once
    if (phone.zurufCloudError())
        bench::fail(*phone.zurufCloudError());

    double passCpu = 1e9;
    double pass = 1e9;
    for (int run = 0; run < repeats; ++run) {
        // One run per turn, so that the wall clock and the CPU clock bracket the same pass. The
        // two minimums are kept apart and may come from different turns.
        const double before = threadSeconds();
        pass = std::min(pass, bench::timeBest(1, [&] { QCoro::waitFor(phone.syncZurufCloud()); }));
        passCpu = std::min(passCpu, threadSeconds() - before);
    }
    std::printf("exchange pass, nothing new: %.4f s of GUI-thread CPU (for reference: under 0.1 s)\n", passCpu);
    QFile::remove(scratch + QStringLiteral("/seen"));
    // The temporary QFile creates the empty marker and closes it at the end of the statement. It
    // must come after the record files are written, since -newer compares modification times
    // against it.
    QFile(scratch + QStringLiteral("/seen")).open(QIODevice::WriteOnly);
    QByteArray changed;
    const QString findCommand =
        QStringLiteral("find '%1/records' -name '*.json' -newer '%1/seen' | wc -l").arg(scratch);
    // The second command starts the same two programs on a single path; it stands for the start-up
    // cost that is taken off the first.
    const double peer = bench::timeShellWork(repeats, findCommand, QStringLiteral("find /dev/null -prune | wc -l"),
                                             &changed);
    // wc ends its count with a newline, hence the trim. Any count but 0 means a record file is
    // newer than the marker, and the peer would not be measuring the case with nothing new.
    if (changed.trimmed() != "0")
        bench::fail(QStringLiteral("find saw changed records: ") + QString::fromUtf8(changed));
    bench::report(QStringLiteral("exchange pass, nothing new (1,000 callouts, wall clock)"), pass, peer,
                  QStringLiteral("find over the 1,000 record files, its start taken off, wall clock"),
                  bench::Aim::reference(QStringLiteral("GUI-thread CPU under 0.1 s, printed above")));

    PhoneSnapshot snapshot;
    // Uses the fixed time from the start of main, so each round gathers for the same moment; the
    // last round's snapshot is the one turned into text below.
    const double gather = bench::timeBest(repeats, [&] {
        snapshot = PhoneSnapshot::gather(store, calloutStore, phone.macId(), QStringLiteral("desk"), now);
    });
    QByteArray text;
    const double made = bench::timeBest(repeats, [&] { text = snapshot.json(); });
    if (text.isEmpty())
        bench::fail(QStringLiteral("no snapshot"));
    std::printf("snapshot: %lld bytes; gathered on the GUI thread in %.4f s\n", qlonglong(text.size()), gather);
    const QString written = scratch + QStringLiteral("/snapshot.json");
    QFile snapshotFile(written);
    // Comparing the count with the text's size also catches a short write, which would leave
    // python3 a cut-off document.
    if (!snapshotFile.open(QIODevice::WriteOnly) || snapshotFile.write(text) != text.size())
        bench::fail(QStringLiteral("snapshot not written"));
    // Python opens this file by path, so bytes still in QFile's buffer have to be flushed first;
    // closing does that.
    snapshotFile.close();
    // Prints the best run's seconds and whether its text is the system's.
    const QString python = QStringLiteral("python3 -c \"\n"
                                          "import json, time\n"
                                          "raw = open('%1', 'rb').read()\n"
                                          "document = json.loads(raw)\n"
                                          "best = None\n"
                                          "for _ in range(%2):\n"
                                          "  start = time.perf_counter()\n"
                                          "  out = json.dumps(document, sort_keys=True, separators=(',', ':'), "
                                          "ensure_ascii=False).encode()\n"
                                          "  took = time.perf_counter() - start\n"
                                          "  best = took if best is None else min(best, took)\n"
                                          "print(best, int(out == raw))\"")
                               .arg(written)
                               .arg(repeats * 20);
    // The script prints one line such as "0.0012 1": the best seconds, then 1 if its bytes equal
    // the file's.
    const QList<QByteArray> peerOutput = bench::shellOutput(python).trimmed().split(' ');
    bool timed = false;
    const double pythonSeconds = QString::fromLatin1(peerOutput.value(0)).toDouble(&timed);
    // If python3 fails and prints nothing, value() yields empty arrays for the absent fields, the
    // number doesn't parse and the run ends here, not with a peer time of 0.
    if (!timed || peerOutput.value(1) != "1")
        bench::fail(QStringLiteral("python3 did not write the system's document: ")
                    + QString::fromUtf8(peerOutput.join(' ')));
    bench::report(QStringLiteral("phone snapshot made on a worker (300 projects)"), made, pythonSeconds,
                  QStringLiteral("python3 writing the same document as compact sorted JSON, timed inside"),
                  bench::Aim::reference(QStringLiteral("system under 0.05 s")));
    return 0;
}
