#pragma once

// What the confirmation before a mission starts or resumes says, and whether the user must type
// the project's name first.

#include <QString>

namespace tavrin {

struct WorkRunNotice {
    QString title;
    QString message; // paragraphs separated by an empty line
    bool needsTypedName = false;

    bool operator==(const WorkRunNotice&) const = default;
};

} // namespace tavrin
