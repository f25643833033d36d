/*
 * Packs the session-end feedback into an ordinary bug report input. The same answers go in twice:
 * as readable lines in the description and as typed values in the app snapshot. Comments are
 * cleaned once at the start, so both forms agree on which were given. The wording is fixed English
 * and does not follow the kit language.
 */
#include "QuillonKit/Reports/SessionFeedbackReport.h"

namespace tavrin::quillon::sessionFeedbackReport {

namespace {

// A comment of nothing but spaces counts as not given, so it leaves neither a line nor a key
// behind.
std::optional<QString> given(const std::optional<QString>& comment)
{
    if (!comment)
        return std::nullopt;
    const QString trimmed = comment->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QString outOfFive(int rating)
{
    return QString::number(rating) + QStringLiteral("/5");
}

// Taking qint64 widens the int ratings, so the numbers are all stored with one type.
AnyCodable whole(qint64 number)
{
    return AnyCodable(AnyCodable::Value(number));
}

AnyCodable text(const QString& value)
{
    return AnyCodable(AnyCodable::Value(value));
}

} // namespace

BugReportInput build(const QVNSessionFeedback& feedback, const SessionSnapshot& snapshot, const QString& currentScreen)
{
    const std::optional<QString> liked = given(feedback.liked);
    const std::optional<QString> disliked = given(feedback.disliked);
    const std::optional<QString> suggestions = given(feedback.suggestions);

    QStringList lines;
    lines << QStringLiteral("Overall ") + outOfFive(feedback.overall) + QStringLiteral(" · stability ")
            + outOfFive(feedback.stability) + QStringLiteral(" · usability ") + outOfFive(feedback.usability)
            + QStringLiteral(" · testing ") + outOfFive(feedback.testingExperience);
    // With nothing ticked the text says "none", while the figures below still carry an empty
    // issues array.
    lines << QStringLiteral("Issues: ")
            + (feedback.issues.isEmpty() ? QStringLiteral("none") : feedback.issues.join(QStringLiteral(", ")));
    if (liked)
        lines << QStringLiteral("Liked: ") + *liked;
    if (disliked)
        lines << QStringLiteral("Did not like: ") + *disliked;
    if (suggestions)
        lines << QStringLiteral("Suggestions: ") + *suggestions;
    // The time is given in minutes here; the figures keep the seconds.
    lines << QStringLiteral("Session: ") + QString::number(snapshot.foregroundSeconds / 60) + QStringLiteral(" min, ")
            + QString::number(snapshot.uniqueScreens) + QStringLiteral(" screens, ")
            + QString::number(snapshot.bugsReported) + QStringLiteral(" reports");

    AnyCodable::Array issues;
    for (const QString& issue : feedback.issues)
        issues.push_back(text(issue));
    AnyCodable::Object figures{
        {QStringLiteral("overallRating"), whole(feedback.overall)},
        {QStringLiteral("stabilityRating"), whole(feedback.stability)},
        {QStringLiteral("usabilityRating"), whole(feedback.usability)},
        {QStringLiteral("testingExperienceRating"), whole(feedback.testingExperience)},
        {QStringLiteral("issues"), AnyCodable(AnyCodable::Value(std::move(issues)))},
        {QStringLiteral("durationSeconds"), whole(snapshot.foregroundSeconds)},
        {QStringLiteral("screensVisited"), whole(snapshot.uniqueScreens)},
        {QStringLiteral("bugsReported"), whole(snapshot.bugsReported)},
    };
    // Comments that were not given get no key at all, not an empty string. These additions must
    // come before the figures are moved into the input below.
    if (liked)
        figures.emplace(QStringLiteral("positiveComments"), text(*liked));
    if (disliked)
        figures.emplace(QStringLiteral("negativeComments"), text(*disliked));
    if (suggestions)
        figures.emplace(QStringLiteral("suggestions"), text(*suggestions));

    BugReportInput input;
    // An overall rating of 4 gives the title "Session feedback: 4/5".
    input.title = QStringLiteral("Session feedback: ") + outOfFive(feedback.overall);
    input.description = lines.join(u'\n');
    input.currentScreen = currentScreen;
    // Type, severity and category are fixed, so even a rating of 1 is filed as low general
    // feedback.
    input.type = BugReportType::generalFeedback;
    input.severity = BugSeverity::low;
    input.category = BugCategory::functional;
    // The nested object holds the figures; the feedbackType beside it marks the report as coming
    // from a session end.
    input.appSnapshotExtra = std::map<QString, AnyCodable>{
        {QStringLiteral("sessionFeedback"), AnyCodable(AnyCodable::Value(std::move(figures)))},
        {QStringLiteral("feedbackType"), text(QStringLiteral("session_end"))},
    };
    return input;
}

} // namespace tavrin::quillon::sessionFeedbackReport
