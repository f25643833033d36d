/*
 * Composes the day's list as plain rows from prepared inputs, without reading the store or any
 * widget. Each group has its own function that appends a heading and its lines, or nothing at all
 * when the group is empty, and rows() fixes their order. The keys written here are read back here
 * too: tableOf() decodes those of summary lines, projectOf() those of project lines. A change to a
 * key's form must therefore be made on both sides. movedSelection() stands apart and compares two
 * orders of project ids.
 */
#include "Tavrin/Doorman/Views/HeuteListRows.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "Tavrin/Steering/SteeringTexts.h"
#include "Tavrin/Steering/Views/QuickVerdicts.h"
#include "common/StatusText.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::HeuteListRows {

namespace {

using Verdict = PortfolioDecision::Verdict;
using Rows = std::vector<ListRow>;

// One project may stand in two groups (a decision of the day that also looks like an older
// project): the group is part of the key, so both lines stay.
QString keyOf(const QString& group, const QUuid& project)
{
    return group + u':' + project.toString(QUuid::WithoutBraces).toUpper();
}

// Two lines of the same project differ in their key but share the route, so either one selects the
// same page.
ListRow projectRow(const QString& group, const QUuid& project, QString title, QString subtitle, Verdict mark)
{
    return ListRow::item(keyOf(group, project), std::move(title), std::move(subtitle), VerdictLook::mark(mark),
                         MainRoute::ofProject(project));
}

// The count is given by the caller and is not taken from the rows, so it can be higher than the
// number of lines that follow. A count of 3 gives "Your decision · 3".
void heading(Rows& rows, const QString& key, const QString& title, qsizetype count)
{
    rows.push_back(ListRow::section(key, title + QStringLiteral(" · ") + QString::number(count)));
}

// "Park? · no commit for 200 days", "Merge → core? · same name".
QString decisionSubtitle(const SteeringItem& item)
{
    QString text = PortfolioDecision::label(item.proposal.verdict);
    if (item.proposal.mergeInto)
        text += QStringLiteral(" → ") + *item.proposal.mergeInto;
    text += QStringLiteral("? · ");
    if (!item.proposal.reasons.isEmpty())
        text += item.proposal.reasons.front();
    return text;
}

void dueTodos(Rows& rows, const Inputs& in)
{
    if (in.dueTodos.empty())
        return;
    heading(rows, QStringLiteral("todos"), QStringLiteral("To-Dos"), qsizetype(in.dueTodos.size()));
    rows.insert(rows.end(), in.dueTodos.begin(), in.dueTodos.end());
}

// The title marks a project whose review date has come as of in.now; the mark beside it and the
// quick verdicts both derive from the same proposal, so they always match the subtitle.
void decisions(Rows& rows, const Inputs& in)
{
    if (in.model.today.empty())
        return;
    heading(rows, QStringLiteral("today"), QStringLiteral("Your decision"), qsizetype(in.model.today.size()));
    for (const SteeringItem& item : in.model.today) {
        const QString title = item.reviewDue(in.now) ? item.name + QStringLiteral(" · review date") : item.name;
        ListRow row = projectRow(QStringLiteral("today"), item.id, title, decisionSubtitle(item),
                                 item.proposal.verdict);
        row.quick = QuickVerdicts::offered(item.proposal.verdict, item.proposal.mergeInto);
        rows.push_back(std::move(row));
    }
}

// The heading counts the overdue goals of the model; the rows are the goals list's own.
void overdueGoals(Rows& rows, const Inputs& in)
{
    if (in.model.overdue.empty())
        return;
    heading(rows, QStringLiteral("overdue"), QStringLiteral("Goal overdue"), qsizetype(in.model.overdue.size()));
    rows.insert(rows.end(), in.overdueGoals.begin(), in.overdueGoals.end());
}

// Why to let it go (the decision, else the proposal's reasons, possibly none), then what that
// saves when the project still costs something.
QString letGoSubtitle(const SteeringItem& item, const Inputs& in)
{
    QString text = item.decision ? QStringLiteral("decided: ") + PortfolioDecision::label(item.decision->verdict)
                                 : item.proposal.reasons.join(QStringLiteral(" · "));
    if (const auto hint = in.costHint ? in.costHint(item.path) : std::nullopt)
        text += QStringLiteral(" · ") + SteeringTexts::costSaving(*hint);
    return text;
}

// The goal a project is to be finished for, with how much time is left.
QString finishSubtitle(const std::optional<TodayGoal>& goal)
{
    if (!goal)
        return {};
    return goal->status.isEmpty() ? goal->text : goal->text + QStringLiteral(" · ") + goal->status;
}

// Holds at most two lines, one project to finish and one to let go, so the heading counts 1 or 2.
// Their marks are fixed by the group and do not come from the project's own proposal.
void thisWeek(Rows& rows, const Inputs& in)
{
    const HeuteModel& model = in.model;
    if (!model.finish && !model.go)
        return;
    heading(rows, QStringLiteral("week"), QStringLiteral("This week"), (model.finish ? 1 : 0) + (model.go ? 1 : 0));
    if (model.finish)
        rows.push_back(projectRow(QStringLiteral("finish"), model.finish->id,
                                  QStringLiteral("Finish: ") + model.finish->name, finishSubtitle(model.finishGoal),
                                  Verdict::Weiter));
    if (model.go)
        rows.push_back(projectRow(QStringLiteral("go"), model.go->id,
                                  QStringLiteral("Get rid of it: ") + model.go->name, letGoSubtitle(*model.go, in),
                                  Verdict::Stopp));
}

// A match whose new project has no steering row shows no line; it still counts in the heading.
void lookAlikes(Rows& rows, const Inputs& in)
{
    if (in.model.twins.empty())
        return;
    heading(rows, QStringLiteral("twins"), QStringLiteral("Newly started — continue there instead?"),
            qsizetype(in.model.twins.size()));
    for (const Doorman::Match& twin : in.model.twins) {
        // The line leads to the newer project, so that is the one which must be among the steering
        // items; the older one appears only as text.
        const bool known = std::any_of(in.items.begin(), in.items.end(),
                                       [&twin](const SteeringItem& item) { return item.id == twin.newId; });
        if (known)
            rows.push_back(projectRow(
                QStringLiteral("twin"), twin.newId, twin.newName,
                QStringLiteral("resembles ") + twin.otherName + QStringLiteral(" · ") + twin.reason, Verdict::Merge));
    }
}

// Marks the keys of summary lines. The archive key has to begin with this prefix too, since
// tableOf() rejects everything else at once.
const QString cardPrefix = QStringLiteral("card:");
const QString archiveKey = QStringLiteral("card:archive");

// Encodes verdict and confidence as prefix, verdict name, hyphen, number, so a row with confidence
// value 0 ends in "-0". tableOf() splits at the first hyphen and depends on this form.
QString cardKey(const DecisionCard::Row& row)
{
    return cardPrefix + enumToString(row.verdict) + u'-' + QString::number(int(row.confidence));
}

void summary(Rows& rows, const Inputs& in)
{
    // Being exactly at the limit gives no warning: 5 of 5 leaves 0 over, while 7 against a limit
    // of 5 reports 2 over.
    const qsizetype over = in.continuing - in.limit;
    if (over >= 1)
        rows.push_back(ListRow::warningLine(
            statusText::caution(QStringLiteral("%1 projects on “Continue” — %2 over your limit of %3.")
                                    .arg(in.continuing)
                                    .arg(over)
                                    .arg(in.limit))));
    for (const DecisionCard::Row& card : in.card.rows) {
        const QString title = QString::number(card.count) + u' '
            + SteeringEngine::confidenceLabel(card.confidence).toLower() + u' '
            + PortfolioDecision::label(card.verdict);
        // Without a route: a summary line is no selection; a click on it opens the table.
        ListRow row = ListRow::item(cardKey(card), title, card.reason, VerdictLook::mark(card.verdict), {});
        row.pills = {QStringLiteral("Review")};
        rows.push_back(std::move(row));
    }
    // The archive line stands apart from the card's rows: it has no verdict mark and a fixed key,
    // as its table slice depends on neither verdict nor confidence.
    if (in.card.readyToArchive >= 1)
        rows.push_back(ListRow::item(archiveKey,
                                     QString::number(in.card.readyToArchive) + QStringLiteral(" Decided — Archive…"),
                                     {}, std::nullopt, {}));
}

// Due to-dos, the Continue excess and the rows ready to archive do not count: the line may stand
// below them.
bool nothingToDecide(const Inputs& in)
{
    const HeuteModel& model = in.model;
    const DecisionCard& card = in.card;
    return in.hasWatchFolder && card.clear + card.likely + card.open == 0 && card.decided == 0 && model.today.empty()
        && model.overdue.empty() && !model.finish && !model.go && model.twins.empty();
}

} // namespace

