#include "Tavrin/Lifecycle/CleanupStore.h"

#include "Tavrin/Lifecycle/LifecycleLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/WibbeltLogger.h"

#include <algorithm>

namespace tavrin {

CleanupStore::CleanupStore(WibbeltStore& store, QString path) : m_store(store), m_path(std::move(path))
{
    CleanupList::Loaded loaded = CleanupList::load(m_path);
    m_list = std::move(loaded.list);
    m_keepAside = loaded.unreadable;
    for (const QString& dropped : loaded.dropped)
        WibbeltLogger::write(lcLifecycle(), QtWarningMsg, QStringLiteral("clean-up list: not read: ") + dropped);
}

const CleanupEntry* CleanupStore::entry(const QString& projectPath) const
{
    const auto found = std::ranges::find(m_list.entries, projectPath, &CleanupEntry::projectPath);
    return found == m_list.entries.end() ? nullptr : &*found;
}

void CleanupStore::add(CleanupEntry entry)
{
    m_list.add(std::move(entry));
    saved();
}

void CleanupStore::resolveCleanup(const QString& projectPath, const QString& traceId)
{
    m_list.resolve(projectPath, traceId);
    saved();
}

void CleanupStore::saved()
{
    Q_EMIT cleanupChanged();
    const Result<void> written = m_list.save(m_path, m_keepAside);
    if (!written) {
        m_store.reportFailure(lcLifecycle(), QStringLiteral("Clean-up list not saved: ") + written.error());
        return;
    }
    m_keepAside = false;
}

} // namespace tavrin
