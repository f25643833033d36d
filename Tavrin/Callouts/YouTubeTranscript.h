#pragma once

// The spoken words of a YouTube video as plain text: yt-dlp downloads the video's subtitles
// (never the video) into a work folder of their own, one subtitle file is chosen (original
// language first) and its WebVTT markup stripped. Blocking; callers run it on a worker.

#include <QString>

#include <optional>
#include <stop_token>

namespace tavrin::YouTubeTranscript {

// A YouTube video id: eleven letters, digits, "-" or "_". Nothing else reaches the tool.
bool isVideoId(const QString& id);

// The transcript of the video; absent when the id is not a video id, the tool is missing, no
// work folder can be made or no subtitle file gives text. Never throws but `Cancelled`.
std::optional<QString> fetch(const QString& id, std::stop_token stop = {});

// The subtitle languages to ask for, given the language the tool reported for the video.
QString languages(const std::optional<QString>& videoLanguage);

// The spoken text of a WebVTT file on one line.
QString textFromVtt(const QString& vtt);

// The text, or, when longer than `limit` characters, its head, middle and tail joined by
// "\n[…]\n".
QString sample(const QString& text, qsizetype limit);

} // namespace tavrin::YouTubeTranscript
