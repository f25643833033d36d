#pragma once

// Keeps the desktop's search index in step with the portfolio. Whatever changes projects,
// steering or settings calls schedule(); bursts collapse into one publication 10 s after the
// last call, and a publication whose entities equal the last one's touches nothing. The first
// publication of a run clears whatever the index held before. GUI thread.

#include "Tavrin/MenuBar/ProjectEntity.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace tavrin {

class ProjectSearchIndex;

class ProjectSpotlight final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectSpotlight)
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Source = std::function<std::vector<ProjectEntity>()>;

    static constexpr std::chrono::seconds debounce{10};

    // `source` gives the current entities in catalog order; `index` must outlive this.
    ProjectSpotlight(ProjectSearchIndex& index, Source source, QObject* parent = nullptr);

    // The debounce runs on the monotonic clock, not the store's: a change of the wall clock must
    // neither hold a publication back nor hurry it. Tests give their own.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Returns at once; the publication follows 10 s after the last call.
    void schedule();
    // What the timer runs: publishes when the last call is 10 s past by the clock.
    void runIfDue();
    bool isPending() const { return m_dueAt.has_value(); }
    // How many publications wrote to the index.
    qint64 publications() const { return m_publications; }

Q_SIGNALS:
    // A publication wrote `count` entities.
    void published(int count);

private:
    void publish(const std::vector<ProjectEntity>& entities);

    ProjectSearchIndex& m_index;
    Source m_source;
    Clock m_clock;
    QTimer m_timer;
    std::optional<std::chrono::steady_clock::time_point> m_dueAt;
    std::vector<ProjectEntity::Snapshot> m_published;
    qint64 m_publications = 0;
};

} // namespace tavrin
