#pragma once

// One bug report as the host's report flow fills it. Never sent as it is: BugReportBody is built
// from it together with the report context.

#include "QuillonKit/Reports/BugCategory.h"
#include "QuillonKit/Reports/BugReportType.h"
#include "QuillonKit/Reports/BugSeverity.h"
#include "QuillonKit/Wire/AnyCodable.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace tavrin::quillon {

struct BugReportInput {
    QString title;
    QString description;
    // May be empty or "unknown": the context's screen is sent then.
    QString currentScreen;
    BugReportType type = BugReportType::bug;
    BugSeverity severity = BugSeverity::medium;
    BugCategory category = BugCategory::functional;
    std::optional<QStringList> reproductionSteps;
    std::optional<QString> expectedBehavior;
    std::optional<QString> actualBehavior;
    std::optional<QString> affectedFeature;
    std::optional<QString> frequency;
    std::optional<QString> transcript;
    std::optional<QString> sourceLanguage;
    // Set over the context's app facts; a key of both sends this value.
    std::optional<std::map<QString, AnyCodable>> appSnapshotExtra;
    // Filed by the kit itself, without the tester (a crash report).
    bool automatic = false;
};

} // namespace tavrin::quillon
