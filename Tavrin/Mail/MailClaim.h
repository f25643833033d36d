#pragma once

// One checkable statement of a mail, with the few words to look it up by.

#include <QString>

namespace tavrin {

struct MailClaim {
    QString claim; // one neutral sentence
    QString search; // two to five plain words; the claim itself when the AI gave none

    bool operator==(const MailClaim&) const = default;
};

} // namespace tavrin
