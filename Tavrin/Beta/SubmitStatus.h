#pragma once

// Where the sending of the feedback window's report stands.

#include <QString>

namespace tavrin {

struct SubmitStatus {
    enum class Kind { editing, sending, sent, queued, failed, refused };
    Kind kind = Kind::editing;
    QString message; // refused: why

    bool operator==(const SubmitStatus&) const = default;
};

} // namespace tavrin
