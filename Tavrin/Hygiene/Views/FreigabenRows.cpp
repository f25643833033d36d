/*
 * Turns the permission report into rows, tiles and question texts, and turns a row's key back into
 * the app and services it stands for. rows() and target() form a pair: the first writes keys as
 * "<list>:<client>" or "svc:<service>:<client>", the second takes them apart and searches the same
 * lists again. A change to a key or to a list's filter must therefore be made on both sides. The
 * only state is what Inputs brings in, including the open groups and the current time.
 */
#include "Tavrin/Hygiene/Views/FreigabenRows.h"

#include "Tavrin/Hygiene/FreigabenServices.h"
#include "Tavrin/Hygiene/Views/HygieneTexts.h"
#include "common/AbbreviatedPath.h"

#include <QSet>

#include <algorithm>

namespace tavrin::FreigabenRows {

namespace {

using Freigaben::App;

// Used by both rows() and target(); with different values a row under "new" could fail to resolve.
// The section title spells out the 14 days as text and has to be changed along with it.
constexpr int recentDays = 14;
// Limits the list in questionAll(): 15 apps give 12 lines and then "… and 3 more".
constexpr int questionLines = 12;
const QString show = QStringLiteral("Show");
const QString hide = QStringLiteral("Hide");

QString originLabel(App::Origin origin)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // here when an origin is added. sonstiges leaves the switch for the general label at the end.
    switch (origin) {
    case App::Origin::apple:
        return QStringLiteral("Apple");
    case App::Origin::programme:
        return QStringLiteral("Applications");
    case App::Origin::homebrew:
        return QStringLiteral("Homebrew");
    case App::Origin::projekt:
        return QStringLiteral("from a project");
    case App::Origin::agent:
        return QStringLiteral("agent tool");
    case App::Origin::fehlt:
        return QStringLiteral("gone");
    case App::Origin::sonstiges:
        break;
    }
    return QStringLiteral("other place");
}

QStringList servicesOf(const App& app)
{
    QStringList services;
    for (const Freigaben::Grant& grant : app.grants)
        services << grant.service;
    return services;
}

// With chips, the row carries a pill for each granted service. Rows inside a service group go
// without, because their group already names the service. The key decides which services a
// revocation covers, see target().
ListRow appRow(const QString& key, const App& app, const QString& home, bool chips)
{
    ListRow row = ListRow::item(key, app.name, detail(app, home), std::nullopt, QString());
    row.titleWeight = QFont::Normal;
    row.titleLines = 1;
    row.markSpace = false;
    if (chips)
        for (const Freigaben::Grant& grant : app.grants)
            row.pills << Freigaben::title(grant.service);
    // Each app row has one button: revoking where that is possible, otherwise the way to the
    // settings.
    row.actions = {RowAction::offered(app.revocable() ? revokeOne : openSettings)};
    return row;
}

// A list of apps under its heading: the heading offers `allAtOnce` at its end where given, and
// `prose` says what the list is for.
void addApps(std::vector<ListRow>& shown, const QString& list, const QString& title, const std::vector<App>& apps,
             const QString& home, bool allAtOnce = false, const QString& prose = {})
{
    if (apps.empty())
        return;
    ListRow heading = ListRow::section(list, title);
    if (allAtOnce)
        heading.actions = {RowAction::offered(revokeAll)};
    shown.push_back(std::move(heading));
    if (!prose.isEmpty())
        shown.push_back(ListRow::emptyLine(prose, QString()));
    // An app can be both new and gone, for instance. The list's name in front keeps its rows apart
    // and tells target() where to look.
    for (const App& app : apps)
        shown.push_back(appRow(list + u':' + app.client, app, home, true));
}

std::vector<App> holding(const Freigaben::Report& report, const QString& service)
{
    std::vector<App> apps;
    std::ranges::copy_if(report.apps, std::back_inserter(apps), [&](const App& app) {
        // An app counts once per service, even if it holds several grants for it.
        return std::ranges::any_of(app.grants, [&](const Freigaben::Grant& grant) { return grant.service == service; });
    });
    return apps;
}

QString names(const std::vector<App>& apps, qsizetype count)
{
    QStringList shown;
    // Stops at the shorter of the two: with two apps and a count of 4, both are named. Names
    // beyond the count are dropped without a mark, as the group's title gives the full number.
    for (qsizetype i = 0; i < std::min(count, qsizetype(apps.size())); ++i)
        shown << apps[size_t(i)].name;
    return shown.join(QStringLiteral(", "));
}

void addGroups(std::vector<ListRow>& shown, const Inputs& inputs, const QString& key, const QString& title,
               const QStringList& services)
{
    const Freigaben::Report& report = *inputs.report;
    bool headed = false;
    for (const QString& service : services) {
        const std::vector<App> apps = holding(report, service);
        if (apps.empty())
            continue;
        // The heading waits for the first service that some app holds, so a section without any
        // such service leaves no bare title behind.
        if (!headed)
            shown.push_back(ListRow::section(key, title));
        headed = true;
        const bool open = inputs.open.contains(service);
        const QString about = Freigaben::about(service);
        // With a description in front there is room for three names, without one for four.
        const QString line = about.isEmpty() ? names(apps, 4) : about + QStringLiteral(" — ") + names(apps, 3);
        ListRow group = ListRow::item(QStringLiteral("grp:") + service,
                                      (open ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + Freigaben::title(service)
                                          + QStringLiteral(" · %1 ").arg(apps.size())
                                          + (apps.size() == 1 ? QStringLiteral("app") : QStringLiteral("apps")),
                                      line, std::nullopt, QString());
        group.markSpace = false;
        group.actions = {RowAction::offered(open ? hide : show)};
        shown.push_back(std::move(group));
        // A closed group ends here with its summary row; its apps are listed only while the
        // service is in inputs.open.
        if (!open)
            continue;
        for (const App& app : apps)
            shown.push_back(appRow(QStringLiteral("svc:") + service + u':' + app.client, app, inputs.home, false));
    }
}

QStringList otherServices(const Freigaben::Report& report)
{
    QStringList services;
    // Gathers each service once, in the order of first appearance, leaving out those the
    // far-reaching section covers. That way no service is grouped twice.
    for (const App& app : report.apps)
        for (const Freigaben::Grant& grant : app.grants)
            if (!Freigaben::isFarReaching(grant.service) && !services.contains(grant.service))
                services << grant.service;
    // Sorted by the title the user sees, not by the service's id. Services with equal titles keep
    // their order of appearance, so the rows do not swap places between redraws of one report.
    std::ranges::stable_sort(
        services, [](const QString& a, const QString& b) { return Freigaben::title(a) < Freigaben::title(b); });
    return services;
}

// Missing apps without those marked as belonging to a dormant project. The section, its "all at
// once" button and target() all go through this filter, so they agree on which apps count as gone.
std::vector<App> goneNotDormant(const Freigaben::Report& report)
{
    std::vector<App> apps;
    std::ranges::copy_if(report.missing(), std::back_inserter(apps),
                         [](const App& app) { return !app.projectDormant; });
    return apps;
}

std::optional<App> appIn(const std::vector<App>& apps, const QString& client)
{
    // Returns a copy, because callers pass lists that exist only for the call; a pointer into one
    // would dangle.
    const auto found = std::ranges::find(apps, client, &App::client);
    return found == apps.end() ? std::nullopt : std::optional(*found);
}

} // namespace

std::optional<QString> meta(const std::optional<Freigaben::Report>& report, const QDateTime& now)
{
    if (!report)
        return std::nullopt;
    QString line = QStringLiteral("%1 permissions in %2 apps").arg(report->grantCount()).arg(report->apps.size());
    if (const int review = report->toReview(now); review > 0)
        line += QStringLiteral(" · %1 to review").arg(review);
    return line;
}

QString detail(const App& app, const QString& home)
{
    QStringList parts{originLabel(app.origin)};
    if (app.project)
        parts << QStringLiteral("project ") + *app.project
                + (app.verdict ? QStringLiteral(" (") + *app.verdict + u')' : QString());
    // The oldest known date among the grants: for Mar 5, Feb 2 and one without a date it is Feb 2.
    // If no grant has a date, the part is left out.
    std::optional<QDateTime> earliest;
    for (const Freigaben::Grant& grant : app.grants)
        if (grant.granted && (!earliest || *grant.granted < *earliest))
            earliest = grant.granted;
    if (earliest)
        parts << QStringLiteral("granted ") + HygieneTexts::dayText(*earliest);
    // The path is preferred, and the client id stands in only when it is not itself a path. A
    // client that is a path but has no path value shows neither.
    if (app.path)
        parts << abbreviatedPath(*app.path, home);
    else if (!app.isPath)
        parts << app.client;
    return parts.join(QStringLiteral(" · "));
}

std::vector<Tile> tiles(const Freigaben::Status& status)
{
    // Three outcomes, not two: an unknown state gets a "?" and is not flagged as off, so the page
    // does not raise an alarm over a value it could not read.
    const auto tile = [](const QString& title, std::optional<bool> on) {
        if (!on)
            return Tile{title, QStringLiteral("?"), QStringLiteral("unknown"), false};
        return *on ? Tile{title, QStringLiteral("on"), QStringLiteral("ok"), false}
                   : Tile{title, QStringLiteral("off"), QStringLiteral("Open Settings"), true};
    };
    return {tile(QStringLiteral("Firewall"), status.firewall), tile(QStringLiteral("Encryption"), status.fileVault),
            tile(QStringLiteral("Secure Boot"), status.sip), tile(QStringLiteral("AppArmor"), status.gatekeeper)};
}

std::vector<ListRow> rows(const Inputs& inputs)
{
    if (!inputs.report)
        return {};
    const Freigaben::Report& report = *inputs.report;
    std::vector<ListRow> shown;
    addApps(shown, QStringLiteral("new"), QStringLiteral("New in the last 14 days"),
            report.recent(inputs.now, recentDays), inputs.home, false,
            QStringLiteral("What you allowed recently — often in passing, when an agent or an app asked. A glance is "
                           "enough: do you still need it?"));
    addApps(shown, QStringLiteral("dormant"), QStringLiteral("Belongs to dormant projects"), report.dormant(),
            inputs.home);
    // The section lists every app from this filter, but the button needs more than one that can be
    // revoked. With three gone apps of which one is revocable, there is no button, and that app's
    // own row does the job.
    const std::vector<App> gone = goneNotDormant(report);
    addApps(shown, QStringLiteral("gone"), QStringLiteral("Apps that are gone"), gone, inputs.home,
            goneToRevoke(report).size() > 1);
    addGroups(shown, inputs, QStringLiteral("far"), QStringLiteral("Far-reaching permissions"),
              Freigaben::farReaching());
    addGroups(shown, inputs, QStringLiteral("other"), QStringLiteral("Other permissions"), otherServices(report));
    return shown;
}

std::vector<App> goneToRevoke(const Freigaben::Report& report)
{
    std::vector<App> apps;
    std::ranges::copy_if(goneNotDormant(report), std::back_inserter(apps),
                         [](const App& app) { return app.revocable(); });
    return apps;
}

std::optional<Target> target(const Inputs& inputs, const QString& key)
{
    if (!inputs.report)
        return std::nullopt;
    const Freigaben::Report& report = *inputs.report;
    if (key.startsWith(u"svc:")) {
        // Split at the first colon, so a client may contain colons: "svc:a:b:c" means service "a"
        // and client "b:c". A service id with a colon would be cut short. Only the one service is
        // returned, so revoking from a group leaves the app's other permissions alone.
        const QString rest = key.mid(4);
        const qsizetype colon = rest.indexOf(u':');
        const std::optional<App> app = appIn(report.apps, rest.mid(colon + 1));
        return colon < 0 || !app ? std::nullopt : std::optional(Target{*app, {rest.left(colon)}});
    }
    const qsizetype colon = key.indexOf(u':');
    const QString list = key.left(colon);
    const QString client = key.mid(colon + 1);
    // The client is searched only in the list its key names, with the filters rows() used. An
    // unknown list name leaves this empty and so gives no target. Unlike a row in a group, a match
    // covers all services of the app.
    std::optional<App> app;
    if (list == u"new")
        app = appIn(report.recent(inputs.now, recentDays), client);
    else if (list == u"dormant")
        app = appIn(report.dormant(), client);
    else if (list == u"gone")
        app = appIn(goneNotDormant(report), client);
    return app ? std::optional(Target{*app, servicesOf(*app)}) : std::nullopt;
}

Question question(const App& app, const QStringList& services)
{
    // A single service is named in the title, while several are counted there and listed below.
    // constFirst() is reached only with exactly one element, so an empty list does not touch it.
    const QString what = services.size() == 1 ? Freigaben::title(services.constFirst())
                                              : QStringLiteral("%1 permissions").arg(services.size());
    QStringList lines;
    for (const QString& service : services)
        lines << QStringLiteral("• ") + Freigaben::title(service);
    return {QStringLiteral("“") + app.name + QStringLiteral("”: revoke ") + what + u'?',
            lines.join(u'\n')
                + QStringLiteral("\n\nThe app asks again next time. If it is running right now, it may keep the "
                                 "permission until it restarts.")};
}

Question questionAll(const std::vector<App>& apps)
{
    QStringList lines;
    for (qsizetype i = 0; i < std::min(qsizetype(questionLines), qsizetype(apps.size())); ++i) {
        QStringList titles;
        for (const Freigaben::Grant& grant : apps[size_t(i)].grants)
            titles << Freigaben::title(grant.service);
        lines << apps[size_t(i)].name + QStringLiteral(" — ") + titles.join(QStringLiteral(", "));
    }
    QString detail = lines.join(u'\n');
    // The rest is counted, not hidden, since confirming covers all apps and not just those listed.
    // With exactly 12 apps the line is left out.
    if (apps.size() > size_t(questionLines))
        detail += QStringLiteral("\n… and %1 more").arg(apps.size() - size_t(questionLines));
    detail += QStringLiteral("\n\nThe apps are no longer installed, but their permissions still apply to any app that "
                             "comes back under the same name.");
    return {QStringLiteral("Revoke the permissions of %1 apps that are gone?").arg(apps.size()), detail};
}

} // namespace tavrin::FreigabenRows
