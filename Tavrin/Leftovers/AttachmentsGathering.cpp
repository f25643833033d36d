/*
 * Collects what is still attached to a project that is not to be continued, by filtering the
 * finished reports down to that project. A finding belongs to it by path or, where a report names
 * projects, by name. The path test leaves out other projects nested inside the folder, and the
 * name test is off when the name is not unique. A report that is null adds nothing.
 */
#include "Tavrin/Leftovers/AttachmentsGathering.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::AttachmentsGathering {
namespace {

struct Folder {
    QString path;
    // Paths of the other known projects below this one; what lies in them is theirs.
    QStringList nested;
    // Findings that name the project count only when no other project has its name.
    bool uniqueName = false;
    QString name;

    // With path /p/app and nested /p/app/lib, the file /p/app/src/a is owned, but /p/app/lib/b is
    // not.
    bool owns(const QString& path) const
    {
        return inside(path, this->path)
            && std::ranges::none_of(nested, [&](const QString& inner) { return inside(path, inner); });
    }
    // A finding without a project never matches, since an empty optional is not equal to any name.
    bool named(const std::optional<QString>& project) const { return uniqueName && project == name; }
};

std::vector<AgentRights::Source> sourcesOf(const Folder& folder, const AgentRights::Report* report)
{
    using Kind = AgentRights::Source::Kind;
    std::vector<AgentRights::Source> found;
    if (report)
        std::ranges::copy_if(report->sources, std::back_inserter(found), [&](const AgentRights::Source& source) {
            // Other kinds of source are left out even when their path lies in the folder.
            return (source.kind == Kind::claudeProject || source.kind == Kind::claudeLocal) && folder.owns(source.path);
        });
    return found;
}

std::vector<Freigaben::App> appsOf(const Folder& folder, const Freigaben::Report* report)
{
    std::vector<Freigaben::App> found;
    if (report)
        std::ranges::copy_if(report->apps, std::back_inserter(found), [&](const Freigaben::App& app) {
            // Either test is enough: an app outside the folder still counts when it names the
            // project and the name is unique.
            return (app.path && folder.owns(*app.path)) || folder.named(app.project);
        });
    return found;
}

std::vector<Autostart::Job> jobsOf(const Folder& folder, const Autostart::Report* report)
{
    std::vector<Autostart::Job> found;
    if (report)
        std::ranges::copy_if(report->jobs, std::back_inserter(found), [&](const Autostart::Job& job) {
            return (job.program && folder.owns(*job.program)) || folder.named(job.project);
        });
    return found;
}

std::vector<DevSpace::Item> devOf(const Folder& folder, const DevSpace::Report* report)
{
    std::vector<DevSpace::Item> found;
    // These items are matched by name alone, so nothing can be assigned when two projects share
    // the name.
    if (report && folder.uniqueName)
        std::ranges::copy_if(report->items, std::back_inserter(found), [&](const DevSpace::Item& item) {
            // The list must hold this one name and no other: an item that also names a second
            // project is still shared and stays out.
            return item.status.which == DevSpace::Status::Case::dormant
                && item.status.names == QStringList{folder.name};
        });
    return found;
}

// Takes an exact path match, so the space of a nested or enclosing project is not counted here.
std::optional<DiskWatch::ProjectSpace> leftoversOf(const QString& path, const DiskWatch::Report* report)
{
    if (!report)
        return std::nullopt;
    const auto found = std::ranges::find(report->projects, path, &DiskWatch::ProjectSpace::path);
    return found == report->projects.end() ? std::nullopt : std::optional(*found);
}

} // namespace

bool inside(const QString& path, const QString& folder)
{
    // The added slash keeps /p/app2 from counting as inside /p/app. It also means that the folder
    // has to come without a trailing slash.
    return path == folder || path.startsWith(folder + u'/');
}

std::optional<ProjectAttachments::Package> attachments(const SteeringItem& item, const std::vector<SteeringItem>& all,
                                                       const Reports& reports, std::vector<CloudTrace> cloud,
                                                       std::optional<PortfolioDecision::Verdict> verdict,
                                                       const QDateTime& now)
{
    // A verdict passed in wins over the recorded one, which is read only after hasDecision has
    // confirmed it for this time.
    if (!verdict && item.hasDecision(now))
        verdict = item.decision->verdict;
    // No verdict, or the verdict to carry on, means there is nothing to detach, so there is no
    // package.
    if (!verdict || *verdict == PortfolioDecision::Verdict::Weiter)
        return std::nullopt;
    Folder folder{item.path, {}, false, item.name};
    qsizetype sameName = 0;
    for (const SteeringItem& other : all) {
        // The slash keeps the item itself out of its nested list; otherwise owns() would reject
        // everything.
        if (other.path.startsWith(item.path + u'/'))
            folder.nested << other.path;
        if (other.name == item.name)
            ++sameName;
    }
    // The count includes the item's own entry in the list, so 1 means no namesake. With two
    // projects called Demo it is 2, and only paths decide.
    folder.uniqueName = sameName == 1;
    return ProjectAttachments::build({.project = item.name,
                                      .path = item.path,
                                      .verdict = *verdict,
                                      .foreign = item.origin == RepoOrigin::Foreign || item.isFork,
                                      .agentSources = sourcesOf(folder, reports.agentRights),
                                      .grants = appsOf(folder, reports.freigaben),
                                      .jobs = jobsOf(folder, reports.autostart),
                                      .dev = devOf(folder, reports.devSpace),
                                      .leftovers = leftoversOf(item.path, reports.disk),
                                      .cloud = std::move(cloud)});
}

// The innermost watch folder around the path decides, so an inner folder can overrule an outer one
// either way. With /w allowed and /w/private off, /w/private/x is refused and /w/x is allowed.
bool advisorAllowed(const QString& path, const std::vector<WatchFolder>& folders)
{
    const WatchFolder* innermost = nullptr;
    for (const WatchFolder& folder : folders)
        if (inside(path, folder.path) && (!innermost || folder.path.size() > innermost->path.size()))
            innermost = &folder;
    // A path outside all watch folders is allowed, as is one whose folder has not set the switch
    // to true.
    return !innermost || innermost->advisorOff != true;
}

} // namespace tavrin::AttachmentsGathering
