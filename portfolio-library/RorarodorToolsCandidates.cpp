// next_candidates: which projects to sharpen next, and which serve an own domain without a
// recorded landing page.

#include "portfolio-library/RorarodorTools.h"

#include "portfolio-library/McpNames.h"

#include "portfolio-library/ServedHosts.h"

#include <QCollator>
#include <QUrl>

#include <algorithm>

namespace tavrin {

namespace {

// A dash marks a project without a rating, which keeps it distinct from one rated 0.
QString impactText(const ProjectRecord& project)
{
    return project.impact ? QString::number(*project.impact) : QStringLiteral("–");
}

// Expects a total above the limit, which both callers check first. With 14 entries and a limit of
// 10 it says 4 more.
QString moreLine(size_t total, qint64 limit)
{
    return QStringLiteral("\n… ") + QString::number(qint64(total) - limit)
        + QStringLiteral(" more (higher `limit`).\n");
}

// Sort order for the proposals. A missing impact counts as -1 and so comes after a rated 0; the
// name decides only between equal impacts.
bool higherImpactThenName(const ProjectRecord& a, const ProjectRecord& b)
{
    const qint64 impactA = a.impact.value_or(-1);
    const qint64 impactB = b.impact.value_or(-1);
    if (impactA != impactB)
        return impactA > impactB;
    // Compares names by the rules of the locale and without regard to case, so `apple` comes
    // before `Zebra`, which a plain comparison by code would reverse.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(a.name, b.name) < 0;
}

// Words the stop rule for one project. The loop must have at least one round, since the last one
// is read without a check, and at least one stuck axis, or the sentence would begin with nothing.
// candidates() tests both before it calls.
QString stuckReason(const Rorarodor& loop)
{
    QStringList axes;
    for (const auto& [axis, value] : loop.stuckAxes())
        axes << rorarodorAxis::label(axis) + QStringLiteral(" at ") + QString::number(value);
    // Only the latest round counts here. If it came from real testers, the advice to go and get
    // some is dropped.
    const bool testers = loop.rounds.back().source == RorarodorRound::Source::quillonkit();
    return axes.join(QStringLiteral(", ")) + QStringLiteral(" has not moved for two rounds — ")
        + (testers ? QStringLiteral("the real testers confirmed it → present a product decision.")
                   : QStringLiteral("present a product decision or get real testers via QuillonKit."));
}

} // namespace

// Judges a landing page by the text of its address alone, without a lookup or a request. An
// address without a scheme, such as `example.com`, is refused because only http and https count.
bool RorarodorTools::isPublic(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return false;
    const QString host = url.host().toLower();
    if (host.isEmpty() || host == QStringLiteral("localhost"))
        return false;
    // The leading dot makes these match whole name parts: `app.local` is refused, while `mylocal`
    // is not caught by this test.
    for (const char* suffix : {".localhost", ".local", ".test"}) {
        if (host.endsWith(QLatin1String(suffix)))
            return false;
    }
    // QUrl gives an IPv6 host without its square brackets, so `::1` is the form to compare with.
    if (host == QStringLiteral("127.0.0.1") || host == QStringLiteral("::1") || host == QStringLiteral("0.0.0.0"))
        return false;
    return !host.startsWith(QStringLiteral("192.168.")) && !host.startsWith(QStringLiteral("10."));
}

// Sorts active projects with a public landing page into two groups: those with a stuck axis and
// those without a round. A project whose rounds are still moving lands in neither.
std::vector<RorarodorTools::Candidate> RorarodorTools::candidates(const std::vector<ProjectRecord>& projects)
{
    std::vector<Candidate> stuck;
    std::vector<Candidate> firstRound;
    for (const ProjectRecord& project : projects) {
        const auto landing = project.effectiveLandingUrl();
        if (!project.isActive() || !landing || !isPublic(*landing))
            continue;
        // Rounds have to be ruled out first, because stuckReason further down reads the last
        // round.
        if (!project.rorarodor || project.rorarodor->rounds.empty()) {
            firstRound.push_back({project,
                                  QStringLiteral("Landing page ") + *landing
                                      + QStringLiteral(", no round yet → first AI pre-check in Brisolde."),
                                  false});
        } else if (!project.rorarodor->stuckAxes().empty()) {
            stuck.push_back({project, stuckReason(*project.rorarodor), true});
        }
    }
    auto byImpact = [](const Candidate& a, const Candidate& b) { return higherImpactThenName(a.project, b.project); };
    std::stable_sort(stuck.begin(), stuck.end(), byImpact);
    std::stable_sort(firstRound.begin(), firstRound.end(), byImpact);
    // The groups are sorted separately and then joined, so impact never lifts a first round above
    // a stuck project: stuck with impact 2 still precedes a first round with impact 5.
    stuck.insert(stuck.end(), firstRound.begin(), firstRound.end());
    return stuck;
}

// Finds active projects that serve a domain although neither the project nor its loop records a
// landing page and no round exists.
std::vector<RorarodorTools::DomainOnly> RorarodorTools::domainOnly(const std::vector<ProjectRecord>& projects)
{
    std::vector<DomainOnly> found;
    for (const ProjectRecord& project : projects) {
        const bool loopIsBare = !project.rorarodor
            || (!project.rorarodor->landingUrl && project.rorarodor->rounds.empty());
        // These cheap tests come before the host lookup, so hostnames are gathered only for
        // projects that can still qualify.
        if (!project.isActive() || project.landingUrl || !loopIsBare)
            continue;
        QStringList hosts = ServedHosts::hostnames(project.path);
        // A host beginning with `api.` is not offered as a landing page. A project that has no
        // other host drops out of the list.
        hosts.removeIf([](const QString& host) { return host.startsWith(QStringLiteral("api.")); });
        if (!hosts.isEmpty())
            found.emplace_back(project, hosts);
    }
    // Equal impacts keep the order of the portfolio here; unlike the proposals, names are not
    // compared.
    std::stable_sort(found.begin(), found.end(), [](const DomainOnly& a, const DomainOnly& b) {
        return a.first.impact.value_or(-1) > b.first.impact.value_or(-1);
    });
    return found;
}

// Builds both lists from one load of the portfolio and prints them one after the other. Finding
// nothing is a normal answer, not an error.
RorarodorTools::Result RorarodorTools::nextCandidates(const QJsonObject& arguments) const
{
    const Portfolio loaded = portfolio();
    const auto proposals = candidates(loaded.projects);
    const auto domains = domainOnly(loaded.projects);
    // Defaults to 10 and never falls below 1, so 0 or -5 still shows one entry. It applies to each
    // of the two lists separately, while the headings give the full counts.
    const qint64 limit = std::max<qint64>(1, integer(arguments.value(QStringLiteral("limit"))).value_or(10));

    QString text;
    if (!proposals.empty()) {
        text += QStringLiteral("# Next Sharpening-Loop Candidates — ") + QString::number(proposals.size())
            + QStringLiteral("\n\n");
        for (size_t i = 0; i < proposals.size() && qint64(i) < limit; ++i) {
            const Candidate& candidate = proposals[i];
            const ProjectRecord& project = candidate.project;
            text += QStringLiteral("- **") + mcpNames::markdown(project.name) + QStringLiteral("** (")
                + project.statusLabel() + QStringLiteral(", Impact ") + impactText(project) + QStringLiteral("): ")
                + candidate.reason + QStringLiteral("\n  `") + mcpNames::visible(project.path) + QStringLiteral("`");
            if (const auto last = rorarodorLine(project.rorarodor))
                text += QStringLiteral(" · last ") + *last;
            text += QLatin1Char('\n');
        }
        if (qint64(proposals.size()) > limit)
            text += moreLine(proposals.size(), limit);
    } else {
        text += QStringLiteral(
            "No candidate with a recorded landing page: no active project has a public landing page without "
            "a round, and no axis is stuck.\n");
        // This hint appears only when both lists are empty, because the domain section below
        // brings its own instructions.
        if (domains.empty())
            text += QStringLiteral(
                "Landing page URLs go in Tavrin’s Launch tab or in `record_rorarodor … landing_url`.\n");
    }
    if (!domains.empty()) {
        text += QStringLiteral("\n## Own Domain, but No Landing Page Recorded — ") + QString::number(domains.size())
            + QStringLiteral(
                    "\n\nFrom CNAME or Wrangler routes; whether the domain is the landing page is not checked. "
                    "To confirm: look at the page, then record the first round with `landing_url` (or in Tavrin "
                    "in the Launch tab).\n\n");
        for (size_t i = 0; i < domains.size() && qint64(i) < limit; ++i) {
            const auto& [project, hosts] = domains[i];
            QStringList addresses;
            // The hosts are bare names, so the scheme is put in front to make addresses that can
            // be opened.
            for (const QString& host : hosts)
                addresses << QStringLiteral("https://") + host;
            text += QStringLiteral("- **") + mcpNames::markdown(project.name) + QStringLiteral("** (")
                + project.statusLabel() + QStringLiteral(", Impact ") + impactText(project) + QStringLiteral("): ")
                + addresses.join(QStringLiteral(", ")) + QStringLiteral("\n  `") + mcpNames::visible(project.path)
                + QStringLiteral("`\n");
        }
        if (qint64(domains.size()) > limit)
            text += moreLine(domains.size(), limit);
    }
    return {text, false};
}

} // namespace tavrin
