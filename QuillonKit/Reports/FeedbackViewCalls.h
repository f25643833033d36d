#pragma once

// The kit calls of the feedback, session-end and voice views, as values their views hold:
// live() reaches the kit of the context it is given on the kit's thread and comes back to the
// caller's, and names the tester by that context's access.
// Without a kit: hasKit is false, the snapshot is absent and the rest must not be called.

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Reports/FeedbackFate.h"
#include "QuillonKit/Reports/QVNQuickAction.h"
#include "QuillonKit/SessionEnd.h"
#include "QuillonKit/SessionSnapshot.h"
#include "QuillonKit/Wire/VoiceBugExtractResponse.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace tavrin::quillon {

class QVNKitContext;

struct FeedbackViewCalls {
    std::function<bool()> hasKit;
    // Queues the feedback, tries to send it once and tells what became of it; `onStored` is
    // called on the calling thread once the feedback is stored, while the send goes on.
    std::function<QCoro::Task<FeedbackFate>(QString title, QString details, std::function<void()> onStored)>
        fileFeedback;
    std::function<QCoro::Task<std::optional<SessionSnapshot>>()> sessionSnapshot;
    // Files the questionnaire and the demand answers, sends the session's buffers and ends the
    // session; what fails on the way after the questionnaire is left behind without a word.
    // Answers what became of the questionnaire.
    std::function<QCoro::Task<FeedbackFate>(SessionEnd end)> endSession;
    // Throw what the kit throws.
    std::function<QCoro::Task<VoiceBugExtractResponse>(QByteArray audio, std::optional<QString> language,
                                                       QString preClassification)>
        extractVoice;
    std::function<QCoro::Task<VoiceBugExtractResponse>(QVNQuickAction action, QByteArray screenshotPNG,
                                                       std::optional<QString> language)>
        quickDraft;

    // Whose handle the views show; absent or gone: none.
    QPointer<QVNAccessModel> access;

    // `context` outlives the calls.
    static FeedbackViewCalls live(QVNKitContext& context);
};

} // namespace tavrin::quillon
