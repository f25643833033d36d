#pragma once

// The lines of the "Decide Today" list as the list model takes them, drawn from the today
// model: the Continue limit's warning and the summary of the open proposals (each line opens
// the project table on its slice), the day's decisions with their quick verdicts, overdue goals
// (the goals list's rows, handed in), this week's project to finish and the one to let go, and
// new projects that resemble an older one, each group under its heading; "Nothing to decide
// today." once a watched portfolio leaves nothing to decide. Pure: the model, the steering rows
// and the time come in as arguments.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Doorman/HeuteModel.h"
#include "Tavrin/SteeringDigests/DecisionCard.h"
#include "Tavrin/Store/MainTableRequest.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::HeuteListRows {

struct Inputs {
    const HeuteModel& model;
    const DecisionCard& card;
    const std::vector<SteeringItem>& items;
    QDateTime now;
    bool hasWatchFolder = false;
    qsizetype continuing = 0; // projects decided to continue
    qint64 limit = 0; // the most the user wants on Continue
    std::vector<ListRow> dueTodos; // the rows of the open to-dos due today or earlier
    // The goal rows of the overdue goals, as the goals list shows them, with their actions.
    std::vector<ListRow> overdueGoals;
    // What a project still costs (the cost radar's hint), by folder; none when empty.
    std::function<std::optional<QString>(const QString& path)> costHint = {};
};

std::vector<ListRow> rows(const Inputs& inputs);
// The project table a summary line opens, by the line's key; absent for every other line.
std::optional<MainTableRequest> tableOf(const QString& key);
// The project a line's key names; absent for headings, goals and the empty line.
std::optional<QUuid> projectOf(const QString& key);
// Where the selection goes when the list's projects change from `before` to `after`: a
// selected project that left moves it to the first one after it in `before` that stayed, else
// to the last of `after`. Absent: the selection stays as it is (still listed, never listed,
// nothing listed now).
std::optional<QUuid> movedSelection(const std::vector<QUuid>& before, const std::vector<QUuid>& after,
                                    const QUuid& selected);

} // namespace tavrin::HeuteListRows
