#pragma once

// The project's record, the hidden file ".wibbelt" in its folder. Plain members decode
// strictly; the nested blocks leniently, so a broken block costs only itself. What this
// reader does not know, and blocks it could not decode, are kept as they were and written
// back unchanged, so neither an older reader nor a broken block erases anything.

#include "Tavrin/Records/GitSummary.h"
#include "Tavrin/Records/Mission.h"
#include "Tavrin/Records/OwnerIntent.h"
#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Records/ProjectGoal.h"
#include "Tavrin/Records/RelevanceVerdict.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Records/ScanStatus.h"
#include "Tavrin/Records/WibbeltScore.h"
#include "portfolio-library/Rorarodor.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct WibbeltData {
    using GitSummary = tavrin::GitSummary;

    qint64 wibbeltVersion = 1; // read and written back, never tested
    QString projectPath;
    std::optional<QString> lastScanned;
    GitSummary git;
    WibbeltScore scoring;
    std::optional<ReEntryReport> report;
    std::optional<bool> retired;
    std::optional<bool> frozen;
    std::optional<qint64> favorite;
    std::optional<QString> landingUrl;
    std::optional<QString> rekindledAt;
    std::optional<ScanStatus> scan;
    std::optional<Mission> mission;
    std::optional<RelevanceVerdict> relevance;
    std::optional<PortfolioDecision> decision;
    std::optional<OwnerIntent> ownerIntent;
    std::optional<ProjectGoal> goal;
    std::optional<QString> inProgressSince;
    std::optional<Rorarodor> rorarodor;

    // Members with other names and unreadable blocks, as raw JSON. A block stays here until
    // its field is set; then the new value is written in its place.
    QJsonObject preserved;

    // Throws json::DecodeError when a strict member fails. Each dropped block logs one "WARN"
    // line naming the project path and the block.
    static WibbeltData fromJson(const QJsonValue& value);
    // Sorted keys by nature of the object; no member is written as null.
    QJsonObject toJson() const;
};

} // namespace tavrin
