#pragma once

// A recorded voice memo turned into plain text on this computer: ffmpeg decodes any container
// (M4A, Ogg, WAV …) to 16 kHz mono PCM and pocketsphinx recognises it with the installed
// English model. Blocking, stateless; callers run it on a worker. Errors: VoiceMemoErrors.h.

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stop_token>

namespace tavrin::VoiceMemo {

// Words and phrases beyond these are not used.
inline constexpr qsizetype vocabularyLimit = 150;
// The longest memo transcribed: about what the recogniser gets through within the time-out.
inline constexpr qint64 mostSeconds = 600;

// The most bytes the decoder writes for a recording of `size` bytes: its sound as 16 kHz mono
// PCM (32,000 bytes a second) for at most mostSeconds, and no more than 64 times its size and
// 64 KiB (the tightest speech codecs keep about a fiftieth), with the WAV header.
qint64 decodedBound(qint64 size);

// The files of one acoustic and language model.
struct SpeechModel {
    QString acoustic;
    QString languageModel;
    QString dictionary;

    // The model below `folder` (Debian's pocketsphinx-en-us layout); absent when incomplete.
    static std::optional<SpeechModel> installed(const QString& folder = defaultFolder());
    static QString defaultFolder();
};

// The first of `preferred`, then "en-US", that the installed model serves: its language is
// English. Absent when none is, or there is no model.
std::optional<QString> locale(const QStringList& preferred, const std::optional<SpeechModel>& model);

// The transcript of the recording, empty when nothing was recognised. `vocabulary` (project
// names and the like; the first vocabularyLimit entries) restores the spelling of words the
// recogniser gives in lower case. Throws TimedOut when the whole work takes longer than
// `timeout`, TooLong when it decodes to more than decodedBound() of its size (the decoder
// stops there), LanguageNotSupported, RecognitionFailed, or Cancelled.
QString transcribe(const QString& file, const QStringList& vocabulary, std::chrono::milliseconds timeout,
                   std::stop_token stop = {}, const QString& modelFolder = SpeechModel::defaultFolder());

// The recogniser's utterances, one per line, as one text: trimmed, empty ones left out, joined
// with one space.
QString joinUtterances(const QString& output);

// `text` with every whole-word, case-insensitive occurrence of a vocabulary entry written as
// the entry is.
QString withVocabulary(const QString& text, const QStringList& vocabulary);

} // namespace tavrin::VoiceMemo
