#pragma once

// The few facts a linked page gives away: title, site name and description from the page's
// head, and for a YouTube video its id and the title, channel and description of the video.
// Fetches nothing: the link reading hands in what it fetched. Pure.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tavrin::LinkPreview {

// The video id of a watch, short-link, shorts, live or embed link; absent for anything else
// or an id outside 6–20 letters, digits, "_" and "-".
std::optional<QString> youTubeID(const QUrl& url);
// "Title: …", "Site: …" and "Description: …", each when found, each value at most 500
// characters and never repeating a value already listed.
QStringList headFacts(const QString& html);
// "YouTube video: …" and "Channel: …" from the oEmbed answer, "Video description: …" (at most
// 3,000 characters) from the watch page.
QStringList youTubeFacts(const std::optional<QByteArray>& oEmbed, const std::optional<QString>& watchPage);
// Character references resolved in one pass (numeric ones and amp, quot, apos, lt, gt, nbsp;
// others stay), then every run of white space made one space.
QString decode(const QString& text);

} // namespace tavrin::LinkPreview