// To-dos and the summary stand above the decisions. The order here is what the user sees, and the
// empty line comes last, after whatever lines may still stand above it.
std::vector<ListRow> rows(const Inputs& inputs)
{
    Rows rows;
    dueTodos(rows, inputs);
    summary(rows, inputs);
    decisions(rows, inputs);
    overdueGoals(rows, inputs);
    thisWeek(rows, inputs);
    lookAlikes(rows, inputs);
    if (nothingToDecide(inputs))
        rows.push_back(
            ListRow::emptyLine(QStringLiteral("Nothing to decide today."), QStringLiteral("checkmark.circle")));
    return rows;
}

// Answers nothing for any key that is not a summary line's, which callers use to tell the two
// kinds of row apart.
std::optional<MainTableRequest> tableOf(const QString& key)
{
    if (!key.startsWith(cardPrefix))
        return std::nullopt;
    MainTableRequest table;
    // Tested before the key is split, because the archive key carries no verdict or confidence to
    // decode.
    if (key == archiveKey) {
        table.steering = SteeringFilter::Archivieren;
        return table;
    }
    const QString id = key.mid(cardPrefix.size());
    const auto verdict = enumFromString<Verdict>(id.section(u'-', 0, 0));
    if (!verdict)
        return std::nullopt;
    // Only the confidence value 0 selects the first filter; every other value falls into the
    // second. The number comes from the enum's order, so reordering that enum would change which
    // slice opens.
    table.steering = id.section(u'-', 1) == QStringLiteral("0") ? SteeringFilter::Klar : SteeringFilter::Wahrscheinlich;
    table.verdict = *verdict;
    return table;
}

