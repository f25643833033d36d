#pragma once

// The texts and rules of the orchestrator page that do not need a display.

#include <QString>
#include <QStringList>

namespace tavrin::OrchestratorPageText {

// "3 sessions on this Mac": every running session, the orchestrator's own included; no
// singular form.
QString when(qsizetype sessions);
// The suggestions offered while the conversation is empty, in order.
QStringList suggestions();
// Whether "Ask" is enabled: the question with spaces and tabs trimmed is not empty and no
// question runs. (Line breaks count here; asking trims them too.)
bool canAsk(const QString& question, bool busy);
// What asking sends: the question trimmed of white space and line breaks; empty when nothing
// is left.
QString asked(const QString& question);

} // namespace tavrin::OrchestratorPageText
