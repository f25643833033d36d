/*
 * Cuts an agent's output into non-empty lines, tries them as a Python traceback, then as a Node.js
 * one, and puts a fixed lead-in before the error line found.
 */
#include "Tavrin/AI/CrashReason.h"

#include "common/Text.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrin {

namespace {

constexpr qsizetype reasonLength = 160;

const QString crashed = QStringLiteral("The agent crashed: ");

// Python: the unindented line that closes the traceback names the error.
std::optional<QString> pythonError(const QStringList& lines)
{
    const qsizetype start = lines.indexOf(QStringLiteral("Traceback (most recent call last):"));
    if (start < 0)
        return std::nullopt;
    // Searched from the end: after "Traceback …", "  File …", "ValueError: x", the last line wins
    // and the indented frame is passed over.
    for (qsizetype i = lines.size() - 1; i > start; --i) {
        if (!lines[i].startsWith(u' ') && !lines[i].startsWith(u'\t'))
            return lines[i].trimmed();
    }
    return QStringLiteral("no error line");
}

// Node.js: the error line stands before its first "    at …" frame.
std::optional<QString> nodeError(const QStringList& lines)
{
    static const QRegularExpression frame(QStringLiteral("^\\s+at \\S"));
    static const QRegularExpression error(QStringLiteral("^[A-Za-z]*Error\\b"));
    // Starts at 1 because the error line must have a place above the frame.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!frame.match(lines[i]).hasMatch())
            continue;
        // Climbs past message or source lines that lie between the error and its first frame.
        for (qsizetype j = i - 1; j >= 0; --j) {
            if (error.match(lines[j]).hasMatch())
                return lines[j].trimmed();
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> crashReason(const QString& output)
{
    const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    std::optional<QString> error = pythonError(lines);
    if (!error)
        error = nodeError(lines);
    if (!error)
        return std::nullopt;
    // The limit counts the error text alone; the lead-in comes on top.
    return crashed + text::graphemePrefix(*error, reasonLength);
}

} // namespace tavrin
