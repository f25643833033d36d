#pragma once

// One row of the ranked project list: what the lists show of a project and how urgently it
// asks for attention.

#include "Tavrin/Records/RelevanceVerdict.h"
#include "Tavrin/Store/Tier.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct PriorityProject {
    QUuid id;
    QString name;
    QString path;
    qint64 gemScore = 0;
    qint64 staleDays = 0;
    double priority = 0; // higher is more urgent
    QString lastCommitMessage;
    std::optional<QString> aiNote;
    std::optional<QString> aiSuggestion;
    std::optional<QString> githubUrl;
    QString parentFolder;
    Tier tier = Tier::Discovered;
    bool retired = false;
    bool frozen = false;
    bool retireSuggested = false;
    std::optional<QString> headSha;
    std::optional<qint64> favorite;
    std::optional<RelevanceVerdict::Status> relevance;
    QString comebackReason;
    bool comebackEligible = false;

    bool operator==(const PriorityProject&) const = default;
};

} // namespace tavrin
