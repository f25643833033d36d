/*
 * Joins the prompt builders with a digest gathered from the project folder, which is read again on
 * each call that needs it.
 */
#include "Tavrin/AI/AnalysisPrompt.h"

#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/AI/ReEntryPrompt.h"

namespace tavrin::AnalysisPrompt {

namespace {
constexpr qsizetype deepContextBytes = 8000;
}

QString fast(const AnalysisInput& input)
{
    return ReEntryPrompt::buildFast(input, ProjectContext::gather(input.folder()));
}

QString deep(const AnalysisInput& input, const std::optional<QString>& contextIntro)
{
    QString prompt = ReEntryPrompt::build(input);
    // Without an intro the folder is not read at all.
    if (contextIntro)
        prompt += *contextIntro + ProjectContext::gather(input.folder()).combined(deepContextBytes);
    return prompt;
}

QString forDepth(const AnalysisInput& input, bool deep, const std::optional<QString>& contextIntro)
{
    // Qualified because the parameter `deep` hides the function of that name.
    return deep ? AnalysisPrompt::deep(input, contextIntro) : fast(input);
}

} // namespace tavrin::AnalysisPrompt
