#pragma once

// What an agent said of the step it worked on: done or not, and why (never empty).

#include <QString>

namespace tavrin {

struct StepVerdict {
    bool green = false;
    QString evidence;

    bool operator==(const StepVerdict&) const = default;
};

} // namespace tavrin
