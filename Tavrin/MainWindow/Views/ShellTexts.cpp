#include "Tavrin/MainWindow/Views/ShellTexts.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

ShellTexts::ShellTexts(const MainRegistry& registry, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent), m_registry(registry), m_now(std::move(now))
{
    for (MainList list : registry.lists().all()) {
        m_texts[list] = registry.lists().text(list, m_now());
        registry.lists().entry(list)->watch.connect(registry.store(), this, [this, list] { rereadLater(list); });
    }
}

std::optional<ShellBadge> ShellTexts::hint(MainList list) const
{
    const auto found = m_texts.find(list);
    return found == m_texts.end() ? std::nullopt : found->second.badge;
}

QString ShellTexts::subtitle(MainList list) const
{
    const auto found = m_texts.find(list);
    if (found == m_texts.end() || !found->second.subtitle)
        return mainLists::subtitle(list);
    return *found->second.subtitle;
}

void ShellTexts::rereadAll()
{
    m_due.clear();
    for (MainList list : m_registry.lists().all())
        reread(list);
}

void ShellTexts::rereadLater(MainList list)
{
    const bool scheduled = !m_due.empty();
    m_due.insert(list);
    if (!scheduled)
        QMetaObject::invokeMethod(this, &ShellTexts::rereadDue, Qt::QueuedConnection);
}

void ShellTexts::rereadDue()
{
    for (MainList list : std::exchange(m_due, {}))
        reread(list);
}

// Most changes of a list's sources leave its badge and subtitle as they were (one decision
// touches a list or two of a dozen): the sidebar redraws only a text that changed.
void ShellTexts::reread(MainList list)
{
    ListText text = m_registry.lists().text(list, m_now());
    ListText& shown = m_texts[list];
    if (text != shown) {
        shown = std::move(text);
        Q_EMIT listChanged(list);
    }
    Q_EMIT listWatched(list);
}

} // namespace tavrin
