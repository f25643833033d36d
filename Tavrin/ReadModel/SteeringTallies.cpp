/*
 * Counts the rows once in the constructor and then follows single replacements, with add() working
 * both ways: sign 1 puts a row's share in, -1 takes the same share out. The tests in add() that
 * depend on time read the window's start, not the current time, so a removal takes the branches
 * its insertion took. Rows are known by position only, and holdFor() tells whether the figures
 * still match a list and a moment.
 */
#include "Tavrin/ReadModel/SteeringTallies.h"

#include <algorithm>

namespace tavrin {

SteeringTallies::SteeringTallies(const std::vector<SteeringItem>& rows, QDateTime at)
    : m_rows(&rows), m_size(rows.size()), m_window(std::move(at))
{
    for (size_t row = 0; row < rows.size(); ++row)
        add(row, rows[row], 1);
}

void SteeringTallies::replace(size_t at, const SteeringItem& before, const SteeringItem& after)
{
    // `before` must equal the row as it was counted: the sets erase by key, so a different gem
    // score or age would leave the old position behind.
    add(at, before, -1);
    add(at, after, 1);
}

bool SteeringTallies::holdFor(const std::vector<SteeringItem>& rows, const QDateTime& now) const
{
    // Compares the list's address and size, not its contents, so a row changed in place has to
    // come through replace().
    return &rows == m_rows && rows.size() == m_size && m_window.holdsAt(now);
}

SteeringTallies::Group SteeringTallies::group(Confidence confidence, Verdict verdict) const
{
    Group found;
    if (confidence == Confidence::Offen)
        return found; // not kept: nothing shows the open ones by verdict
    qsizetype best = 0;
    const Place* reached = nullptr;
    const QHash<QString, Places>& rules = m_groups[size_t(confidence)][size_t(verdict)];
    for (auto rule = rules.cbegin(); rule != rules.cend(); ++rule) {
        const auto count = qsizetype(rule->size());
        found.count += count;
        // The rule's last row is where it reached its count.
        const Place& last = *rule->rbegin();
        // On equal counts the smaller last place wins: with two rules at 3 rows each, last places
        // (false, -5, 7) and (false, -2, 1) favour the first, since -5 is less than -2.
        if (!reached || count > best || (count == best && last < *reached)) {
            found.rule = rule.key();
            best = count;
            reached = &last;
        }
    }
    return found;
}

std::vector<size_t> SteeringTallies::dailyQueue(qsizetype limit) const
{
    std::vector<size_t> queue;
    // A later part only fills what the limit leaves over; a limit of 0 or less gives an empty
    // queue.
    for (const auto& part : m_daily)
        for (auto row = part.begin(); row != part.end() && qsizetype(queue.size()) < limit; ++row)
            queue.push_back(row->second);
    return queue;
}

std::optional<size_t> SteeringTallies::stalestReady() const
{
    return m_readyByAge.empty() ? std::nullopt : std::optional(m_readyByAge.begin()->second);
}

std::optional<size_t> SteeringTallies::stalestClearStop() const
{
    return m_clearStopsByAge.empty() ? std::nullopt : std::optional(m_clearStopsByAge.begin()->second.at);
}

std::optional<size_t> SteeringTallies::dailyPart(const SteeringItem& row, const QDateTime& now)
{
    if (!row.awaitsDecision(now) || row.effectiveConfidence(now) != Confidence::Offen || row.unscannedRule())
        return std::nullopt;
    // A due review outranks ownership: a due row that is not the user's still goes to part 0.
    return row.reviewDue(now) ? 0 : row.notYours() ? 2 : 1;
}

namespace {

template <typename Set, typename Key>
void insertOrErase(Set& set, Key key, int sign)
{
    if (sign > 0)
        set.insert(std::move(key));
    else
        set.erase(key);
}

} // namespace

void SteeringTallies::add(size_t at, const SteeringItem& row, int sign)
{
    const qint64 gem = row.gemScore.value_or(0);
    // Negated so that the sets begin with the stalest: 40 days gives -40, 0 days gives 0, and a
    // missing figure gives 1, behind both.
    const qint64 age = -row.staleDays.value_or(-1);
    if (row.awaitsDecision(m_window.from())) {
        const Confidence confidence = row.effectiveConfidence(m_window.from());
        m_pending[size_t(confidence)] += sign;
        if (confidence != Confidence::Offen) {
            QHash<QString, Places>& rules = m_groups[size_t(confidence)][size_t(row.proposal.verdict)];
            const Place place{row.unscannedRule(), -gem, at};
            if (confidence == Confidence::Klar && row.proposal.verdict == Verdict::Stopp && !row.notYours())
                insertOrErase(m_clearStopsByAge, std::pair(age, place), sign);
            if (sign > 0) {
                rules[row.proposal.rule].insert(place);
            } else if (auto rule = rules.find(row.proposal.rule); rule != rules.end()) {
                rule->erase(place);
                // An emptied rule has to go, because group() reads the last place of every set it
                // finds.
                if (rule->empty())
                    rules.erase(rule);
            }
        }
    }
    if (const std::optional<size_t> part = dailyPart(row, m_window.from()))
        insertOrErase(m_daily[*part], std::pair(-gem, at), sign);
    if (row.hasDecision(m_window.from())) {
        m_decided += sign;
        if (row.decision->verdict == Verdict::Weiter)
            m_active += sign;
    }
    if (row.readyToArchive()) {
        m_readyToArchive += sign;
        insertOrErase(m_readyByAge, std::pair(age, at), sign);
    }
    if (sign > 0)
        m_window.takeIn(row);
}

} // namespace tavrin
