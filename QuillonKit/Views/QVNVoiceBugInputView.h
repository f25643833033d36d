#pragma once

// The voice way into a bug report: the voice recorder view first, and once fields came back (or
// the tester chose to type them) the bug report wizard in its place over a fresh draft with the
// screenshot attached, on the review or, typed by hand, on the details. It never goes back to
// the recorder. GUI thread only.

#include "QuillonKit/Reports/QVNBugDraft.h"
#include "QuillonKit/Views/QVNBugReportWizard.h"
#include "QuillonKit/Views/QVNVoiceRecorderView.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace tavrin::quillon {

class QVNVoiceBugInputView final : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        QVNVoiceRecorderView::Parts voice;
        // The wizard is given no screenshot or recording action of its own here.
        QVNBugReportWizard::Actions wizard;
    };
    // The live kit over `context`.
    static Parts systemParts(QVNKitContext& context);

    static constexpr int detailsStep = 2;

    // The wizard's own voice sheet: the recorder view without a screenshot, whose fields (or the
    // wish to type them) and cancel go back to the wizard.
    static decltype(QVNBugReportWizard::Actions::voiceSheet) wizardVoiceSheet(QVNVoiceRecorderView::Parts parts);

    QVNVoiceBugInputView(std::optional<QByteArray> screenshotPNG, Parts parts, QWidget* parent = nullptr);

    bool reviewing() const { return m_wizard != nullptr; }
    QVNBugDraft* draft() const { return m_draft; }
    QVNVoiceRecorderView* recorderView() const { return m_recorderView; }
    QVNBugReportWizard* wizard() const { return m_wizard; }
    QVNVoiceRecorder::Phase phase() const { return m_phase; }

Q_SIGNALS:
    void closeRequested();

private:
    void takeResult(const std::optional<VoiceBugExtractResponse>& fields, const std::optional<QString>& language);

    std::optional<QByteArray> m_screenshotPNG;
    QVNBugReportWizard::Actions m_wizardActions;
    QVNBugDraft* m_draft = nullptr;
    QStackedLayout* m_stack = nullptr;
    QVNVoiceRecorderView* m_recorderView = nullptr;
    QPointer<QVNBugReportWizard> m_wizard;
    QVNVoiceRecorder::Phase m_phase = QVNVoiceRecorder::Phase::idle;
};

} // namespace tavrin::quillon
