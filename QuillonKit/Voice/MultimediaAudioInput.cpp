/*
 * Records the default input device into a local file through Qt Multimedia. record() joins an
 * audio input and a media recorder in one capture session, starts it and hands the running
 * recording to the caller, who ends it with stop(). A failure at the start shows as null, a later
 * one through the onFailure callback.
 */
#include "QuillonKit/Voice/MultimediaAudioInput.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCoreApplication>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>

namespace tavrin::quillon {

namespace {

class MultimediaRecording final : public QVNAudioRecording {
public:
    explicit MultimediaRecording(const QAudioDevice& device) : m_input(device)
    {
        m_session.setAudioInput(&m_input);
        m_session.setRecorder(&m_recorder);
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        m_recorder.setMediaFormat(format);
        m_recorder.setAudioSampleRate(44'100);
        m_recorder.setAudioChannelCount(1);
        m_recorder.setAudioBitRate(64'000);
        // The recorder heeds the bit rate set above in its bit rate modes, not in constant quality
        // mode. 64 kbit/s comes to about 480 kB a minute.
        m_recorder.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
    }

    bool start(const QString& filePath, std::function<void()> onFailure)
    {
        m_recorder.setOutputLocation(QUrl::fromLocalFile(filePath));
        // Connected before record(), so an error raised during the start reaches onFailure too,
        // besides making start() return false.
        QObject::connect(&m_recorder, &QMediaRecorder::errorOccurred, &m_recorder,
                         [onFailure = std::move(onFailure)](QMediaRecorder::Error, const QString&) { onFailure(); });
        m_recorder.record();
        return m_recorder.error() == QMediaRecorder::NoError;
    }

    void stop() override { m_recorder.stop(); }

private:
    // The session holds pointers to the other two. Declared first, the input is destroyed last,
    // after the session that uses it.
    QAudioInput m_input;
    QMediaCaptureSession m_session;
    QMediaRecorder m_recorder;
};

} // namespace

QVNAudioInput::Readiness MultimediaAudioInput::readiness()
{
    // Linux grants sound input to every program that can open the device; what can fail is the
    // device itself.
    return QMediaDevices::audioInputs().isEmpty() ? Readiness::noDevice : Readiness::ready;
}

std::unique_ptr<QVNAudioRecording> MultimediaAudioInput::record(const QString& filePath,
                                                                std::function<void()> onFailure)
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    // Checked here even if readiness() said ready: the device can be unplugged between the two
    // calls.
    if (device.isNull())
        return nullptr;
    auto recording = std::make_unique<MultimediaRecording>(device);
    if (!recording->start(filePath, std::move(onFailure)))
        return nullptr;
    return recording;
}

} // namespace tavrin::quillon
