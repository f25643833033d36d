#include "Tavrin/AI/ReEntryPrompt.h"

#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/App/DefaultAnalysisTemplate.h"
#include "common/Text.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tavrin::ReEntryPrompt {

namespace {

constexpr qsizetype commitMessageChars = 80;
constexpr qsizetype fastContextBytes = 4000;

const QString fastClosing = QStringLiteral(
    "\n\nReturn ONLY this JSON (no Markdown, no explanation), all text values in English:\n"
    R"({"overall_gem_score":<0-100>,"recency":<0-100>,"progress":<0-100>,"impact":<0-100>,"effort_to_complete":<0-100>,"resumption_ease":<0-100>,"ai_note":"<one motivating sentence in English>","ai_suggestion":"<concrete next action in English>","re_entry_action":"<the ONE action>","re_entry_why":"<why, 1 sentence>","re_entry_effort":"<e.g. ~2h>","vision":"<1 sentence>","accent":"<hex>"})");

// What the prompts say about the project; each member falls back on its own when missing
// or of another JSON type.
struct Facts {
    QString projectPath = QStringLiteral("unknown");
    bool isRepo = false;
    qint64 totalCommits = 0;
    qint64 staleDays = 0;
    std::optional<QString> lastCommitMessage;
};

qint64 wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    return std::trunc(number) == number ? value.toInteger() : 0;
}

Facts readFacts(const QByteArray& data)
{
    Facts facts;
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return facts;
    const QJsonObject record = document.object();
    if (record.value(QStringLiteral("project_path")).isString())
        facts.projectPath = record.value(QStringLiteral("project_path")).toString();
    const QJsonObject git = record.value(QStringLiteral("git")).toObject();
    facts.isRepo = git.value(QStringLiteral("is_repo")).toBool(false);
    facts.totalCommits = wholeNumber(git.value(QStringLiteral("total_commits")));
    facts.staleDays = wholeNumber(git.value(QStringLiteral("stale_days")));
    if (git.value(QStringLiteral("last_commit_message")).isString())
        facts.lastCommitMessage = git.value(QStringLiteral("last_commit_message")).toString();
    return facts;
}

QString repositoryText(const Facts& facts)
{
    return facts.isRepo ? QStringLiteral("git repo") : QStringLiteral("no repo");
}

QString withApostrophes(QString text)
{
    return text.replace(QLatin1Char('"'), QLatin1Char('\''));
}

} // namespace

QString build(const QByteArray& projectWibbeltData, const std::optional<QString>& templateText,
              const QString& workingStyle)
{
    const Facts facts = readFacts(projectWibbeltData);
    QString prompt = templateText && !templateText->isEmpty() ? *templateText : defaultAnalysisTemplate();
    const QString lastCommit = withApostrophes(
        text::graphemePrefix(facts.lastCommitMessage.value_or(QStringLiteral("none")), commitMessageChars));
    // In this order, each on the result of the one before.
    prompt.replace(QStringLiteral("{{project_path}}"), withApostrophes(facts.projectPath));
    prompt.replace(QStringLiteral("{{is_repo}}"), repositoryText(facts));
    prompt.replace(QStringLiteral("{{total_commits}}"), QString::number(facts.totalCommits));
    prompt.replace(QStringLiteral("{{stale_days}}"), QString::number(facts.staleDays));
    prompt.replace(QStringLiteral("{{last_commit_message}}"), lastCommit);
    return prompt + workingStyleBlock(workingStyle);
}

QString buildFast(const QByteArray& projectWibbeltData, const ProjectContext& context, const QString& workingStyle)
{
    const Facts facts = readFacts(projectWibbeltData);
    return QStringLiteral("You are Tavrin, a project re-entry assistant. Rate this project for re-entry. "
                          "Use ONLY the given data, explore nothing.\n\nProject: ")
        + facts.projectPath + QStringLiteral("\nGit: ") + repositoryText(facts) + QStringLiteral(", ")
        + QString::number(facts.totalCommits) + QStringLiteral(" commits, ") + QString::number(facts.staleDays)
        + QStringLiteral(" days inactive, last: ")
        + text::graphemePrefix(facts.lastCommitMessage.value_or(QStringLiteral("—")), commitMessageChars)
        + QStringLiteral("\n\n") + context.combined(fastContextBytes) + fastClosing + workingStyleBlock(workingStyle);
}

QString workingStyleBlock(const QString& workingStyle)
{
    const QString style = workingStyle.trimmed();
    if (style.isEmpty())
        return {};
    return QStringLiteral("\n\nTHE USER'S WORKING STYLE — binding for \"re_entry_action\", \"ai_suggestion\" and "
                          "every proposed step; when choosing the action it takes priority over the rule “weakest "
                          "dimension first”. The safety and approval rules above stay untouched.\n")
        + style + QStringLiteral("\nKeep answering ONLY with the JSON requested above.");
}

} // namespace tavrin::ReEntryPrompt
