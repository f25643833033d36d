/*
 * Works line by line: a flag tracks whether a line lies inside a fenced block, and only lines
 * outside one pass through a fixed series of replacements.
 */
#include "Tavrin/Chat/ChatMarkdown.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrin::chatMarkdown {

namespace {

const QRegularExpression& fence()
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(```|~~~)"));
    return pattern;
}

// One line outside a code block: its block mark first, then the marks inside it.
QString readableLine(QString line)
{
    static const QRegularExpression heading(QStringLiteral("^\\s{0,3}#{1,6}\\s+"));
    static const QRegularExpression bullet(QStringLiteral("^(\\s*)[-*+]\\s+"));
    static const QRegularExpression quote(QStringLiteral("^\\s{0,3}>\\s?"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]\\n]+)\\]\\(([^)\\s]+)\\)"));
    static const QRegularExpression strong(QStringLiteral("(\\*\\*|__)(?=\\S)(.+?)(?<=\\S)\\1"));
    // The lookarounds leave stars between word characters alone, so "2*3*4" stays as it is.
    static const QRegularExpression emphasis(QStringLiteral("(?<![\\w*])\\*(?=\\S)([^*\\n]+?)(?<=\\S)\\*(?![\\w*])"));
    static const QRegularExpression code(QStringLiteral("`([^`\\n]+)`"));
    line.replace(heading, QString());
    // Runs before emphasis, so a leading star is not taken for an opening mark: "* a *b*" becomes
    // "• a *b*", then "• a b".
    line.replace(bullet, QStringLiteral("\\1• "));
    line.replace(quote, QString());
    line.replace(link, QStringLiteral("\\1 (\\2)"));
    // Goes before emphasis, so marks nested in bold text are reached: "**a *b* c**" ends as "a b
    // c".
    line.replace(strong, QStringLiteral("\\2"));
    line.replace(emphasis, QStringLiteral("\\1"));
    line.replace(code, QStringLiteral("\\1"));
    return line;
}

} // namespace

QString readable(const QString& markdown)
{
    QStringList lines;
    bool inCode = false;
    for (const QString& line : markdown.split(u'\n')) {
        if (line.contains(fence())) {
            // The fence line itself is dropped; without a closing fence, the rest stays unchanged.
            inCode = !inCode;
            continue;
        }
        lines << (inCode ? line : readableLine(line));
    }
    return lines.join(u'\n');
}

} // namespace tavrin::chatMarkdown
