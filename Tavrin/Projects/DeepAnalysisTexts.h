#pragma once

// The texts of the deep-analysis banner and hint: the banner's second line is the running
// agent's latest progress line for the project, or a fixed explanation while there is none.

#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin::DeepAnalysisTexts {

inline constexpr auto bannerTitle = u"Deep analysis running…";
inline constexpr auto bannerFallback =
    u"Tavrin is reading the real repo — architecture, open threads and roadmap (~1 min).";
inline constexpr auto hintTitle = u"No deep analysis yet";
inline constexpr auto hintExplanation =
    u"Let Tavrin explore the real repo — for architecture, open threads and a roadmap.";
inline constexpr auto hintButton = u"🔬 Start Deep Analysis";

QString bannerLine(const std::optional<QUuid>& projectId, const QHash<QUuid, QString>& progress);

} // namespace tavrin::DeepAnalysisTexts
