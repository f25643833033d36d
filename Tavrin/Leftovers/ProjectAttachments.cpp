/*
 * Turns the findings gathered for one project into a flat list of items and answers questions
 * about that list. build() passes each finding through a small helper that fixes its id, group,
 * texts and first tick; the Package methods then work from those items alone, so the summary, the
 * first ticks and the groups share one source. No state is kept between calls. Group and
 * cleanable() are separate answers: a permission sits in the permanent group even when cleanable()
 * refuses it, so a caller must ask cleanable() before acting on an item.
 */
#include "Tavrin/Leftovers/ProjectAttachments.h"

#include "Tavrin/Hygiene/FreigabenServices.h"
#include "common/Formatters.h"
#include "common/Text.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::ProjectAttachments {
namespace {

const QString separator = QStringLiteral(" · ");

// Gates every tick set in advance by build(): a foreign project starts with nothing ticked,
// whatever the state of the single finding.
bool notForeign(const Input& input)
{
    return !input.foreign;
}

void addAgentSource(const Input& input, const AgentRights::Source& source, std::vector<Item>& items)
{
    using Kind = AgentRights::Source::Kind;
    // A project settings file becomes one item that only carries its rule count. It keeps the
    // default preselected = false, and cleanable() has no case for it.
    if (source.kind == Kind::claudeProject) {
        const int count = int(source.rules.size());
        items.push_back({.id = QStringLiteral("repo|") + source.path,
                         .kind = RepoRulesKind{source.path, count},
                         .group = Group::showOnly,
                         .title = QStringLiteral(".claude/settings.json in the repo · ")
                             + text::counted(count, QStringLiteral("rule"), QStringLiteral("rules")),
                         .why = QStringLiteral("team rules — change them in the repo itself")});
        return;
    }
    if (source.kind != Kind::claudeLocal)
        return;
    // The widest rules first; rules of one level keep their file order.
    std::vector<AgentRights::Rule> rules = source.rules;
    // greater() puts the higher Level values first, so the order depends on how that enum ranks
    // its values; an unstable sort could shuffle rules of one level.
    std::ranges::stable_sort(rules, std::ranges::greater(), &AgentRights::Rule::level);
    for (const AgentRights::Rule& rule : rules)
        items.push_back({.id = QStringLiteral("rule|") + source.path + u'|' + rule.text,
                         .kind = AgentRuleKind{source.path, rule.text, rule.level},
                         .group = Group::restorable,
                         .title = rule.text,
                         .why = rule.why,
                         .preselected = notForeign(input)});
}

Item devItem(const Input& input, const DevSpace::Item& dev)
{
    // Ticked in advance only if the item's own status offers it and the project is not foreign;
    // otherwise it is still listed and can be ticked by hand.
    return {.id = QStringLiteral("dev|") + dev.path,
            .kind = DevKind{dev},
            .group = Group::permanent,
            .title = dev.title,
            .why = dev.status.label(),
            .bytes = dev.bytes,
            .preselected = dev.status.offered() && notForeign(input)};
}

std::optional<Item> leftoversItem(const Input& input)
{
    if (!input.leftovers)
        return std::nullopt;
    // The package gets a single leftovers item with the summed size: parts of 300 and 200 bytes
    // make one item of 500. A sum of 0, as for an empty list, gives no item at all.
    qint64 bytes = 0;
    for (const DiskWatch::Leftover& leftover : input.leftovers->leftovers)
        bytes += leftover.bytes;
    if (bytes < 1)
        return std::nullopt;
    return Item{.id = QStringLiteral("left|") + input.leftovers->path,
                .kind = LeftoversKind{*input.leftovers},
                .group = Group::permanent,
                .title = QStringLiteral("Build leftovers"),
                .why = QStringLiteral("ignored by Git, made again by the next build"),
                .bytes = bytes,
                .preselected = notForeign(input)};
}

Item grantItem(const Input& input, const Freigaben::App& app, const Freigaben::Grant& grant)
{
    // Only a permission whose app is gone can start ticked. A path-only app is excluded because
    // cleanable() refuses it, so a tick here would promise a clean-up that never comes. An apple
    // app needs no check: origin holds one value, and gone requires fehlt.
    const bool gone = app.origin == Freigaben::App::Origin::fehlt;
    return {.id = QStringLiteral("grant|") + app.client + u'|' + grant.service,
            .kind = GrantKind{app, grant.service},
            .group = Group::permanent,
            .title = Freigaben::title(grant.service) + separator + app.name,
            .why = gone ? QStringLiteral("the app is gone") : QStringLiteral("the app asks again on its next start"),
            .preselected = gone && notForeign(input) && !app.isPath};
}

Item jobItem(const Autostart::Job& job)
{
    return {.id = QStringLiteral("job|") + job.plist,
            .kind = AutostartKind{job},
            .group = Group::showOnly,
            .title = QStringLiteral("Autostart · ") + job.label,
            .why = job.programMissing ? QStringLiteral("the program is gone — turn it off in Autostart")
                                      : Autostart::when(job)};
}

Item cloudItem(const CloudTrace& trace)
{
    return {.id = QStringLiteral("cloud|") + trace.id(),
            .kind = CloudKind{trace},
            .group = Group::showOnly,
            .title = trace.provider + separator + trace.detail,
            .why = trace.action,
            .remote = true};
}

template <typename K>
std::vector<const Item*> ofKind(const std::vector<Item>& items)
{
    // The pointers aim into the given vector, so they hold only while it lives unchanged; the
    // callers here are done with them before they return.
    std::vector<const Item*> found;
    for (const Item& item : items)
        if (std::holds_alternative<K>(item.kind))
            found.push_back(&item);
    return found;
}

QString agentRulesPart(const std::vector<Item>& items)
{
    const std::vector<const Item*> rules = ofKind<AgentRuleKind>(items);
    if (rules.empty())
        return {};
    QString part = text::counted(qint64(rules.size()), QStringLiteral("agent rule"), QStringLiteral("agent rules"));
    // With 5 rules, 2 of them weit, the text is "5 agent rules, 2 of them allow everything"; with
    // 1 the verb becomes "allows", and with none the addition is dropped.
    const auto wide = std::ranges::count_if(
        rules, [](const Item* item) { return std::get<AgentRuleKind>(item->kind).level == AgentRights::Level::weit; });
    if (wide > 0)
        part += QStringLiteral(", ") + QString::number(wide) + QStringLiteral(" of them ")
            + (wide == 1 ? QStringLiteral("allows") : QStringLiteral("allow")) + QStringLiteral(" everything");
    return part;
}

QString teamRulesPart(const std::vector<Item>& items)
{
    // Counts rules, not files: two files with 3 and 4 rules give 7. A file without rules adds
    // nothing here although its item is in the package.
    qint64 sum = 0;
    for (const Item* item : ofKind<RepoRulesKind>(items))
        sum += std::get<RepoRulesKind>(item->kind).count;
    if (sum < 1)
        return {};
    return text::counted(sum, QStringLiteral("team rule"), QStringLiteral("team rules"))
        + QStringLiteral(" in the repo");
}

QString devPart(const std::vector<Item>& items)
{
    const std::vector<const Item*> dev = ofKind<DevKind>(items);
    if (dev.empty())
        return {};
    qint64 bytes = 0;
    for (const Item* item : dev)
        bytes += item->bytes;
    return text::counted(qint64(dev.size()), QStringLiteral("developer item"), QStringLiteral("developer items")) + u' '
        + formatters::byteCount(bytes);
}

QString leftoversPart(const std::vector<Item>& items)
{
    const std::vector<const Item*> leftovers = ofKind<LeftoversKind>(items);
    if (leftovers.empty())
        return {};
    // front() is enough because build() adds at most one leftovers item.
    return QStringLiteral("build leftovers ") + formatters::byteCount(leftovers.front()->bytes);
}

template <typename K>
QString countPart(const std::vector<Item>& items, const QString& singular, const QString& plural)
{
    const auto count = qint64(ofKind<K>(items).size());
    return count == 0 ? QString() : text::counted(count, singular, plural);
}

} // namespace

