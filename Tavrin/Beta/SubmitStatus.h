#pragma once

// Where the sending of the feedback window's report stands.

#include <QString>

namespace tavrin {

struct SubmitStatus {
    // `saved`: stored on this computer, the send still under way; `notSent`: nothing waits.
    enum class Kind { editing, sending, saved, sent, sentWithoutScreenshot, queued, failed, refused, notSent };
    Kind kind = Kind::editing;
    QString message; // refused, notSent: why

    bool operator==(const SubmitStatus&) const = default;
};

} // namespace tavrin
