#pragma once

// Writes recorded errors to the log: a framed block the first time an error's hash is seen, and
// one-line entries instead while more than `burstThreshold` new errors arrive within 3 s of the
// first. A hash written once is never written again. Safe from any thread.

#include "HarniskRunApp/Clock.h"
#include "HarniskRunApp/ErrorEntry.h"
#include "HarniskRunApp/Lock.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSet>
#include <QString>

#include <optional>

namespace tavrin::runapp {

class ErrorConsoleLogger final {
public:
    ErrorConsoleLogger(const QLoggingCategory& category, int burstThreshold, Clock clock = systemClock());
    ErrorConsoleLogger(const ErrorConsoleLogger&) = delete;
    ErrorConsoleLogger& operator=(const ErrorConsoleLogger&) = delete;

    // True when the entry's hash was new, and so something was written.
    bool log(const ErrorEntry& entry);

    // The framed block of one entry (no line feed at its end).
    static QString fullForm(const ErrorEntry& entry);
    // "│ [source] type: message @ first stack line".
    static QString compressedForm(const ErrorEntry& entry);
    static QString burstNotice();

private:
    struct State {
        QSet<QString> loggedHashes;
        std::optional<QDateTime> burstStart;
        int burstCount = 0;
    };

    bool shouldLog(const QString& hash);
    int trackBurst();

    const QLoggingCategory& m_category;
    const int m_burstThreshold;
    const Clock m_clock;
    Lock<State> m_state;
};

} // namespace tavrin::runapp
