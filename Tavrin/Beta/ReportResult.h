#pragma once

// How a report from the application's feedback window ended.

#include <QString>

namespace tavrin {

struct ReportResult {
    enum class Kind {
        sent, // the service has it, with its screenshot
        sentWithoutScreenshot, // the service has the report; its screenshot waits in the outbox
        queued, // in the kit's durable outbox, with its screenshot; it goes out when the way is open
        unavailable, // no kit could be started; nothing was filed
        refused, // the tester may not report: `message` says why
        notSent, // refused for good by the service, or not stored: `message` says why; nothing waits
    };
    Kind kind = Kind::unavailable;
    QString message;

    bool operator==(const ReportResult&) const = default;
};

} // namespace tavrin
