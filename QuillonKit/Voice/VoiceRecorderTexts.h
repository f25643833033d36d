#pragma once

// The voice recorder view's texts in the language of the moment (QVNL10n), and what it tells the
// tester when the service could not turn a recording or a screenshot into report fields.

#include "QuillonKit/Reports/QVNQuickAction.h"
#include "QuillonKit/Voice/QVNVoiceRecorder.h"

#include <QString>

#include <exception>

namespace tavrin::quillon::voiceRecorderTexts {

QString title(QVNVoiceRecorder::Phase phase);
// While processing, `drafting` tells a one-tap draft from a transcription.
QString message(QVNVoiceRecorder::Phase phase, bool drafting);
QString quickActionLabel(QVNQuickAction action);
// Emoji, a space and the label: "🧩 Looks broken".
QString quickActionButton(QVNQuickAction action);

QString noRecording();
QString kitNotRunning();
// The gate's refusal, the service's status with the start of its answer, or the time-out text.
QString extractionFailed(const std::exception_ptr& error);
QString draftFailed(const std::exception_ptr& error);

} // namespace tavrin::quillon::voiceRecorderTexts
