#pragma once

// What kind of report a bug report is. Written on the wire as its raw text.

#include "common/EnumText.h"

#include <utility>

namespace tavrin::quillon {

enum class BugReportType { bug, crash, uiIssue, performance, featureRequest, generalFeedback };

} // namespace tavrin::quillon

template <>
struct tavrin::EnumText<tavrin::quillon::BugReportType> {
    static constexpr std::pair<tavrin::quillon::BugReportType, const char*> values[] = {
        {tavrin::quillon::BugReportType::bug, "bug"},
        {tavrin::quillon::BugReportType::crash, "crash"},
        {tavrin::quillon::BugReportType::uiIssue, "uiIssue"},
        {tavrin::quillon::BugReportType::performance, "performance"},
        {tavrin::quillon::BugReportType::featureRequest, "featureRequest"},
        {tavrin::quillon::BugReportType::generalFeedback, "generalFeedback"},
    };
};
