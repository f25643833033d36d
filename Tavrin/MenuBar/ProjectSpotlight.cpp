/*
 * Turns bursts of schedule() calls into single writes to the search index. Each call moves the due
 * time and restarts the single-shot timer, runIfDue() checks that time against the clock, and
 * publish() compares snapshots with the last written ones before it touches the index.
 */
#include "Tavrin/MenuBar/ProjectSpotlight.h"

#include "Tavrin/MenuBar/MenuBarDesktopLog.h"
#include "Tavrin/MenuBar/ProjectSearchIndex.h"

#include <QSet>

namespace tavrin {

ProjectSpotlight::ProjectSpotlight(ProjectSearchIndex& index, Source source, QObject* parent)
    : QObject(parent),
      m_index(index),
      m_source(std::move(source)),
      m_clock([] { return std::chrono::steady_clock::now(); })
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ProjectSpotlight::runIfDue);
}

void ProjectSpotlight::schedule()
{
    m_dueAt = m_clock() + debounce;
    m_timer.start(debounce);
}

void ProjectSpotlight::runIfDue()
{
    if (!m_dueAt)
        return;
    const auto left = *m_dueAt - m_clock();
    if (left > std::chrono::steady_clock::duration::zero()) {
        // The timer and the injected clock can disagree, so the remainder is waited out. Rounding
        // up turns 3.2 ms into 4 rather than 3, which would fire early again.
        m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(left));
        return;
    }
    // Cleared before the source runs, so a schedule() call made during the publication keeps its
    // own due time.
    m_dueAt.reset();
    publish(m_source());
}

void ProjectSpotlight::publish(const std::vector<ProjectEntity>& entities)
{
    std::vector<ProjectEntity::Snapshot> snapshots;
    snapshots.reserve(entities.size());
    for (const ProjectEntity& entity : entities)
        snapshots.push_back(entity.snapshot());
    if (snapshots == m_published)
        return;
    QSet<QString> kept;
    for (const ProjectEntity::Snapshot& snapshot : snapshots)
        kept.insert(snapshot.id);
    QStringList removed;
    // Collects the ids published last time but not now: a, b, c followed by a, c removes b.
    for (const ProjectEntity::Snapshot& old : m_published) {
        if (!kept.contains(old.id))
            removed << old.id;
    }
    // The index is the one of this run: what an earlier publication left is replaced whole.
    if (m_published.empty())
        m_index.removeAll();
    m_index.index(entities);
    if (!removed.isEmpty())
        m_index.remove(removed);
    m_published = std::move(snapshots);
    ++m_publications;
    qCInfo(lcMenuBarDesktop).noquote() << QStringLiteral("Desktop search: projects offered: %1").arg(entities.size());
    Q_EMIT published(int(entities.size()));
}

} // namespace tavrin
