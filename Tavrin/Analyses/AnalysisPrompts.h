#pragma once

// The prompts of the project analyses that the store writes itself (the potential assessment,
// the marketing strategy and the setup check), and the pieces of data they quote. Pure
// functions of their inputs: the store gathers the context and the signals and hands them in.

#include <QString>

#include <optional>

namespace tavrin {

struct WibbeltData;

namespace AnalysisPrompts {

// The potential assessment: opening, the calibrated stance as it comes, the project's name and
// its gathered context, then the JSON shape of the four levels.
QString potential(const QString& projectName, const QString& calibratedStance, const QString& context);

// The marketing strategy of one project. `record` is the project's cached record (absent:
// never analysed); `signals` the market signals found for it; `context` its gathered context.
QString marketing(const QString& projectName, const std::optional<WibbeltData>& record,
                  const std::optional<QString>& signals, const QString& context);
// The vision the marketing prompt quotes: the report's vision, else the gem score's note.
QString marketingVision(const std::optional<WibbeltData>& record);
// "Business-Radar: …" from a stored potential assessment, then the demand verdict's audience.
QString businessLine(const std::optional<WibbeltData>& record);

// The setup check's playbook for an agent working in `projectPath`.
QString setupCheck(const QString& projectPath);
// The icon of a setup check's status word (exact comparison).
QString setupCheckIcon(const QString& status);

} // namespace AnalysisPrompts
} // namespace tavrin
