#include "Tavrin/Records/DecisionLedgerStore.h"

#include "Tavrin/Records/RecordsLog.h"
#include "common/AtomicFile.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "common/RecordFile.h"

#include <QDir>

namespace tavrin {

namespace {

// The decisions are the user's own record: a link to a file of theirs is read and written through.
constexpr files::Links ledgerLinks = files::Links::toOwnFile;

// What a linked file must hold to be written through: a ledger of decisions or nothing.
const files::RecordKind& ledgerKind()
{
    static const files::RecordKind kind = RecordFile::recordOf(
        QStringLiteral("decisions"), [](const QJsonValue& value) { DecisionLedger::fromJson(value); });
    return kind;
}

} // namespace

DecisionLedgerStore::DecisionLedgerStore(QString path) : m_path(std::move(path))
{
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
    if (!files::standsThere(m_path))
        return;
    const QString prefix = QStringLiteral("decision ledger %1: ").arg(m_path);
    const auto bytes = files::readAll(m_path, files::cap::record, ledgerLinks);
    if (!bytes) {
        m_unreadableOnDisk = true;
        qCWarning(lcRecords).noquote() << prefix + QStringLiteral("cannot be read, starting empty");
        return;
    }
    try {
        QStringList problems;
        m_ledger = DecisionLedger::fromJson(json::parseObject(*bytes), &problems);
        for (const QString& problem : problems)
            qCWarning(lcRecords).noquote() << prefix + QStringLiteral("entry unreadable — ") + problem;
        m_unreadableOnDisk = !problems.isEmpty();
    } catch (const json::DecodeError& error) {
        m_unreadableOnDisk = true;
        qCWarning(lcRecords).noquote() << prefix + QStringLiteral("unreadable, starting empty — ")
                + QString::fromUtf8(error.what());
    }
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
    if (setAsideUnreadableFile())
        write();
}

bool DecisionLedgerStore::setAsideUnreadableFile()
{
    if (!m_unreadableOnDisk)
        return true;
    if (!files::standsThere(m_path)) {
        m_unreadableOnDisk = false;
        return true;
    }
    if (const auto copy = files::copyAside(m_path, files::AsideStamp::localTime, QDateTime::currentDateTime(),
                                           files::Uncopyable::renameAside, ledgerLinks)) {
        qCWarning(lcRecords).noquote()
            << QStringLiteral("decision ledger %1: unreadable file kept as %2").arg(m_path, *copy);
        m_unreadableOnDisk = false;
        return true;
    }
    // Replacing the file now would lose what could not be read; the change waits in memory.
    qCCritical(lcRecords).noquote()
        << QStringLiteral("decision ledger %1: not written, the unreadable file could not be copied aside").arg(m_path);
    return false;
}

void DecisionLedgerStore::write()
{
    const auto result = files::writeAtomically(m_path, json::compact(m_ledger.toJson()), std::nullopt, ledgerLinks,
                                               ledgerKind());
    if (!result)
        qCCritical(lcRecords).noquote()
            << QStringLiteral("decision ledger %1: write failed — %2").arg(m_path, result.error());
}

} // namespace tavrin
