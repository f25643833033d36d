#pragma once

// What a finding asks of the user: when it matters, what the numbers cover, the next step and
// when it counts as dealt with.

#include <QString>

namespace tavrin::Cloudflare {

struct FindingContract {
    QString mattersIf;
    QString checked;
    QString nextStep;
    QString doneWhen;

    bool operator==(const FindingContract&) const = default;
};

} // namespace tavrin::Cloudflare
