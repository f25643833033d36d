#pragma once

// The answers to the spoken orders that change nothing: the end-of-day check, the agents' usage
// limits and what is running on this computer. answer() refreshes the facts it reports first;
// the texts are made from the facts alone.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Phone/RemoteOrderVerb.h"
#include "Tavrin/ReadModel/AgentSessions.h"
#include "Tavrin/ReadModel/RunningSnapshot.h"
#include "Tavrin/Records/EveningReport.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {
class WibbeltStore;
}

namespace tavrin::ReadOnlyAnswers {

// The answer for a read-only verb; empty for every other verb, and nothing is refreshed then.
QCoro::Task<QString> answer(WibbeltStore& store, RemoteOrderVerb verb, QDateTime now, QString macName);

QString endOfDay(const std::optional<Feierabend::Report>& report, const QString& macName);
QString limits(const std::optional<ClaudeUsage::Limits>& claude, const std::optional<ClaudeUsage::Limits>& codex,
               const QString& macName, const QDateTime& now);
QString running(const std::vector<SessionWatch::Session>& sessions, const std::optional<Abraeumer::Snapshot>& running,
                const QString& macName);
// The time alone today, "tomorrow " and the time, else the short weekday and the time.
QString resetLabel(const QDateTime& at, const QDateTime& now);

} // namespace tavrin::ReadOnlyAnswers
