#pragma once

// The local snapshots a snapshot tool keeps on a btrfs start disk (snapper or Timeshift): which
// tool, the command that lists them, and how many there are when the tool tells this user.
// They take space no folder walk sees, so the hidden area names them. Blocking: run it on the
// I/O pool.

#include <QString>

#include <optional>
#include <stop_token>

namespace tavrin::LocalSnapshots {

struct Found final {
    // "snapper" or "Timeshift".
    QString tool;
    // What lists them in a terminal: "sudo snapper list".
    QString command;
    // None when the tool does not tell this user (it mostly wants root).
    std::optional<int> count;
    bool operator==(const Found&) const = default;
};

// Whether `path` lies on a btrfs file system.
bool onBtrfs(const QString& path);
// `snapper --csvout --no-headers list --columns number`: the snapshots, without the current
// system ("0").
std::optional<int> parseSnapper(const QString& output);
// `timeshift --list`: the numbered lines of the snapshot table ("0    >  2026-12-01_10-00-01 …").
std::optional<int> parseTimeshift(const QString& output);
// The snapshot tool of the start disk (under the system root) when it is btrfs and snapper or
// Timeshift is installed; none otherwise.
std::optional<Found> read(std::stop_token stop = {});
// The hidden area's sentence about them, beginning with a blank; empty without a tool.
QString note(const std::optional<Found>& found);

} // namespace tavrin::LocalSnapshots
