/*
 * Builds the title, description and signature of automatic reports, and recognises messages that
 * only tell of a failed network. Both report builders cut their title with leadingOfFirstLine()
 * and go through automatic(), which sets the fields they share. Lengths count grapheme clusters,
 * so a cut does not part a letter from its combining accent.
 */
#include "QuillonKit/Crash/AutomaticReports.h"

#include <QTextBoundaryFinder>

namespace tavrin::quillon::automaticReports {

namespace {

// The separator the crash writers put between stack frames.
const QString frameSeparator = QStringLiteral(" \u23CE ");

QString firstLine(const QString& text)
{
    // Skipping empty parts makes "\n\nboom\nat x" give "boom". Empty text, or line feeds alone,
    // comes back unchanged.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? text : lines.first();
}

BugReportInput automatic(const QString& title, const QString& description, const QString& screen, BugReportType type)
{
    BugReportInput input;
    input.title = title;
    input.description = description;
    input.currentScreen = screen;
    input.type = type;
    input.severity = BugSeverity::medium;
    input.category = BugCategory::functional;
    input.automatic = true;
    return input;
}

} // namespace

QString leading(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count && finder.toNextBoundary() >= 0)
        ++seen;
    // Text with fewer than `count` clusters comes back whole: "abc" with a count of 5 ends the
    // loop at seen = 3. With a count of 2 the finder stands at 2 and "ab" is returned.
    return seen < count || finder.position() < 0 ? text : text.left(finder.position());
}

QString leadingOfFirstLine(const QString& text, int count)
{
    return leading(firstLine(text), count);
}

qint64 characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString crashSignature(const QString& summary, const QString& details)
{
    // Details without the separator count as one frame. Empty details leave a signature that ends
    // in "|".
    const QString frame = details.section(frameSeparator, 0, 0);
    return firstLine(summary) + QLatin1Char('|') + leading(frame, 200);
}

BugReportInput errorReport(const QString& message, const std::optional<QString>& stackTrace,
                           const std::optional<QString>& currentScreen)
{
    return automatic(QStringLiteral("Auto-reported error: ") + leadingOfFirstLine(message, 120),
                     stackTrace ? message + QStringLiteral("\n\n") + *stackTrace : message,
                     currentScreen.value_or(QStringLiteral("unknown")), BugReportType::bug);
}

BugReportInput crashReport(const QString& summary, const QString& details)
{
    return automatic(QStringLiteral("Auto-reported crash: ") + leadingOfFirstLine(summary, 120),
                     details.isEmpty() ? summary : details, QStringLiteral("crash"), BugReportType::crash);
}

bool isNetworkError(const QString& message)
{
    static const QStringList known{
        QStringLiteral("failed to fetch"),
        QStringLiteral("load failed"),
        QStringLiteral("a network error occurred"),
        QStringLiteral("networkerror when attempting to fetch resource"),
        QStringLiteral("network request failed"),
        QStringLiteral("network error"),
        QStringLiteral("the network connection was lost"),
        QStringLiteral("the internet connection appears to be offline"),
        QStringLiteral("the request timed out"),
        QStringLiteral("could not connect to the server"),
        QStringLiteral("a server with the specified hostname could not be found"),
        QStringLiteral("cancelled"),
    };
    QString normal = message.trimmed().toLower();
    if (normal.endsWith(QLatin1Char('.')))
        normal.chop(1);
    // The whole message must match: " Network error. " is found, while "Network error: 502" is not
    // and so does not count as a network failure.
    return known.contains(normal);
}

} // namespace tavrin::quillon::automaticReports
