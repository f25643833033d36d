#pragma once

// What the Trash sheet derives from its checks, ticks and the typed confirmation. Pure.

#include "Tavrin/Lifecycle/TrashCheck.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <vector>

namespace tavrin::TrashSheetModel {

std::vector<TrashCheck> ready(const std::vector<TrashCheck>& checks);
std::vector<TrashCheck> tickable(const std::vector<TrashCheck>& checks);
std::vector<TrashCheck> staying(const std::vector<TrashCheck>& checks);
// Every ready project, then the ticked tickable ones.
std::vector<TrashItem> chosen(const std::vector<TrashCheck>& checks, const QSet<QUuid>& ticked);
// The chosen projects whose remote yields a GitHub slug.
qsizetype onGitHub(const std::vector<TrashItem>& chosen);
// The typed text (spaces and tabs around it ignored) is the count in plain decimal.
bool confirmed(const QString& typed, qsizetype chosenCount);
// The slug of the item's remote, or "no remote".
QString detail(const TrashItem& item);
// "Tick All 3" or, when every tickable project is ticked, "Untick All 3".
QString tickAllLabel(const std::vector<TrashCheck>& tickable, const QSet<QUuid>& ticked);

} // namespace tavrin::TrashSheetModel
