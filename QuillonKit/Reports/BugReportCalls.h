#pragma once

// The kit calls the bug report wizard makes, as values: live() reaches the kit of the context it
// is given on the kit's thread and comes back to the caller's, and names the tester by that
// context's access; tests may script them. The report
// is written to the durable outbox with its attachments before any upload, so a report that
// cannot go now goes later with its screenshot.

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Reports/AttachmentInput.h"
#include "QuillonKit/Reports/BugReportInput.h"
#include "QuillonKit/Reports/QVNBugReportOutcome.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::quillon {

class QVNKitContext;

struct BugReportCalls {
    std::function<bool()> hasKit;
    std::function<QCoro::Task<std::optional<QString>>()> currentScreenName;
    // The captured network requests as one JSON document; absent when none were captured.
    std::function<QCoro::Task<std::optional<QByteArray>>()> networkLog;
    // Queues the report, flushes the outbox once and reads the row's fate. Failed when the kit
    // is gone, refuses to queue it, or its store refused the row and it did not go at once.
    std::function<QCoro::Task<QVNBugReportOutcome>(BugReportInput, std::vector<AttachmentInput>)> queueAndSend;

    // Whose handle the wizard shows; absent or gone: none.
    QPointer<QVNAccessModel> access;

    // `context` outlives the calls.
    static BugReportCalls live(QVNKitContext& context);
};

} // namespace tavrin::quillon