bool cleanable(const Item& item)
{
    // A permission is decided by its app, so it returns before the checks below, which go by kind
    // alone. Team rules, launch jobs and cloud traces end up as false.
    if (const auto* grant = std::get_if<GrantKind>(&item.kind))
        return !grant->app.isPath && grant->app.origin != Freigaben::App::Origin::apple;
    return std::holds_alternative<AgentRuleKind>(item.kind) || std::holds_alternative<DevKind>(item.kind)
        || std::holds_alternative<LeftoversKind>(item.kind);
}

Package build(const Input& input)
{
    Package package{input.project, input.path, input.verdict, input.foreign, {}};
    std::vector<Item>& items = package.items;
    for (const AgentRights::Source& source : input.agentSources)
        addAgentSource(input, source, items);
    for (const DevSpace::Item& dev : input.dev)
        items.push_back(devItem(input, dev));
    if (auto leftovers = leftoversItem(input))
        items.push_back(std::move(*leftovers));
    for (const Freigaben::App& app : input.grants)
        for (const Freigaben::Grant& grant : app.grants)
            items.push_back(grantItem(input, app, grant));
    for (const Autostart::Job& job : input.jobs)
        items.push_back(jobItem(job));
    for (const CloudTrace& trace : input.cloud)
        items.push_back(cloudItem(trace));
    return package;
}

QString Package::summary() const
{
    // Each helper returns an empty string when it has nothing to say, and removeAll drops those
    // before the join, so no stray separators appear. The order here is the order of the text.
    QStringList parts{
        agentRulesPart(items),
        teamRulesPart(items),
        devPart(items),
        leftoversPart(items),
        countPart<GrantKind>(items, QStringLiteral("permission"), QStringLiteral("permissions")),
        countPart<AutostartKind>(items, QStringLiteral("autostart entry"), QStringLiteral("autostart entries")),
        countPart<CloudKind>(items, QStringLiteral("cloud trace"), QStringLiteral("cloud traces"))};
    parts.removeAll(QString());
    return parts.join(separator);
}

QSet<QString> Package::preselected() const
{
    QSet<QString> ids;
    for (const Item& item : items)
        if (item.preselected)
            ids.insert(item.id);
    return ids;
}

bool Package::hasCleanable() const
{
    return std::ranges::any_of(items, [](const Item& item) { return cleanable(item); });
}

std::vector<Item> Package::itemsOf(Group group) const
{
    // The result holds copies, so it stays valid apart from the package; the package's order is
    // kept.
    std::vector<Item> found;
    std::ranges::copy_if(items, std::back_inserter(found), [group](const Item& item) { return item.group == group; });
    return found;
}

} // namespace tavrin::ProjectAttachments
