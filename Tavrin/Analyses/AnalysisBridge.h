#pragma once

// What the analyses add to the automation bridge: the fast pass over every project
// ("triage"), the deep analysis of one project ("deepAnalyze") or of several as one batch,
// answered when the batch has ended ("deepBatch"), and the single analyses of a project
// ("fullAnalysis", "potential", "demand", "implementation", "setupCheck", "marketing"). Each
// only reads and derives. Registered by AnalysesViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature analysisBridge;

} // namespace tavrin
