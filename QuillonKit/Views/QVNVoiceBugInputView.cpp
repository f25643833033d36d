/*
 * Starts with a recorder page in a stacked layout and swaps in the report wizard when the recorder
 * delivers a result. The constructor keeps the screenshot and the wizard's actions for that later
 * moment, and takeResult() then fills the draft before it builds the wizard on it. Cancelling the
 * recorder and closing the wizard both end in closeRequested, so the owner has one signal to
 * watch.
 */
#include "QuillonKit/Views/QVNVoiceBugInputView.h"

#include <QStackedLayout>

namespace tavrin::quillon {

QVNVoiceBugInputView::Parts QVNVoiceBugInputView::systemParts(QVNKitContext& context)
{
    QVNBugReportWizard::Actions wizard;
    wizard.calls = BugReportCalls::live(context);
    return Parts{QVNVoiceRecorderView::systemParts(context), std::move(wizard)};
}

decltype(QVNBugReportWizard::Actions::voiceSheet)
QVNVoiceBugInputView::wizardVoiceSheet(QVNVoiceRecorderView::Parts parts)
{
    // The closure keeps its own parts and copies them for each sheet, so it can be called
    // repeatedly; the sheets then share one audio input through its shared pointer.
    return [parts](QWidget* parent, QVNBugReportWizard::VoiceResult result, std::function<void()> cancel) {
        auto* view = new QVNVoiceRecorderView(std::nullopt, parts, parent);
        QObject::connect(view, &QVNVoiceRecorderView::resultReady, view, std::move(result));
        QObject::connect(view, &QVNVoiceRecorderView::cancelled, view, std::move(cancel));
        return static_cast<QWidget*>(view);
    };
}

QVNVoiceBugInputView::QVNVoiceBugInputView(std::optional<QByteArray> screenshotPNG, Parts parts, QWidget* parent)
    : QWidget(parent),
      m_screenshotPNG(std::move(screenshotPNG)),
      m_wizardActions(std::move(parts.wizard)),
      m_draft(new QVNBugDraft(this))
{
    setObjectName(QStringLiteral("qvn_voice_bug_input"));
    m_wizardActions.requestScreenshot = {};
    m_wizardActions.requestRecording = {};
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_recorderView = new QVNVoiceRecorderView(m_screenshotPNG, std::move(parts.voice), this);
    m_stack->addWidget(m_recorderView);
    connect(m_recorderView, &QVNVoiceRecorderView::resultReady, this, &QVNVoiceBugInputView::takeResult);
    connect(m_recorderView, &QVNVoiceRecorderView::cancelled, this, &QVNVoiceBugInputView::closeRequested);
    connect(m_recorderView, &QVNVoiceRecorderView::phaseChanged, this,
            [this](QVNVoiceRecorder::Phase phase) { m_phase = phase; });
}

void QVNVoiceBugInputView::takeResult(const std::optional<VoiceBugExtractResponse>& fields,
                                      const std::optional<QString>& language)
{
    // A second result while the wizard exists is dropped, since resetting the draft would wipe
    // what the tester is editing.
    if (m_wizard)
        return;
    m_draft->reset();
    m_draft->setScreenshotPNG(m_screenshotPNG);
    if (fields)
        m_draft->apply(*fields, language);
    else
        m_draft->setStep(detailsStep);
    m_wizard = new QVNBugReportWizard(m_draft, m_wizardActions, this);
    connect(m_wizard, &QVNBugReportWizard::closeRequested, this, &QVNVoiceBugInputView::closeRequested);
    // A stacked layout stays on its current page when another is added, so the switch has to be
    // explicit.
    m_stack->addWidget(m_wizard);
    m_stack->setCurrentWidget(m_wizard);
}

} // namespace tavrin::quillon
