#pragma once

// The texts that menu entries and row buttons of the project table carry as their target: a
// project's id (upper-case, hyphenated, no braces), "ID|verdict" for a verdict entry, or a
// project's folder path. Handlers read them back here and drop anything that does not parse.

#include "Tavrin/Records/PortfolioDecision.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

namespace tavrin::RowPayload {

QString ofId(const QUuid& id);
QString ofVerdict(const QUuid& id, PortfolioDecision::Verdict verdict);

// A UUID text in any of Qt's accepted forms; absent for anything else.
std::optional<QUuid> id(const QString& payload);
// Exactly two non-empty pieces around "|": a UUID and a raw verdict ("weiter", "park", "stopp",
// "merge").
std::optional<std::pair<QUuid, PortfolioDecision::Verdict>> verdict(const QString& payload);

} // namespace tavrin::RowPayload
