/*
 * Takes the approval text from the gate errors, so both places show the same wording.
 */
#include "QuillonKit/Access/QVNPhoneStatus.h"

#include "QuillonKit/Access/QVNGateError.h"

namespace tavrin::quillon::phoneStatuses {

QString awaitingApprovalMessage(bool german)
{
    return gateErrors::message(QVNGateError::approvalRequired, german);
}

} // namespace tavrin::quillon::phoneStatuses
