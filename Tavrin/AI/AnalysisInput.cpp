/*
 * Turns a project record's JSON into the input of an analysis, replacing each missing or mistyped
 * value with its own default instead of rejecting the record.
 */
#include "Tavrin/AI/AnalysisInput.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tavrin {

namespace {

qint64 wholeNumber(const QJsonValue& value)
{
    // 12 and 12.0 give 12, while 12.5 and the text "12" give 0.
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    return std::trunc(number) == number ? value.toInteger() : 0;
}

std::optional<QString> optionalText(const QJsonValue& value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

AnalysisInput::Git readGit(const QJsonObject& git)
{
    AnalysisInput::Git facts;
    facts.isRepo = git.value(QStringLiteral("is_repo")).toBool(false);
    facts.totalCommits = wholeNumber(git.value(QStringLiteral("total_commits")));
    facts.staleDays = wholeNumber(git.value(QStringLiteral("stale_days")));
    facts.lastCommitMessage = optionalText(git.value(QStringLiteral("last_commit_message")));
    return facts;
}

} // namespace

AnalysisInput AnalysisInput::fromRecord(const QByteArray& projectWibbeltData, const QString& workingStyle,
                                        const std::optional<QString>& templateText)
{
    AnalysisInput input;
    input.workingStyle = workingStyle;
    input.templateText = templateText;
    // Unparsable bytes yield an empty object, so the lookups below find nothing and need no error
    // path.
    const QJsonObject record = QJsonDocument::fromJson(projectWibbeltData).object();
    input.projectPath = optionalText(record.value(QStringLiteral("project_path")));
    // An empty "git" object still counts as present: it gives default facts, whereas a missing one
    // leaves the member absent.
    if (const QJsonValue git = record.value(QStringLiteral("git")); git.isObject())
        input.git = readGit(git.toObject());
    return input;
}

} // namespace tavrin
