#pragma once

// Reads (never writes) the application's goals file to name a project's next open goal, and
// the one rule both programs read and write due days by.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <utility>

namespace tavrin::GoalsFile {

// <support folder>/goals.json for the release identifier, goals-<domain>.json for any other.
QString url(const QString& domain);

// A due as the goals and to-do files hold it: a day alone ("2027-03-01") or an internet
// date-time with whole seconds ("…Z" or an offset). A day alone reads as its midnight in UTC.
std::optional<QDateTime> parseDue(const QString& text);
// The calendar day a stored due names, the same in every time zone: a midnight in UTC (how
// due days are written, and a day alone) is that day; a midnight in `zone` is that day there;
// any other moment, a local midnight written in another zone, is the day whose UTC midnight
// lies nearest (noon UTC still counts to its own day).
QDate dueDay(const QDateTime& stored, const QTimeZone& zone);
// How a due day is written: its midnight in UTC, which every reader of internet date-times
// reads and which names the same day wherever it is read.
QDateTime storedDue(QDate day);

// The open goal of the project due first: its text and due day. Absent when the file is
// missing or not a list; a goal that does not decode or holds text that is not UTF-8 is passed
// over, as the application does.
std::optional<std::pair<QString, QDate>> nearestOpen(const QString& projectPath, const QString& goalsFile,
                                                     const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace tavrin::GoalsFile
