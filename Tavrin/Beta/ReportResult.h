#pragma once

// How a report from the application's feedback window ended.

#include <QString>

namespace tavrin {

struct ReportResult {
    enum class Kind {
        sent, // the service has it
        queued, // in the kit's durable outbox, with its screenshot; it goes out when the way is open
        unavailable, // no kit could be started; nothing was filed
        refused, // the tester may not report: `message` says why
    };
    Kind kind = Kind::unavailable;
    QString message;

    bool operator==(const ReportResult&) const = default;
};

} // namespace tavrin
