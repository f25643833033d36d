#pragma once

// What runs where: the working folders of the user's processes, the process working inside a
// folder, files open below a folder, and the command lines of the process table. A source that
// cannot be read answers nothing, so that the callers can keep their offers back.

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::ProcessFacts {

struct OpenFolder final {
    qint32 pid = 0;
    QString command;
    QString path;
    bool operator==(const OpenFolder&) const = default;
};

// The working folders of the current user's processes, from lsof; this process and processes
// working in "/" left out. Nothing when lsof cannot be run or prints nothing. What decides a
// removal reads it so.
std::optional<std::vector<OpenFolder>> processCwds(std::stop_token stop = {});
// The same from /proc, where the kernel shows them, for the offer scan, which reads them for
// every project at once; nothing without /proc.
std::optional<std::vector<OpenFolder>> procCwds(qint32 ownPid);
// The scan's reading: /proc, else lsof.
std::optional<std::vector<OpenFolder>> scanCwds(std::stop_token stop = {});
// lsof's field output (-Fpcn) as records, with lsof's escapes in names undone ("\n" for a line
// feed); a name whose "^X" may be a control character or a caret is listed under both readings.
std::vector<OpenFolder> parseLsofFields(const QString& text, qint32 ownPid);
// The command of the first process working in the folder or below it.
std::optional<QString> processInside(const QString& folder, const std::vector<OpenFolder>& processes);
// Whether a process has a file open below the folder; nothing when that cannot be checked.
std::optional<bool> openFilesInside(const QString& folder, std::stop_token stop = {});
// The full command lines of the process table; nothing when it cannot be read.
std::optional<QStringList> commandLines(std::stop_token stop = {});
// An open session's folder is the folder or lies below it.
bool sessionInside(const QString& folder, const QSet<QString>& openSessions);
bool isSymlink(const QString& path);

} // namespace tavrin::ProcessFacts
