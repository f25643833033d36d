#include "Tavrin/MenuBar/ProjectSearchIndex.h"

#include <QHash>

#include <algorithm>

namespace tavrin {

void ProjectSearchIndex::index(const std::vector<ProjectEntity>& entities)
{
    QHash<QString, size_t> at;
    for (size_t i = 0; i < m_items.size(); ++i)
        at.insert(m_items[i].id, i);
    for (const ProjectEntity& entity : entities) {
        const auto found = at.constFind(entity.id);
        if (found != at.cend()) {
            m_items[*found] = entity;
        } else {
            at.insert(entity.id, m_items.size());
            m_items.push_back(entity);
        }
    }
}

void ProjectSearchIndex::remove(const QStringList& ids)
{
    std::erase_if(m_items, [&ids](const ProjectEntity& entity) { return ids.contains(entity.id); });
}

std::optional<ProjectEntity> ProjectSearchIndex::item(const QString& id) const
{
    const auto found = std::ranges::find(m_items, id, &ProjectEntity::id);
    if (found == m_items.end())
        return std::nullopt;
    return *found;
}

std::vector<ProjectEntity> ProjectSearchIndex::search(const QStringList& terms) const
{
    return ProjectEntity::matching(terms.join(QLatin1Char(' ')), m_items);
}

} // namespace tavrin
