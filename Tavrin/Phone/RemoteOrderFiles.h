#pragma once

// The files of remote orders in the support folder: the card log (the newest 100 cards) and
// the project pauses handed to the coding agents.

#include "Tavrin/Phone/ProjectPause.h"
#include "Tavrin/Phone/RemoteOrderCard.h"
#include "common/Result.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <vector>

namespace tavrin::RemoteOrderFiles {

constexpr std::size_t loggedCards = 100;

QString logPath();
QString pausePath();

// Best effort: a failure leaves the earlier log in place.
void save(const std::vector<RemoteOrderCard>& cards, const QString& path);
// No cards when the file is missing or does not decode as a whole.
std::vector<RemoteOrderCard> load(const QString& path);

QSet<QString> activePauseIDs(const QString& path, const QDateTime& now);
// Adds `pause` after the pauses still running; a failure to write is returned.
Result<void> addPause(const ProjectPause& pause, const QString& path, const QDateTime& now);

} // namespace tavrin::RemoteOrderFiles
