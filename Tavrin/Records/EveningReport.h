#pragma once

// The end-of-day report as its readers see it: per project touched today, what exists only on
// this machine (files not committed, commits not pushed, stashes, servers or containers
// running). The doorman's end-of-day check makes it (ReadModel/EveningReading.h).

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin::Feierabend {

// One project checked. A count that could not be learnt is absent, and counts as open.
struct Entry {
    QUuid projectId;
    QString name;
    QString path;
    std::optional<qint64> uncommitted;
    std::optional<qint64> unpushed;
    std::optional<qint64> stashes;
    qint64 servers = 0; // dev servers plus containers running for the project
    // "git could not run in … (why)", when it could not: said in place of an unknown state.
    std::optional<QString> gitFailure;

    bool isOpen() const;
    // "2 files not committed · 1 commit only on this Mac", "all saved", …: in the Mac's words,
    // shown through PlatformText::shown.
    QString summary() const;
    bool operator==(const Entry&) const = default;
};

struct Report {
    QDateTime at;
    std::vector<Entry> entries; // open ones first, then by name

    std::vector<Entry> open() const;
    std::vector<Entry> safe() const;
    bool operator==(const Report&) const = default;
};

} // namespace tavrin::Feierabend
