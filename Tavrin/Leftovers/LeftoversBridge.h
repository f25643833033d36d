#pragma once

// What a retired project's leftovers add to the automation bridge: "attachments" (the reports
// made sure of, the folder scanned for cloud traces, the package's counts and summary) and
// "attachmentsAdvise" (the same, then the adviser's word per item and what was sent). Both
// read only. Registered by LeftoversViews.

#include "Tavrin/Leftovers/LeftoversStore.h"
#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature leftoversBridge;

namespace LeftoversBridge {
// "5 items, 2 preselected, foreign false · restorable:3 permanent:1 showOnly:1 · SUMMARY"
QString packageLine(const ProjectAttachments::Package& package);
// "weg: TITLE — WHY | …" for the advised items in package order, then " || sent: " and the
// sent text on one line.
QString adviceLine(const ProjectAttachments::Package& package, const LeftoversStore::Advised& advised);
} // namespace LeftoversBridge

} // namespace tavrin
