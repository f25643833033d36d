/*
 * Turns advice and logged changes into cards, page sections and questions, holding no state of its
 * own. What has run, what can be undone and whether acting is allowed arrive in a Reading, whose
 * maps are borrowed through pointers and whose running callback is asked by id. A group page is
 * built in two steps: group() picks one kind of advice from the snapshot, then groupPage() lays it
 * out together with the matching log entries. Buttons and undo lines carry string keys, which
 * identify the chosen action to whoever handles the click.
 */
#include "Tavrin/Cloudflare/CloudflareAdviceText.h"

#include "common/Text.h"
#include "portfolio-library/Cloudflare/CloudflareAdvisor.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::CloudflareAdviceText {

namespace {

// Weights other than Important and Recommended fall to info, so a value added to the advice's enum
// shows as the mildest card until it gets a case here.
CloudflareCard::Weight weightOf(Cloudflare::Advice::Weight weight)
{
    switch (weight) {
    case Cloudflare::Advice::Weight::Important:
        return CloudflareCard::Weight::important;
    case Cloudflare::Advice::Weight::Recommended:
        return CloudflareCard::Weight::recommended;
    default:
        return CloudflareCard::Weight::info;
    }
}

QString weightLabel(CloudflareCard::Weight weight)
{
    switch (weight) {
    case CloudflareCard::Weight::important:
        return QStringLiteral("important");
    case CloudflareCard::Weight::recommended:
        return QStringLiteral("recommended");
    default:
        return QStringLiteral("good to know");
    }
}

// Looks up the outcome text of a run by the advice's id; absent when the map has no entry for it.
// The results pointer must be set, as it is dereferenced without a check.
std::optional<QString> resultOf(const Cloudflare::Advice& advice, const Reading& reading)
{
    const auto found = reading.results->find(advice.id);
    return found == reading.results->end() ? std::nullopt : std::optional(found->second);
}

// The colon is part of the comparison, so a key can't match the tail of a longer one: with key
// "b", the id "x:b" matches and "x:ab" does not.
bool endsWithKey(const QString& id, const QString& key)
{
    return id.endsWith(QLatin1Char(':') + key);
}

// One line per domain, in the order of the items. The note is the result of a run if there is one,
// else "open" for advice with an action and "good to know" for advice without.
CloudflareZoneSection affects(const std::vector<Cloudflare::Advice>& items, const Reading& reading)
{
    CloudflareZoneSection section{.heading = QStringLiteral("Affects")};
    for (const Cloudflare::Advice& item : items)
        section.lines.push_back(
            {.text = item.zoneName,
             .note = resultOf(item, reading)
                         .value_or(item.action ? QStringLiteral("open") : QStringLiteral("good to know"))});
    return section;
}

} // namespace

// The button's caption, its enabled state and the hint are decided separately, so a card can show
// a disabled button together with the reason for it. The running callback must be callable.
CloudflareCard card(const Cloudflare::Advice& advice, const Reading& reading)
{
    CloudflareCard card{.id = advice.id,
                        .weight = weightOf(advice.weight),
                        .title = advice.title,
                        .what = advice.what,
                        .why = advice.why,
                        .risk = advice.risk,
                        .undo = advice.undo};
    card.weightLabel = weightLabel(card.weight);
    // Read before the enabled state, which depends on it: a card whose change is running can't be
    // started a second time.
    card.running = reading.running(advice.id);
    if (advice.actionLabel)
        card.button = *advice.actionLabel + QStringLiteral("…");
    card.enabled = !card.running && reading.canAct;
    card.result = resultOf(advice, reading);
    // The hint appears only where an action exists but may not be run; informative advice has
    // nothing that a token would unlock.
    if (advice.action && !reading.canAct)
        card.hint = QStringLiteral("For this Tavrin needs an API token from Verwahrix or kept on this desktop — "
                                   "without it Tavrin only reads.");
    return card;
}

std::vector<Cloudflare::Advice> group(const std::optional<Cloudflare::Snapshot>& snapshot, const QString& key)
{
    if (!snapshot)
        return {};
    std::vector<Cloudflare::Advice> items = Cloudflare::advice(*snapshot);
    // The advice is worked out afresh from the snapshot and then filtered in place, which keeps
    // its order. The result therefore holds copies that are independent of the snapshot.
    std::erase_if(items, [&key](const Cloudflare::Advice& each) { return !endsWithKey(each.id, key); });
    return items;
}

std::vector<Cloudflare::Advice> actionable(const std::vector<Cloudflare::Advice>& items)
{
    std::vector<Cloudflare::Advice> some;
    std::copy_if(items.begin(), items.end(), std::back_inserter(some),
                 [](const Cloudflare::Advice& each) { return each.action.has_value(); });
    return some;
}

