#pragma once

// The one log writer: each line goes to the system log at once and is appended to
// <log folder>/wibbelt.log on one background writer, in call order, rotated by size. Installed as Qt's message
// handler, it also receives Qt's own warnings and every qCWarning(category) and the like.

#include <QString>
#include <QtGlobal>

class QDateTime;
class QLoggingCategory;

namespace tavrin {

class WibbeltLogger final {
public:
    // level: "INFO", "WARN", "ERROR" or "DEBUG" (written as given). Never blocks on the disk.
    // Code logs through its folder's category (qCWarning(lcAi) and the like), which reaches
    // this once the logger is Qt's message handler.
    static void log(const QString& level, const QString& message);

    // Makes this logger Qt's message handler, from then on for the whole process. A message of
    // a named category is logged as "category: text"; a fatal one is written out before the abort.
    // Returns the handler it replaced.
    static QtMessageHandler installAsQtHandler();
    // What qCInfo(category) << message does, as a function: for coroutines, where GCC refuses the
    // macros' loop variable (a type of Qt's anonymous namespace) in the coroutine frame.
    static void write(const QLoggingCategory& category, QtMsgType type, const QString& message);
    // The level a Qt message type is logged with.
    static QString levelOf(QtMsgType type);

    // Returns once every line logged before the call is in the file.
    static void flush();

    // The log file: <log folder>/wibbelt.log. A line that would take it past the size limit
    // first moves it to olderLogFilePath() (replacing the older file there), so the log keeps
    // at most two files.
    static QString logFilePath();
    static QString olderLogFilePath();
    // The size limit of the log file; 10 MiB unless set.
    static void setMaxFileSize(qint64 bytes);
    // One line as written, line feed included: line breaks and other control characters in the
    // level or the message are written as escapes ("\n", "\r", "\u001b"), so that one entry is
    // always one line.
    static QString formatLine(const QDateTime& time, const QString& level, const QString& message);
};

} // namespace tavrin
