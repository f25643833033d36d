/*
 * Keeps a vector of entities and a hash from id to vector position in step, so a lookup by id
 * needs no scan while a search works on the whole vector. A change has to update both, or a stored
 * position would point at the wrong entity.
 */
#include "Tavrin/MenuBar/ProjectSearchIndex.h"

#include <QHash>

#include <algorithm>

namespace tavrin {

void ProjectSearchIndex::index(const std::vector<ProjectEntity>& entities)
{
    for (const ProjectEntity& entity : entities) {
        const auto found = m_at.constFind(entity.id);
        if (found != m_at.cend()) {
            m_items[*found] = entity;
        } else {
            m_at.insert(entity.id, m_items.size());
            m_items.push_back(entity);
        }
    }
}

void ProjectSearchIndex::remove(const QStringList& ids)
{
    std::erase_if(m_items, [&ids](const ProjectEntity& entity) { return ids.contains(entity.id); });
    // Erasing moves later entities down: with position 1 of 0, 1, 2 removed, the last one now sits
    // at 1.
    m_at.clear();
    for (size_t i = 0; i < m_items.size(); ++i)
        m_at.insert(m_items[i].id, i);
}

std::optional<ProjectEntity> ProjectSearchIndex::item(const QString& id) const
{
    const auto found = m_at.constFind(id);
    if (found == m_at.cend())
        return std::nullopt;
    return m_items[*found];
}

std::vector<ProjectEntity> ProjectSearchIndex::search(const QStringList& terms) const
{
    return ProjectEntity::matching(terms.join(QLatin1Char(' ')), m_items);
}

} // namespace tavrin
