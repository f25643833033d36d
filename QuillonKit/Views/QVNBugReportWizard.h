#pragma once

// The kit's step-by-step bug report: type, severity, details with attachments, steps to
// reproduce, review. It edits a draft its owner keeps, so closing it loses nothing; Submit hands
// the report and its attachments to the kit's durable outbox, tries to send it at once and says
// truthfully what became of it (sent, kept on this device, refused by the access gate, failed)
// before it resets the draft and asks to be closed. GUI thread only.

#include "QuillonKit/Overlay/ViewPacing.h"
#include "QuillonKit/Reports/BugReportCalls.h"
#include "QuillonKit/Reports/QVNBugDraft.h"
#include "QuillonKit/Reports/QVNBugReportOutcome.h"
#include "QuillonKit/Wire/VoiceBugExtractResponse.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavrin::quillon {

class QVNBugReportWizard final : public QWidget {
    Q_OBJECT

public:
    static constexpr int stepLimit = 20;
    static constexpr int stepLength = 200;

    // The voice input's answer: the extracted fields (none: nothing came back) and the language.
    using VoiceResult = std::function<void(std::optional<VoiceBugExtractResponse>, std::optional<QString>)>;
    struct Actions {
        // Present: the wizard offers the capture; the action puts what it took into the draft.
        std::function<void()> requestScreenshot;
        std::function<void()> requestRecording;
        // Present: the microphone button opens what this makes as a sheet.
        std::function<QWidget*(QWidget* parent, VoiceResult result, std::function<void()> cancel)> voiceSheet;
        // Present: the thanks after a report that was sent or kept (queued true).
        std::function<void(bool queued)> thank;
        // Needed to submit: BugReportCalls::live() for the running kit.
        BugReportCalls calls;
        ViewPacing pacing = ViewPacing::system();
    };

    QVNBugReportWizard(QVNBugDraft* draft, Actions actions, QWidget* parent = nullptr);

    QVNBugDraft* draft() const { return m_draft; }
    bool sending() const { return m_sending; }
    bool showsErrors() const { return m_showErrors; }
    const std::optional<QVNBugReportOutcome>& outcome() const { return m_outcome; }

    // The voice sheet's answer: the fields go into the draft and the tester lands on the details.
    void applyVoiceResult(const std::optional<VoiceBugExtractResponse>& fields, const std::optional<QString>& language);
    // "Add": the new step's text, trimmed of spaces and tabs and cut to its first 200 characters.
    void addStep();
    // "Submit" as the button runs it: errors for a blank title or description, the privacy check
    // when a picture or recording goes along, else the submission.
    void requestSubmit();
    // Starts one submission and returns at once.
    void submit();
    // The size of a recording as its label shows it.
    static QString megabytes(qint64 bytes);

Q_SIGNALS:
    void closeRequested();
    void submissionFinished();

private:
    void onDraftChanged();
    QString structureKey() const;
    void rebuildPage();
    void updateHeader();
    void updateFooter();
    void updateErrors();

    QWidget* headerView();
    QWidget* footerView();
    QWidget* choicesStep(bool severities);
    QWidget* detailsStep();
    QWidget* attachmentsSection(QWidget* parent);
    QWidget* stepsStep();
    QWidget* reviewStep();
    QWidget* reviewAttachments(QWidget* parent);
    QPushButton* choiceRow(QWidget* parent, const QString& label, const QString& subtitle, bool selected);
    QPushButton* reviewRow(QWidget* parent, const QString& key, const QString& label, const QString& value, int step);

    void showPrivacyCheck();
    void showAnnotation();
    void showVoice();
    void finishSubmission(QVNBugReportOutcome outcome);
    static QCoro::Task<QVNBugReportOutcome> deliver(QPointer<QVNBugDraft> draft, Actions actions,
                                                    std::optional<QByteArray> screenshot,
                                                    std::optional<QByteArray> recording);
    static QCoro::Task<> runSubmission(QPointer<QVNBugReportWizard> wizard, QPointer<QVNBugDraft> draft,
                                       Actions actions, std::optional<QByteArray> screenshot,
                                       std::optional<QByteArray> recording);

    QPointer<QVNBugDraft> m_draft;
    Actions m_actions;
    QString m_newStep;
    bool m_showErrors = false;
    bool m_sending = false;
    std::optional<QVNBugReportOutcome> m_outcome;
    QString m_builtKey;

    QList<QWidget*> m_capsules;
    QLabel* m_progress = nullptr;
    QLabel* m_reportingAs = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_outcomeLine = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_main = nullptr;
    QPointer<QLabel> m_titleError;
    QPointer<QLabel> m_detailsError;
    QPointer<QDialog> m_sheet;
};

} // namespace tavrin::quillon
