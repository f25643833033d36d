#include "Tavrin/AI/AnalysisPrompt.h"

#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/AI/ReEntryPrompt.h"
#include "Tavrin/App/WibbeltConfig.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin::AnalysisPrompt {

namespace {
constexpr qsizetype deepContextBytes = 8000;
}

QString projectPath(const QByteArray& projectWibbeltData)
{
    const QJsonValue path = QJsonDocument::fromJson(projectWibbeltData).object().value(QStringLiteral("project_path"));
    return path.isString() ? path.toString() : QString();
}

QString fast(const QByteArray& projectWibbeltData)
{
    const ProjectContext context = ProjectContext::gather(projectPath(projectWibbeltData));
    return ReEntryPrompt::buildFast(projectWibbeltData, context, WibbeltConfig::load().workingStyle);
}

QString deep(const QByteArray& projectWibbeltData, const std::optional<QString>& templateText,
             const std::optional<QString>& contextIntro)
{
    QString prompt = ReEntryPrompt::build(projectWibbeltData, templateText, WibbeltConfig::load().workingStyle);
    if (contextIntro)
        prompt += *contextIntro + ProjectContext::gather(projectPath(projectWibbeltData)).combined(deepContextBytes);
    return prompt;
}

QString forDepth(const QByteArray& projectWibbeltData, const std::optional<QString>& templateText, bool deep,
                 const std::optional<QString>& contextIntro)
{
    return deep ? AnalysisPrompt::deep(projectWibbeltData, templateText, contextIntro) : fast(projectWibbeltData);
}

} // namespace tavrin::AnalysisPrompt
