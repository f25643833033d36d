#pragma once

// The build leftovers of one dormant project: the folders its builds and installs left inside
// it, measured by the storage watch, and their removal in one step through the removal queue.
// The page asks first and queues; it removes nothing itself. While the project's job waits or
// runs it offers nothing, so the same work is not queued twice; once the report no longer holds
// the project, it says the space is freed.

#include "Tavrin/DevSpace/DiskWatch.h"
#include "Tavrin/DevSpace/FreeQueue.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavrin {

class DevSpaceStore;
class WibbeltStore;

class LeftoverPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeftoverPage)

public:
    LeftoverPage(WibbeltStore& store, DevSpaceStore& devSpace, QString path, QWidget* parent = nullptr);

    // The report's project with exactly this path.
    static std::optional<DiskWatch::ProjectSpace> projectOf(const DiskWatch::Report& report, const QString& path);
    // "Free Up 1.2 GB…", or none while the project's job waits or runs.
    static std::optional<QString> freeLabel(const DiskWatch::ProjectSpace& project, const FreeQueue& queue);
    // The leftover's path inside the project ("node_modules").
    static QString inside(const DiskWatch::Leftover& leftover, const QString& projectPath);

    // Asks whether to free the leftovers and queues them on yes.
    void askToFree();

private:
    void refresh();
    QWidget* body(const DiskWatch::ProjectSpace& project);

    WibbeltStore& m_store;
    DevSpaceStore& m_devSpace;
    QString m_path;
    QVBoxLayout* m_layout;
};

} // namespace tavrin
