#pragma once

// What the session-end dialog files: the questionnaire, and the three demand answers when all
// three were given, with the comments joined as their remark.

#include "QuillonKit/Reports/DemandAnswer.h"
#include "QuillonKit/Reports/QVNSessionFeedback.h"

#include <optional>

namespace tavrin::quillon {

struct SessionEnd {
    QVNSessionFeedback feedback;
    std::optional<DemandAnswer> wouldUse;
    std::optional<DemandAnswer> wouldPay;
    std::optional<DemandAnswer> wouldRecommend;
    QString demandComment;
};

} // namespace tavrin::quillon
