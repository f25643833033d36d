/*
 * Builds the texts that ask a model to judge a project, by joining fixed paragraphs with the
 * caller's values. The demand verdict stacks role, calibrated stance, project context and answer
 * format; its path overload gathers the context and passes it to the other one. The audit prompt
 * stands apart and uses neither stance nor calibration. Nothing here asks a model or keeps a
 * result between calls.
 */
#include "Tavrin/AI/EvaluationPrompts.h"

#include "Tavrin/AI/ProjectContext.h"

#include <QStringList>

namespace tavrin::EvaluationPrompts {

namespace {

// Passed on for the project context alone. Role, stance, anchors and instruction are added outside
// it, so the whole prompt is longer than this.
constexpr qsizetype demandContextBytes = 12000;

// Forbidding tools fits the way the prompt is built: the project data is already in it, so the
// model can answer in one go.
const QString demandRole = QStringLiteral(
    "You are Tavrin, an honest but well-meaning sparring partner. Judge whether this project could be "
    "worth it — a plausibility estimate from the project data, NOT market data. Use ONLY the given data "
    "— you have NO tools, explore nothing, answer right away with the JSON.");

// Angle brackets mark the values to fill in, while the keys and the three verdict words are
// literal. The score refers to "the scale above", so this text has to come after the stance, which
// defines that scale.
const QString demandInstruction =
    QStringList{
        QStringLiteral("Return ONLY this JSON (values in English, no Markdown, no explanation):"),
        QStringLiteral(
            R"({"demand_score":<0-100 on the scale above>,"upside":"<what is strong about it and which need it meets, 1–2 sentences>","why_now":"<why it could work right now, 1 sentence>","audience":"<who would use/pay for it>","riskiest_assumption":"<the ONE riskiest assumption>","cheapest_proof_step":"<the cheapest test for it>","verdict":"pursue|park|kill","voices":[{"role":"CEO","take":"<1 sentence>"},{"role":"Lead Dev","take":"<effort against value, 1 sentence>"},{"role":"Advocate","take":"<the strongest opportunity, 1 sentence>"},{"role":"Skeptic","take":"<the honest objection, 1 sentence>"}]})"),
        QStringLiteral("verdict: pursue = worth a next step · park = good idea, not now · kill = no visible need."),
    }
        .join(QLatin1Char('\n'));

} // namespace

// The last paragraph fixes what a demand score means, for example 65 for a real need with a
// plausible path. Changing those numbers makes new scores incomparable with earlier ones.
QString stance()
{
    return QStringList{
        QStringLiteral(
            "Stance: you judge like an experienced product lead / early-stage investor who takes "
            "opportunities seriously — not like an auditor collecting reasons to stop. First: what is strong, "
            "which real need does it meet, why could it work RIGHT NOW (e.g. because AI makes building cheap, "
            "because many people have their own apps and ideas, because a behaviour is changing right now)? "
            "Then: the ONE risk that really matters, and the cheapest test for it."),
        QStringLiteral(
            "If there is “What the founder is after”, that is the idea — older documents may show an earlier "
            "direction. Before launch, missing users, waiting lists or voices are expected and NOT a flaw of "
            "the idea — judge the potential, not the reach."),
        QStringLiteral("Missing market data is NOT a minus — you judge plausibility. An idea that already exists in a "
                       "similar form is not ruled out: judge whether this approach makes a difference."),
        QStringLiteral(
            "Scale: 50 = solid idea with open questions · 65 = meets a real need with a plausible path · "
            "80+ = strong need, good timing, clear path · below 35 only if hardly any need is visible or the "
            "project does not meet it. Use the whole scale."),
    }
        .join(QLatin1Char('\n'));
}

QString calibratedStance(const std::optional<QString>& tasteAnchors)
{
    // The separator goes between parts only, so without anchors the result equals stance(), with
    // no blank line at its end.
    QStringList parts{stance()};
    if (tasteAnchors)
        parts << *tasteAnchors;
    return parts.join(QStringLiteral("\n\n"));
}

QString demandVerdictPrompt(const ProjectContext& context, const std::optional<QString>& tasteAnchors)
{
    return demandRole + QStringLiteral("\n\n") + calibratedStance(tasteAnchors) + QStringLiteral("\n\n")
        + context.combined(demandContextBytes) + QStringLiteral("\n\n") + demandInstruction;
}

// The folder is gathered anew on each call. A caller that already holds a context saves that work
// with the overload above.
QString demandVerdictPrompt(const QString& projectPath, const std::optional<QString>& tasteAnchors)
{
    return demandVerdictPrompt(ProjectContext::gather(projectPath), tasteAnchors);
}

// Each of the six `k` names stands twice, in the list that explains it and in the JSON template,
// so a dimension has to be added, renamed or removed in both places.
QString implementationAuditPrompt()
{
    // All dimensions point the same way, with 100 as the good end: "slop" at 100 means clean, and
    // "umfang" at 100 means lean, not large. Empty entries become blank lines when joined. The
    // template is one JSON object spread over several entries, so the commas and the bracket that
    // closes the array after "drift" belong to the entries themselves.
    return QStringList{
        QStringLiteral(
            "You are a tough code reviewer for AI-generated projects. Read the real code in this repo (samples "
            "of the largest/most important files, README/docs for comparison) and rate the IMPLEMENTATION on 6 "
            "dimensions (0–100, 100 = exemplary) plus the 3–5 most concrete findings with the file (1 line of "
            "English each)."),
        QString(),
        QStringLiteral("- slop: little generic AI boilerplate / dead abstractions / over-engineering (100 = clean)"),
        QStringLiteral("- umfang: codebase size relative to the feature set (100 = appropriately lean)"),
        QStringLiteral("- wartbarkeit: file sizes, monoliths, clear responsibilities"),
        QStringLiteral("- qualitaet: naming, idioms, error handling, use of the type system"),
        QStringLiteral("- redundanz: little copy-paste / duplicated logic"),
        QStringLiteral("- drift: the code delivers what the docs/README promise (100 = no drift)"),
        QString(),
        QStringLiteral("Return ONLY this JSON (no Markdown, no explanation), text values in English:"),
        QStringLiteral(R"({"dimensions":[)"),
        QStringLiteral(R"(  {"k":"slop","l":"AI Slop","v":<0-100>,"g":"<gap>"},)"),
        QStringLiteral(R"(  {"k":"umfang","l":"Size","v":<0-100>,"g":"<gap>"},)"),
        QStringLiteral(R"(  {"k":"wartbarkeit","l":"Maintainability","v":<0-100>,"g":"<gap>"},)"),
        QStringLiteral(R"(  {"k":"qualitaet","l":"Code quality","v":<0-100>,"g":"<gap>"},)"),
        QStringLiteral(R"(  {"k":"redundanz","l":"Redundancy","v":<0-100>,"g":"<gap>"},)"),
        QStringLiteral(R"(  {"k":"drift","l":"Spec drift","v":<0-100>,"g":"<gap>"}],)"),
        QStringLiteral(R"( "befunde":["<finding with file>","<…>"]})"),
        QString(),
        QStringLiteral(R"(IMPORTANT: keep the JSON COMPACT — "g" max. 10 words, "befunde" max. 4 entries of)"),
        QStringLiteral("max. 80 characters each — otherwise the answer gets cut off. Only the bare JSON object."),
    }
        .join(QLatin1Char('\n'));
}

} // namespace tavrin::EvaluationPrompts
