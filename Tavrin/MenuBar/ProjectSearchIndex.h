#pragma once

// The projects the desktop's search finds: one in-memory list of entities, filled by the
// publications of ProjectSpotlight and read by the search services on the session bus.
// GUI thread.

#include "Tavrin/MenuBar/ProjectEntity.h"

#include <QHash>

#include <optional>
#include <vector>

namespace tavrin {

class ProjectSearchIndex final {
public:
    ProjectSearchIndex() = default;
    Q_DISABLE_COPY_MOVE(ProjectSearchIndex)

    void removeAll()
    {
        m_items.clear();
        m_at.clear();
    }
    // Adds the entities, replacing any with the same id in its place.
    void index(const std::vector<ProjectEntity>& entities);
    void remove(const QStringList& ids);

    const std::vector<ProjectEntity>& items() const { return m_items; }
    std::optional<ProjectEntity> item(const QString& id) const;
    // The items whose names match the words, best first.
    std::vector<ProjectEntity> search(const QStringList& terms) const;

private:
    std::vector<ProjectEntity> m_items;
    // Each item's place by its id: the shell asks for the metas of every hit by id.
    QHash<QString, size_t> m_at;
};

} // namespace tavrin
