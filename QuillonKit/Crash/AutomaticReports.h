#pragma once

// The reports the kit files by itself for an error or a crash of the host, the signature that
// lets one of each reach the service per testing session, and the messages that only say the
// network failed (those become a breadcrumb, never a report).

#include "QuillonKit/Reports/BugReportInput.h"

namespace tavrin::quillon::automaticReports {

// First line of the summary, "|", the first 200 characters of the details' first frame.
QString crashSignature(const QString& summary, const QString& details);
BugReportInput errorReport(const QString& message, const std::optional<QString>& stackTrace,
                           const std::optional<QString>& currentScreen);
BugReportInput crashReport(const QString& summary, const QString& details);
// The first `count` user-perceived characters.
QString leading(const QString& text, int count);
// The first `count` user-perceived characters of the text's first non-empty line (the whole
// text when no line has anything on it): how report titles are cut.
QString leadingOfFirstLine(const QString& text, int count);
// The number of user-perceived characters.
qint64 characterCount(const QString& text);
// One of the known network-failure messages, ignoring letter case, surrounding blanks and one
// final full stop.
bool isNetworkError(const QString& message);

} // namespace tavrin::quillon::automaticReports
