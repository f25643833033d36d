#pragma once

// The fixed choices of the bug report wizard, each labelled in the language of the moment (the
// lists are built anew at every read), and the two small classifiers from free text to a report
// type and a category.

#include "QuillonKit/Reports/BugCategory.h"
#include "QuillonKit/Reports/BugReportType.h"
#include "QuillonKit/Reports/BugSeverity.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin::quillon {

struct QVNBugOptions {
    template <typename Value>
    struct Option {
        Value value;
        QString label;
        QString subtitle;
    };
    struct Frequency {
        QString wire;
        QString label;
    };

    static std::vector<Option<BugReportType>> types();
    static std::vector<Option<BugSeverity>> severities();
    static std::vector<Frequency> frequencies();
    static QStringList stepTitles();

    // A service's pre-classification ("feature_request", "ui_issue", ...) as a report type; bug
    // for anything else or none.
    static BugReportType type(const std::optional<QString>& preClassification);
    // The category whose keywords the title and description name first; functional otherwise.
    static BugCategory category(const QString& title, const QString& description);
};

} // namespace tavrin::quillon
