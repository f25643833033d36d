#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

// One local project as the activity feed sees it.
struct ActivityLocal {
    QUuid id;
    QString name;
    std::optional<QDateTime> lastCommit;
    std::optional<QDateTime> lastPush;
    std::optional<QDateTime> lastClaude;
    std::optional<QString> url;
    std::optional<QString> verdict; // "Decided: Park" or "Proposal: Stop"
};

} // namespace tavrin
