#pragma once

#include <QDateTime>

namespace tavrin::ClaudeUsage {

// Whether the weekly window lasts: full at `at` before its reset (runsOut), or `unused`
// percent of it left over at the end of the week (spare).
struct Outlook {
    enum class Kind { runsOut, spare };

    Kind kind = Kind::runsOut;
    QDateTime at; // runsOut only
    int unused = 0; // spare only

    static Outlook runsOut(const QDateTime& at) { return {Kind::runsOut, at, 0}; }
    static Outlook spare(int unused) { return {Kind::spare, {}, unused}; }
    bool operator==(const Outlook&) const = default;
};

} // namespace tavrin::ClaudeUsage
