#pragma once

// Records one spoken note for a bug report: checks the sound input, records into a file in a
// private folder (0700) of its own, counts the seconds on the view clock, stops by itself at a
// limit and deletes the file when told. The folder and whatever is left in it go with the
// recorder. GUI thread only; the continuations run on it after the call that asked for them.

#include "QuillonKit/Overlay/ViewPacing.h"
#include "QuillonKit/Voice/QVNAudioInput.h"

#include <QObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin::quillon {

class QVNVoiceRecorder final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNVoiceRecorder)

public:
    enum class Phase { idle, recording, processing, error };

    QVNVoiceRecorder(std::shared_ptr<QVNAudioInput> input, ViewPacing pacing, QObject* parent = nullptr);
    ~QVNVoiceRecorder() override;

    Phase phase() const { return m_phase; }
    qint64 elapsed() const { return m_elapsed; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<QString>& filePath() const { return m_filePath; }
    bool hasRecording() const { return m_filePath.has_value(); }
    // "mm:ss"; the minutes are not capped (6000 s read 100:00).
    QString elapsedText() const;
    static QString elapsedText(qint64 seconds);

    void start(int maxSeconds, std::function<void()> onAutoStop);
    void stop(std::function<void()> then);
    // Stops whatever runs and deletes the file; phase, seconds and message stay.
    void discard();

    // The voice view's own moves: processing while it drafts or uploads, error when that fails.
    void setPhase(Phase phase);
    void fail(const QString& message);

Q_SIGNALS:
    void phaseChanged(tavrin::quillon::QVNVoiceRecorder::Phase phase);
    void elapsedChanged(qint64 seconds);

private:
    QCoro::Task<> tick(quint64 run, int maxSeconds, std::function<void()> onAutoStop);
    void endRecording();
    void recordingBrokeOff(quint64 run);
    std::optional<QString> newFilePath();

    std::shared_ptr<QVNAudioInput> m_input;
    ViewPacing m_pacing;
    Phase m_phase = Phase::idle;
    qint64 m_elapsed = 0;
    std::optional<QString> m_errorMessage;
    std::unique_ptr<QVNAudioRecording> m_recording;
    std::optional<QString> m_filePath;
    std::unique_ptr<QTemporaryDir> m_folder;
    // The ticker in force; one whose number is no longer this one ends.
    quint64 m_run = 0;
};

} // namespace tavrin::quillon
