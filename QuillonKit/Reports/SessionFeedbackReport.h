#pragma once

// The session-end questionnaire as a general-feedback report: the rating line, the issues, the
// comments given and the session's figures in the description, and the same as a structured
// "sessionFeedback" object in the report's app facts.

#include "QuillonKit/Reports/BugReportInput.h"
#include "QuillonKit/Reports/QVNSessionFeedback.h"
#include "QuillonKit/SessionSnapshot.h"

namespace tavrin::quillon::sessionFeedbackReport {

// Comments blank after trimming count as absent.
BugReportInput build(const QVNSessionFeedback& feedback, const SessionSnapshot& snapshot, const QString& currentScreen);

} // namespace tavrin::quillon::sessionFeedbackReport
