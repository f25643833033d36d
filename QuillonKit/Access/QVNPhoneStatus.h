#pragma once

// The tester's phone and approval state as the kit derives it from the service.

#include <QString>

namespace tavrin::quillon {

enum class QVNPhoneStatus {
    verified, // phone confirmed and account approved: the tester may report
    awaitingApproval, // phone confirmed, approval outstanding
    required, // phone not confirmed yet
    unknown, // could not be decided (no token, service unreachable, refused or unreadable answer)
};

namespace phoneStatuses {
// Shown while approval is outstanding: the approval gate's text.
QString awaitingApprovalMessage(bool german);
} // namespace phoneStatuses

} // namespace tavrin::quillon
