#pragma once

// The failures of a voice memo transcription that callers show as they are.

#include <QString>

#include <stdexcept>

namespace tavrin::VoiceMemo {

// No installed speech model serves any of the user's languages.
class LanguageNotSupported final : public std::runtime_error {
public:
    explicit LanguageNotSupported(const QString& language)
        : std::runtime_error(QString(QStringLiteral("Speech recognition does not support ") + language
                                     + QStringLiteral(" on this computer."))
                                 .toStdString())
    {
    }
};

class TimedOut final : public std::runtime_error {
public:
    TimedOut() : std::runtime_error("Speech recognition took too long.") {}
};

// The recording holds more sound than is transcribed (VoiceMemo::mostSeconds), or more than a
// recording of its size can: trying it again gives the same, so it is not tried again.
class TooLong final : public std::runtime_error {
public:
    TooLong() : std::runtime_error("The recording is too long to transcribe (more than 10 minutes of sound).") {}
};

// The recogniser or the audio decoder is missing or failed.
class RecognitionFailed final : public std::runtime_error {
public:
    explicit RecognitionFailed(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace tavrin::VoiceMemo