// The items must all be of one kind, because the first one's title, texts and button caption speak
// for the whole group. Both maps of the Reading are dereferenced on the way, so their pointers
// must be set.
GroupPage groupPage(const std::vector<Cloudflare::Advice>& items, const std::vector<CloudflareChange>& changes,
                    const Reading& reading, bool applying, int done)
{
    GroupPage page;
    // Built before the check for an empty group because both kinds of page show it. Once the last
    // domain is done, the log is what still offers the way back.
    std::optional<CloudflareZoneSection> log = changesSection(changes, *reading.undo, reading.running);
    if (items.empty()) {
        page.title = QStringLiteral("Recommendation");
        page.sections.push_back({.prose = QStringLiteral("Done — no domain needs this anymore.")});
        if (log)
            page.sections.push_back(std::move(*log));
        return page;
    }
    const Cloudflare::Advice& first = items.front();
    page.when = QString::number(items.size()) + QStringLiteral(" domain")
        + (items.size() == 1 ? QString() : QStringLiteral("s"));
    page.title = first.title;
    page.meta = QStringLiteral("Recommendation");
    page.sections.push_back({.rows = {{QStringLiteral("What happens"), first.what},
                                      {QStringLiteral("Why"), first.why},
                                      {QStringLiteral("Risk"), first.risk},
                                      {QStringLiteral("Way back"), first.undo}}});
    page.sections.push_back(affects(items, reading));
    if (log)
        page.sections.push_back(std::move(*log));
    // The button counts only advice that has an action, while the top of the page counts all
    // items: with 5 items, 3 of them actionable, the page says "5 domains" and the button "For All
    // 3". Without an actionable item the page ends with the log.
    const std::vector<Cloudflare::Advice> some = actionable(items);
    if (some.empty())
        return page;
    const QString count = QString::number(some.size());
    CloudflareZoneSection apply{
        .busy = applying,
        .button = CloudflareButton{QStringLiteral("For All ") + count + QStringLiteral(" — ")
                                       + some.front().actionLabel.value_or(QStringLiteral("Apply"))
                                       + QStringLiteral("…"),
                                   applyAllKey, !applying && reading.canAct}};
    // Progress is shown only during the run, as in "2 of 3"; outside it, the number left from an
    // earlier run is ignored.
    if (applying)
        apply.after = QString::number(done) + QStringLiteral(" of ") + count;
    page.sections.push_back(std::move(apply));
    return page;
}

std::vector<CloudflareChange> changesOfKind(const std::vector<CloudflareChange>& changes, const QString& key)
{
    std::vector<CloudflareChange> some;
    std::copy_if(changes.begin(), changes.end(), std::back_inserter(some),
                 [&key](const CloudflareChange& each) { return endsWithKey(each.id, key); });
    return some;
}

std::vector<CloudflareChange> changesOfZone(const std::vector<CloudflareChange>& changes, const QString& zoneId)
{
    std::vector<CloudflareChange> some;
    std::copy_if(changes.begin(), changes.end(), std::back_inserter(some),
                 [&zoneId](const CloudflareChange& each) { return each.zoneId == zoneId; });
    return some;
}

std::optional<CloudflareZoneSection> changesSection(const std::vector<CloudflareChange>& changes,
                                                    const std::map<QString, QString>& undo,
                                                    const std::function<bool(const QString& adviceId)>& running)
{
    if (changes.empty())
        return std::nullopt;
    // Decided once for the whole section before any line is built: a single running id removes
    // "Undo" from all lines, so no second undo can be started from here meanwhile.
    const bool undoing = std::any_of(changes.begin(), changes.end(),
                                     [&running](const CloudflareChange& each) { return running(each.id); });
    CloudflareZoneSection section{.heading = QStringLiteral("Just changed")};
    for (const CloudflareChange& change : changes) {
        CloudflareZoneLine line{.text = change.zoneName + QStringLiteral(": ") + change.title, .note = change.note()};
        // An entry already taken back stays listed but loses its "Undo", as does one whose id is
        // missing from the undo map.
        if (!undoing && !change.undoneAt && undo.contains(change.id)) {
            line.action = QStringLiteral("Undo");
            // The prefix keeps an undo apart from other keys, and the rest is the advice's id:
            // "undo:" followed by "x:b" gives "undo:x:b".
            line.actionKey = undoPrefix + change.id;
        }
        section.lines.push_back(std::move(line));
    }
    return section;
}

Question question(const Cloudflare::Advice& advice)
{
    return {advice.title + QStringLiteral(" for ") + advice.zoneName + QLatin1Char('?'),
            advice.what + QStringLiteral("\n\nRisk: ") + advice.risk + QStringLiteral("\nWay back: ") + advice.undo,
            advice.actionLabel.value_or(QStringLiteral("Run"))};
}

// The items must not be empty, since the first one supplies the title, risk, way back and button
// caption. The message lists the domains by name, so the user sees which ones a single
// confirmation covers.
Question groupQuestion(const std::vector<Cloudflare::Advice>& items)
{
    QStringList names;
    for (const Cloudflare::Advice& item : items)
        names << item.zoneName;
    const Cloudflare::Advice& first = items.front();
    return {first.title + QStringLiteral(" for ")
                + text::counted(qint64(items.size()), QStringLiteral("domain"), QStringLiteral("domains"))
                + QLatin1Char('?'),
            names.join(QStringLiteral(", ")) + QStringLiteral("\n\nRisk: ") + first.risk
                + QStringLiteral("\nWay back: ") + first.undo + QStringLiteral(" Each domain on its own."),
            first.actionLabel.value_or(QStringLiteral("Apply"))};
}

} // namespace tavrin::CloudflareAdviceText
