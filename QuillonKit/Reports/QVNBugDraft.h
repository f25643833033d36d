#pragma once

// The bug report a tester is composing: what the wizard edits, what a capture puts its picture
// into and what a spoken description fills. `changed` follows every change of a shown field.
// Not kept anywhere: it lives as long as the view that owns it. GUI thread only.

#include "QuillonKit/Reports/BugReportInput.h"
#include "QuillonKit/Wire/VoiceBugExtractResponse.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::quillon {

class QVNBugDraft final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNBugDraft)

public:
    static constexpr int reviewStep = 4;

    explicit QVNBugDraft(QObject* parent = nullptr);

    int step() const { return m_step; }
    BugReportType type() const { return m_type; }
    BugSeverity severity() const { return m_severity; }
    const QString& title() const { return m_title; }
    const QString& details() const { return m_details; }
    const QString& expected() const { return m_expected; }
    const QString& actual() const { return m_actual; }
    const QString& frequency() const { return m_frequency; }
    const QStringList& steps() const { return m_steps; }
    const std::optional<QByteArray>& screenshotPNG() const { return m_screenshotPNG; }
    const std::optional<QByteArray>& recordingMP4() const { return m_recordingMP4; }
    const std::optional<QString>& recordingError() const { return m_recordingError; }
    const std::optional<QString>& transcript() const { return m_transcript; }
    const std::optional<QString>& sourceLanguage() const { return m_sourceLanguage; }

    void setStep(int step);
    void setType(BugReportType type);
    void setSeverity(BugSeverity severity);
    void setTitle(const QString& title);
    void setDetails(const QString& details);
    void setExpected(const QString& expected);
    void setActual(const QString& actual);
    void setFrequency(const QString& frequency);
    void setSteps(const QStringList& steps);
    void setScreenshotPNG(const std::optional<QByteArray>& png);
    void setRecordingMP4(const std::optional<QByteArray>& mp4);
    void setRecordingError(const std::optional<QString>& error);

    // Every field back to a new draft's.
    void reset();
    // Fills the texts, the frequency, the type and the voice note's facts from the service's
    // extraction and moves to the review; the severity, the steps and the attachments stay.
    void apply(const VoiceBugExtractResponse& response, const std::optional<QString>& language);
    // Title and description both hold more than white space.
    bool isComplete() const;
    // The report as the kit files it; the attachments travel beside it.
    BugReportInput input(const QString& currentScreen) const;
    // A step's text without the spaces and tabs around it; its own line breaks stay.
    static QString trimSpacesAndTabs(const QString& text);

Q_SIGNALS:
    void changed();

private:
    template <typename Field, typename Value>
    void assign(Field& field, const Value& value);

    int m_step = 0;
    BugReportType m_type = BugReportType::bug;
    BugSeverity m_severity = BugSeverity::medium;
    QString m_title;
    QString m_details;
    QString m_expected;
    QString m_actual;
    QString m_frequency = QStringLiteral("sometimes");
    QStringList m_steps;
    std::optional<QByteArray> m_screenshotPNG;
    std::optional<QByteArray> m_recordingMP4;
    std::optional<QString> m_recordingError;
    std::optional<QString> m_transcript;
    std::optional<QString> m_sourceLanguage;
};

} // namespace tavrin::quillon
