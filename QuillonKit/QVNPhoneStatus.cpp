#include "QuillonKit/QVNPhoneStatus.h"

#include "QuillonKit/QVNGateError.h"

namespace tavrin::quillon::phoneStatuses {

QString awaitingApprovalMessage(bool german)
{
    return gateErrors::message(QVNGateError::approvalRequired, german);
}

} // namespace tavrin::quillon::phoneStatuses
