#pragma once

// The JSON body of one bug report, for the direct post and for the queued payload: the input's
// fields, the report's screen, the context's device and app facts (the input's extra facts set
// over them) and, when there are any, the context's breadcrumbs. Absent optionals are left out;
// "automatic" is written only as true.

#include "QuillonKit/Reports/BugReportInput.h"
#include "QuillonKit/Reports/QVNReportContext.h"

#include <QJsonObject>

namespace tavrin::quillon {

struct BugReportBody {
    // Throws ReportEncodingError when an app fact is a number JSON cannot hold (NaN, infinity).
    static QJsonObject encode(const QString& sessionId, const QString& projectId, const BugReportInput& input,
                              const QVNReportContext& context);
};

// The screen a report names: the typed one trimmed, unless that is empty or reads "unknown" in any
// letter case; then `current`.
QString reportScreen(const QString& typed, const QString& current);

} // namespace tavrin::quillon
