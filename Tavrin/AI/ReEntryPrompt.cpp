/*
 * Builds two prompts from the same project facts. The full one fills the placeholders of a
 * template, while the fast one is put together from fixed text, the facts and the project context.
 * Both replace missing git facts with defaults, shorten the last commit message and end with the
 * working-style block, which refers back to the text before it and so has to come last.
 */
#include "Tavrin/AI/ReEntryPrompt.h"

#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/Config/DefaultAnalysisTemplate.h"
#include "common/Text.h"

namespace tavrin::ReEntryPrompt {

namespace {

// Counted in graphemes, so the cut never splits a combined character; the context limit below
// counts bytes.
constexpr qsizetype commitMessageChars = 80;
constexpr qsizetype fastContextBytes = 4000;

// workingStyleBlock names the keys "re_entry_action" and "ai_suggestion", so renaming one here
// needs the same change there.
const QString fastClosing = QStringLiteral(
    "\n\nReturn ONLY this JSON (no Markdown, no explanation), all text values in English:\n"
    R"({"overall_gem_score":<0-100>,"recency":<0-100>,"progress":<0-100>,"impact":<0-100>,"effort_to_complete":<0-100>,"resumption_ease":<0-100>,"ai_note":"<one motivating sentence in English>","ai_suggestion":"<concrete next action in English>","re_entry_action":"<the ONE action>","re_entry_why":"<why, 1 sentence>","re_entry_effort":"<e.g. ~2h>","vision":"<1 sentence>","accent":"<hex>"})");

// Stands in for absent git facts; it lives as long as the program, so gitOf can return a reference
// to it.
const AnalysisInput::Git noGit;

// The result may point into `input` and must not outlive it.
const AnalysisInput::Git& gitOf(const AnalysisInput& input)
{
    return input.git ? *input.git : noGit;
}

QString pathOf(const AnalysisInput& input)
{
    return input.projectPath.value_or(QStringLiteral("unknown"));
}

QString repositoryText(const AnalysisInput::Git& git)
{
    return git.isRepo ? QStringLiteral("git repo") : QStringLiteral("no repo");
}

// Keeps a value from closing a double-quoted string around its placeholder: fix "a" becomes fix
// 'a'.
QString withApostrophes(QString text)
{
    return text.replace(QLatin1Char('"'), QLatin1Char('\''));
}

} // namespace

QString build(const AnalysisInput& input)
{
    const AnalysisInput::Git& git = gitOf(input);
    const std::optional<QString>& templateText = input.templateText;
    // An empty template counts as none, so a cleared setting still gives a usable prompt.
    QString prompt = templateText && !templateText->isEmpty() ? *templateText : defaultAnalysisTemplate();
    const QString lastCommit = withApostrophes(
        text::graphemePrefix(git.lastCommitMessage.value_or(QStringLiteral("none")), commitMessageChars));
    // In this order, each on the result of the one before.
    prompt.replace(QStringLiteral("{{project_path}}"), withApostrophes(pathOf(input)));
    prompt.replace(QStringLiteral("{{is_repo}}"), repositoryText(git));
    prompt.replace(QStringLiteral("{{total_commits}}"), QString::number(git.totalCommits));
    prompt.replace(QStringLiteral("{{stale_days}}"), QString::number(git.staleDays));
    prompt.replace(QStringLiteral("{{last_commit_message}}"), lastCommit);
    // Appended after the replacements, so placeholder text inside the user's style stays as
    // written.
    return prompt + workingStyleBlock(input.workingStyle);
}

QString buildFast(const AnalysisInput& input, const ProjectContext& context)
{
    const AnalysisInput::Git& git = gitOf(input);
    // The facts stand outside quotation marks here, so their double quotes are kept, unlike in
    // build.
    return QStringLiteral("You are Tavrin, a project re-entry assistant. Rate this project for re-entry. "
                          "Use ONLY the given data, explore nothing.\n\nProject: ")
        + pathOf(input) + QStringLiteral("\nGit: ") + repositoryText(git) + QStringLiteral(", ")
        + QString::number(git.totalCommits) + QStringLiteral(" commits, ") + QString::number(git.staleDays)
        + QStringLiteral(" days inactive, last: ")
        + text::graphemePrefix(git.lastCommitMessage.value_or(QStringLiteral("—")), commitMessageChars)
        + QStringLiteral("\n\n") + context.combined(fastContextBytes) + fastClosing
        + workingStyleBlock(input.workingStyle);
}

QString workingStyleBlock(const QString& workingStyle)
{
    const QString style = workingStyle.trimmed();
    // A style of only white space adds nothing, not even the heading.
    if (style.isEmpty())
        return {};
    // Repeats the JSON-only demand at the end, because the user's own text before it could
    // otherwise have the last word on the format.
    return QStringLiteral("\n\nTHE USER'S WORKING STYLE — binding for \"re_entry_action\", \"ai_suggestion\" and "
                          "every proposed step; when choosing the action it takes priority over the rule “weakest "
                          "dimension first”. The safety and approval rules above stay untouched.\n")
        + style + QStringLiteral("\nKeep answering ONLY with the JSON requested above.");
}

} // namespace tavrin::ReEntryPrompt
