#pragma once

// The analysis prompts as the agent and endpoint back ends send them, built from a
// project's `.wibbelt` record with the working style read afresh from the saved configuration.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::AnalysisPrompt {

// "project_path" of the record JSON; the empty text when the data is not a record.
QString projectPath(const QByteArray& projectWibbeltData);

// The fast rating prompt with the digest of the project folder.
QString fast(const QByteArray& projectWibbeltData);

// The template prompt; `contextIntro` and the project's digest (8,000 bytes) follow it when given.
QString deep(const QByteArray& projectWibbeltData, const std::optional<QString>& templateText,
             const std::optional<QString>& contextIntro);

// `deep` or `fast`, as the run asks; `templateText` and `contextIntro` matter only to a deep run.
QString forDepth(const QByteArray& projectWibbeltData, const std::optional<QString>& templateText, bool deep,
                 const std::optional<QString>& contextIntro);

} // namespace tavrin::AnalysisPrompt
