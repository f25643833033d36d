#pragma once

// How full the disks are and what the parked projects' build leftovers would give back: the
// levels every reader of the disk report shares, and the volumes of a list of paths.

#include "common/EnumText.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::DiskWatch {

enum class Level { ok = 0, knapp = 1, kritisch = 2 };

struct Volume final {
    // The volume's name, or its mount path when it has none.
    QString name;
    // What can be made available to the user (on Linux: the blocks free to unprivileged users).
    qint64 free = 0;
    qint64 total = 0;

    Level level() const;
    bool operator==(const Volume&) const = default;
};

struct Leftover final {
    QString path;
    qint64 bytes = 0;
    bool operator==(const Leftover&) const = default;
};

struct ProjectSpace final {
    QString path;
    QString name;
    // Why the caller measured it ("Frozen", "Park", …), carried through.
    QString verdict;
    qint64 totalBytes = 0;
    // Largest first.
    std::vector<Leftover> leftovers;
    // What kept a leftover when it was measured ("sleep is running in it"): it is listed with
    // that and never ticked for removal; the removal looks again in any case.
    std::optional<QString> inUse;

    const QString& id() const { return path; }
    qint64 leftoverBytes() const;
    bool operator==(const ProjectSpace&) const = default;
};

struct Report final {
    std::vector<Volume> volumes;
    std::vector<ProjectSpace> projects;
    QDateTime measuredAt;

    Level level() const;
    std::optional<Volume> worst() const;
    // The leftovers of the projects nothing holds: what could be freed now.
    qint64 reclaimable() const;
    bool operator==(const Report&) const = default;
};

// The distinct volumes of the paths, in the order of first appearance; what cannot be read is
// left out.
std::vector<Volume> volumes(const QStringList& paths);

} // namespace tavrin::DiskWatch

namespace tavrin {

template <>
struct EnumText<DiskWatch::Level> {
    static constexpr std::pair<DiskWatch::Level, const char*> values[] = {
        {DiskWatch::Level::ok, "ok"},
        {DiskWatch::Level::knapp, "knapp"},
        {DiskWatch::Level::kritisch, "kritisch"},
    };
};

} // namespace tavrin
