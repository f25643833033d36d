/*
 * Keeps a project's check rounds in order and draws conclusions from the latest ones. upsert() is
 * the one place here that changes the list, and it sorts again each time, because latest(),
 * stuckAxes() and stuckNote() take the end of the list as the newest rounds without comparing
 * dates. Reading and writing JSON share a single field table.
 */
#include "portfolio-library/Rorarodor.h"

#include "common/JsonFields.h"
#include "portfolio-library/RorarodorDate.h"

#include <QStringList>

#include <algorithm>

namespace tavrin {

namespace {

// A new member has to be entered here to be read and written; fromJson() and toJson() know no
// other list.
constexpr auto rorarodorFields = json::fields<Rorarodor>(json::field(u"idea_id", &Rorarodor::ideaId),
                                                         json::field(u"landing_url", &Rorarodor::landingUrl),
                                                         json::field(u"rounds", &Rorarodor::rounds).orDefault());

} // namespace

Rorarodor Rorarodor::fromJson(const QJsonValue& value)
{
    return rorarodorFields.read(value);
}

QJsonObject Rorarodor::toJson() const
{
    return rorarodorFields.write(*this);
}

bool Rorarodor::upsert(RorarodorRound round)
{
    const auto reference = round.reference();
    // A round without a reference, or with an empty one, matches nothing, so recording it twice
    // gives two entries. If several stored rounds match, the first is replaced.
    const auto match = std::find_if(rounds.begin(), rounds.end(), [&](const RorarodorRound& stored) {
        const auto storedReference = stored.reference();
        return stored.source == round.source && storedReference && !storedReference->isEmpty()
            && reference == storedReference;
    });
    // Settled before push_back, which may invalidate match, and before the sort moves the
    // elements.
    const bool added = match == rounds.end();
    if (added) {
        if (!round.date)
            round.date = RorarodorDate::now();
        rounds.push_back(std::move(round));
    } else {
        // A repeated result may omit its date and number; the stored ones are carried over, so the
        // round keeps its place. All other fields come from the new round, even where they are
        // empty.
        if (!round.date)
            round.date = match->date;
        if (!round.round)
            round.round = match->round;
        *match = std::move(round);
    }
    sortRounds();
    return added;
}

void Rorarodor::sortRounds()
{
    // Dates compare as text, which follows time for ISO texts of one form in UTC. Undated rounds
    // count as empty text and come first; equal dates keep their present order.
    std::stable_sort(rounds.begin(), rounds.end(), [](const RorarodorRound& a, const RorarodorRound& b) {
        return a.date.value_or(QString()) < b.date.value_or(QString());
    });
}

std::optional<RorarodorRound> Rorarodor::latest() const
{
    if (rounds.empty())
        return std::nullopt;
    return rounds.back();
}

// A recorded number wins; otherwise the position counts from 1, so the second of three rounds
// gives 2. A round that is not in the list gets the list's size, here 3.
qint64 Rorarodor::number(const RorarodorRound& round) const
{
    if (round.round)
        return *round.round;
    const auto found = std::find(rounds.begin(), rounds.end(), round);
    return found == rounds.end() ? qint64(rounds.size()) : qint64(found - rounds.begin()) + 1;
}

std::vector<std::pair<RorarodorAxis, qint64>> Rorarodor::stuckAxes() const
{
    std::vector<std::pair<RorarodorAxis, qint64>> stuck;
    // The size is unsigned: with fewer than two rounds, size() - 2 below would wrap around to a
    // huge index.
    if (rounds.size() < 2)
        return stuck;
    const RorarodorScores& before = rounds[rounds.size() - 2].scores;
    const RorarodorScores& last = rounds.back().scores;
    for (RorarodorAxis axis : rorarodorAxis::allCases) {
        const auto a = before[axis];
        const auto b = last[axis];
        // Both rounds must have rated the axis. 3 then 3 is stuck; 4 then 4 is not, nor is 2 then
        // 3.
        if (a && b && *a == *b && *a <= 3)
            stuck.emplace_back(axis, *a);
    }
    return stuck;
}

std::optional<QString> Rorarodor::stuckNote() const
{
    const auto stuck = stuckAxes();
    if (stuck.empty())
        return std::nullopt;
    QStringList items;
    for (const auto& [axis, value] : stuck)
        items.append(rorarodorAxis::label(axis) + QLatin1Char(' ') + QString::number(value));
    // A stuck axis implies at least two rounds, so back() has an element. The closing advice
    // depends on the source of the last round alone.
    const QString closing = rounds.back().source == RorarodorRound::Source::quillonkit()
        ? QStringLiteral("the real testers confirm it, so present a product decision.")
        : QStringLiteral("a product decision or real testers rather than another copy round.");
    return QStringLiteral("Not moved for two rounds: ") + items.join(QStringLiteral(", ")) + QStringLiteral(" — ")
        + closing;
}

} // namespace tavrin
