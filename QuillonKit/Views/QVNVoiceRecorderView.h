#pragma once

// Speaking a bug report, or reporting it with one tap, instead of filling in the form: records a
// spoken description, has the service transcribe it and extract the report's fields, and hands
// them to its owner; with a screenshot it also offers four quick actions that the service drafts
// from the picture alone. The recording survives every failed upload until the tester retries,
// fills in by hand or cancels. GUI thread only.

#include "QuillonKit/Overlay/ViewPacing.h"
#include "QuillonKit/Reports/FeedbackViewCalls.h"
#include "QuillonKit/Voice/QVNAudioInput.h"
#include "QuillonKit/Voice/QVNVoiceRecorder.h"

#include <QWidget>

#include <map>
#include <optional>

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tavrin::quillon {

class QVNKitContext;

class QVNVoiceRecorderView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int recordingLimitSeconds = 180;

    struct Parts {
        FeedbackViewCalls calls;
        std::shared_ptr<QVNAudioInput> input;
        ViewPacing pacing;
    };
    // The live kit over `context`, the machine's sound input and the system's clock.
    static Parts systemParts(QVNKitContext& context);

    // No screenshot: no quick actions.
    QVNVoiceRecorderView(std::optional<QByteArray> screenshotPNG, Parts parts, QWidget* parent = nullptr);

    static QString label(QVNQuickAction action);

    QVNVoiceRecorder& recorder() { return *m_recorder; }
    const std::optional<QString>& language() const { return m_language; }
    const QString& preClassification() const { return m_preClassification; }

Q_SIGNALS:
    // The extracted fields, or none when the tester fills in by hand, and the chosen language
    // (none: automatic detection).
    void resultReady(std::optional<tavrin::quillon::VoiceBugExtractResponse> fields, std::optional<QString> language);
    void cancelled();
    void phaseChanged(tavrin::quillon::QVNVoiceRecorder::Phase phase);

private:
    void build();
    void render();
    void pressRecord();
    void chooseLanguage(const std::optional<QString>& code);
    QCoro::Task<> extract();
    QCoro::Task<> draft(QVNQuickAction action);
    // Without a kit, or when the call fails, the recorder shows why and there are no fields.
    QCoro::Task<std::optional<VoiceBugExtractResponse>>
    askService(std::function<QCoro::Task<VoiceBugExtractResponse>()> call,
               QString (*failureText)(const std::exception_ptr&));

    FeedbackViewCalls m_calls;
    std::optional<QByteArray> m_screenshotPNG;
    QVNVoiceRecorder* m_recorder = nullptr;
    std::optional<QVNQuickAction> m_quickAction;
    std::optional<QString> m_language;
    QString m_preClassification = QStringLiteral("bug");

    QLabel* m_title = nullptr;
    QLabel* m_reportingAs = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_choices = nullptr;
    std::map<QString, QPushButton*> m_kinds;
    QToolButton* m_languageMenu = nullptr;
    QLabel* m_elapsed = nullptr;
    QWidget* m_quickActions = nullptr;
    QLabel* m_quickCaption = nullptr;
    std::map<QVNQuickAction, QPushButton*> m_quickButtons;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_record = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_manual = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tavrin::quillon
