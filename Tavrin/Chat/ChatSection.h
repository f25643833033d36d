#pragma once

// One titled piece of what the phone chat knows; a section without text stays out of the prompt.

#include <QString>

namespace tavrin {

struct ChatSection {
    QString title;
    QString text;

    bool operator==(const ChatSection&) const = default;
};

} // namespace tavrin