// Accepts just the groups that projectRow() is called with; a new group must be added to this list
// or its quick verdicts will find no project. The id is stored without braces, which QUuid parses
// as well, and a malformed one gives nothing.
std::optional<QUuid> projectOf(const QString& key)
{
    static const QStringList groups{QStringLiteral("today"), QStringLiteral("finish"), QStringLiteral("go"),
                                    QStringLiteral("twin")};
    const QString group = key.section(u':', 0, 0);
    if (!groups.contains(group))
        return std::nullopt;
    const QUuid id(key.section(u':', 1));
    if (id.isNull())
        return std::nullopt;
    return id;
}

// Finds the heir of a selected project that left the list. With A, B, C, D before and A, D after,
// a selected B passes over the vanished C and moves to D. If nothing after it survived, the last
// remaining project takes over: with A, B left and D selected, that is B.
std::optional<QUuid> movedSelection(const std::vector<QUuid>& before, const std::vector<QUuid>& after,
                                    const QUuid& selected)
{
    const auto holds = [](const std::vector<QUuid>& ids, const QUuid& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // No move is needed while the project is still listed, and none is possible when the list is
    // empty; after.back() below relies on that second test.
    if (holds(after, selected) || after.empty())
        return std::nullopt;
    const auto at = std::find(before.begin(), before.end(), selected);
    // A selection that was not in the list before is none of its business and stays, for example a
    // project opened from another page.
    if (at == before.end())
        return std::nullopt;
    const auto next = std::find_if(at + 1, before.end(), [&](const QUuid& id) { return holds(after, id); });
    return next != before.end() ? *next : after.back();
}

} // namespace tavrin::HeuteListRows
