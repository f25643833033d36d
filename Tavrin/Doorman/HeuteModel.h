#pragma once

// The few things to settle today, from which the "Decide Today" list, its sidebar badge and
// the tray panel's card are drawn: the day's steering questions, overdue goals, one project to
// finish for a goal, one to let go, and new projects that look like older ones. Built afresh
// by every caller; it keeps nothing.

#include "Tavrin/Doorman/Doorman.h"
#include "Tavrin/Doorman/TodayGoal.h"
#include "Tavrin/Goals/Goal.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/SteeringTallies.h"
#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QUuid>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

class WibbeltStore;

struct HeuteModel {
    // What the goals feature and the doorman give the model; the goals' picks are computed over
    // the same steering rows.
    struct Inputs {
        std::vector<TodayGoal> overdueGoals; // open goals past due, in the goals' order
        std::optional<std::pair<SteeringItem, TodayGoal>> finishPick;
        std::optional<SteeringItem> goPick;
        std::vector<Doorman::Match> doormanMatches; // in stored order
    };

    static constexpr qsizetype todayLimit = 3;
    static constexpr qsizetype overdueLimit = 3;

    std::vector<SteeringItem> today; // the day's steering questions
    std::vector<TodayGoal> overdue;
    std::optional<SteeringItem> finish;
    std::optional<TodayGoal> finishGoal; // set exactly when finish is
    std::optional<SteeringItem> go;
    std::vector<Doorman::Match> twins; // undecided new projects like an older one

    // The day's queue from `kept` where those hold for the rows at `now`.
    static HeuteModel build(const std::vector<SteeringItem>& items, const Inputs& inputs, const QDateTime& now,
                            const SteeringTallies* kept = nullptr);
    // `inputs` with the overdue goals and the finish and let-go picks of `goals` over `items`, the
    // let-go pick from `kept` where those hold for the rows at `now`.
    static Inputs withGoals(Inputs inputs, const std::vector<Goal>& goals, const std::vector<SteeringItem>& items,
                            const QDateTime& now, const LocalCalendar& calendar, const SteeringTallies* kept = nullptr);
    // Over the steering slice's rows and the doorman slice's matches, where they are attached.
    static HeuteModel ofStore(WibbeltStore& store, const QDateTime& now);

    // The id of the first row the list shows, and of every row in display order.
    std::optional<QUuid> firstId() const;
    std::vector<QUuid> rowIds() const;
    // What the tray panel's card counts of it.
    PanelToday panelToday() const;

    bool operator==(const HeuteModel&) const = default;
};

} // namespace tavrin
