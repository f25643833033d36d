#include "Tavrin/Records/DecisionLedgerStore.h"

#include "Tavrin/Records/RecordsLog.h"
#include "common/AtomicFile.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "common/RecordFile.h"

#include <QDir>

namespace tavrin {

namespace {

// What a linked file must hold to be written through or copied aside: a ledger of decisions,
// its one member, or nothing.
const files::RecordKind& ledgerKind()
{
    static const files::RecordKind kind = RecordFile::recordOf(
        QStringLiteral("decisions"), [](const QString& member) { return member == DecisionLedger::entriesMember; },
        [](const QJsonValue& value) { DecisionLedger::fromJson(value); });
    return kind;
}

} // namespace

DecisionLedgerStore::DecisionLedgerStore(QString path)
    : m_path(std::move(path)),
      // The decisions are the user's own record: a link to a file of theirs is read and written through.
      m_file(m_path, files::AsideStamp::localTime, {}, files::Links::toOwnFile, ledgerKind())
{
    m_file.keepAsideBeforeWriting();
    load();
}

DecisionLedgerStore& DecisionLedgerStore::shared()
{
    static DecisionLedgerStore store(defaultPath());
    return store;
}

QString DecisionLedgerStore::defaultPath()
{
    const auto identifier = locations::bundleIdentifier();
    // Unbundled runs (tests, tools) keep their ledger in the per-user cache folder, never at a
    // fixed name in the shared temporary folder.
    if (!identifier || identifier->contains(QLatin1String("xctest")))
        return locations::cacheDir() + QStringLiteral("/brummholt-decisions-unbundled.json");
    return locations::supportFile(QStringLiteral("decisions"), QStringLiteral(".json"));
}

void DecisionLedgerStore::load()
{
    const QString prefix = QStringLiteral("decision ledger %1: ").arg(m_path);
    RecordFile::Report report;
    const std::function<DecisionLedger(const QJsonValue&, RecordFile::Report&)> decode =
        [](const QJsonValue& value, RecordFile::Report& entries) {
            QStringList problems;
            DecisionLedger ledger = DecisionLedger::fromJson(value, &problems);
            for (const QString& problem : problems)
                entries.skip(problem);
            return ledger;
        };
    // What could not be read is copied aside before the first write replaces it (RecordFile).
    m_ledger = m_file.loadRecord<DecisionLedger>(report, decode).value_or(DecisionLedger());
    if (report.unreadable)
        qCWarning(lcRecords).noquote() << prefix + QStringLiteral("unreadable, starting empty — ")
                + report.problems.join(QStringLiteral("; "));
    else
        for (const QString& problem : report.problems)
            qCWarning(lcRecords).noquote() << prefix + QStringLiteral("entry unreadable — ") + problem;
}

void DecisionLedgerStore::recordDecision(const std::optional<PortfolioDecision>& decision, const QString& projectPath)
{
    update([&](DecisionLedger& ledger) { ledger.entries[projectPath].decision = decision; });
}

void DecisionLedgerStore::recordInProgress(const std::optional<QString>& since, const QString& projectPath)
{
    update([&](DecisionLedger& ledger) { ledger.entries[projectPath].inProgressSince = since; });
}

void DecisionLedgerStore::replace(const DecisionLedger& ledger)
{
    update([&](DecisionLedger& current) { current = ledger; });
}

DecisionLedger DecisionLedgerStore::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_ledger;
}

void DecisionLedgerStore::update(const std::function<void(DecisionLedger&)>& change)
{
    std::lock_guard lock(m_mutex);
    DecisionLedger changed = m_ledger;
    change(changed);
    if (changed == m_ledger)
        return;
    m_ledger = std::move(changed);
    write();
}

void DecisionLedgerStore::write()
{
    // An unreadable file is replaced only once a copy of it is kept; while none can be, and
    // through a link to what holds no decisions, the change waits in memory.
    const auto result = m_file.write(json::compact(m_ledger.toJson()));
    if (!result)
        qCCritical(lcRecords).noquote()
            << QStringLiteral("decision ledger %1: write failed — %2").arg(m_path, result.error());
}

} // namespace tavrin
