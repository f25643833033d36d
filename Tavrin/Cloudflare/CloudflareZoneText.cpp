/*
 * Builds the sections of a zone page from a zone and a Reading, and the questions to confirm
 * before a change. Small builders each make one section; those that may have nothing to show
 * return an empty optional, and sections() calls them in page order and leaves the empty ones out.
 * The Reading holds pointers to optionals, so a value that has not been read yet stays distinct
 * from one that was read and is empty. Buttons and links carry only string keys; nothing here
 * carries out a change.
 */
#include "Tavrin/Cloudflare/CloudflareZoneText.h"

#include "common/EnumText.h"
#include "portfolio-library/Cloudflare/CloudflareAdvisor.h"
#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::CloudflareZoneText {

namespace {

// The first star follows the pointer in the reading, the second opens the optional behind it.
// Without a state the list is empty, so callers can't tell an unread state from a zone without
// records.
std::vector<Cloudflare::Record> servedRecords(const Reading& reading)
{
    return *reading.state ? (*reading.state)->records : std::vector<Cloudflare::Record>();
}

std::optional<CloudflareZoneSection> findingBlock(const Cloudflare::Zone& zone, const Reading& reading)
{
    const Cloudflare::Finding* found = finding(zone, *reading.findings);
    if (!found)
        return std::nullopt;
    const bool quiet = found->kind == Cloudflare::Finding::Kind::Quiet;
    // Designated initializers must follow the order in which CloudflareZoneSection declares its
    // fields, so a new one has to go in at its declared place.
    CloudflareZoneSection section{.heading = found->title,
                                  .alert = quiet ? CloudflareZoneSection::Alert::warning
                                                 : CloudflareZoneSection::Alert::problem,
                                  .prose = found->why,
                                  .details = Cloudflare::contract(*found, reading.days)};
    // A quiet finding has no errors to hand over, so it gets the milder alert and no button. For
    // the others, projectFound changes only the caption; the key stays the same, so whoever
    // handles it must pick the target.
    if (!quiet)
        section.linkButton = CloudflareButton{
            .caption = reading.projectFound ? QStringLiteral("Hand Off to Project")
                                            : QStringLiteral("Send to Inbox as Callout"),
            .key = handOffKey,
            .tooltip = QStringLiteral("Files the errors with their paths as a callout on the project — your Claude or "
                                      "Codex session there sees it.")};
    return section;
}

CloudflareZoneSection traffic(const Cloudflare::Zone& zone)
{
    CloudflareZoneSection section{.heading = QStringLiteral("Traffic")};
    section.lines.push_back({.text = Cloudflare::count(zone.requests) + QStringLiteral(" requests")});
    if (zone.serverErrors != 0) {
        // The cast comes before the division, as integers would cut the share to 0: 5 errors in
        // 200 requests give 0.025. Errors with a request count of zero are still listed, with a
        // share of 0.0.
        const double share = zone.requests < 1 ? 0.0 : double(zone.serverErrors) / double(zone.requests);
        section.lines.push_back({.text = Cloudflare::count(zone.serverErrors) + QStringLiteral(" server errors (")
                                     + Cloudflare::percent(share) + QLatin1Char(')')});
    } else {
        section.lines.push_back({.text = QStringLiteral("No server errors")});
    }
    return section;
}

std::optional<CloudflareZoneSection> caught(const Cloudflare::Zone& zone)
{
    if (zone.security.empty())
        return std::nullopt;
    CloudflareZoneSection section{.heading = QStringLiteral("What Cloudflare caught")};
    for (const Cloudflare::Action& action : zone.security)
        section.lines.push_back({.text = Cloudflare::describe(action), .note = Cloudflare::count(action.count)});
    return section;
}

std::optional<CloudflareZoneSection> errorPaths(const Cloudflare::Zone& zone, const Reading& reading)
{
    // Three states follow for a zone with errors: not asked for shows the heading with a "Load"
    // link, loading shows the busy mark without the link, and loaded shows the explanation and the
    // paths.
    if (zone.serverErrors < 1)
        return std::nullopt;
    CloudflareZoneSection section{.heading = QStringLiteral("Where the errors come from"), .busy = reading.loading};
    const auto& paths = *reading.paths;
    if (!paths && !reading.loading) {
        section.link = QStringLiteral("Load");
        section.linkKey = loadKey;
    }
    if (!paths)
        return section;
    section.prose = Cloudflare::explain(*paths, servedRecords(reading));
    // An engaged but empty list means the paths were asked for and none came back, so a line says
    // so instead of offering the link again.
    if (paths->empty())
        section.lines.push_back({.text = QStringLiteral("Cloudflare names no paths.")});
    // Status 502 seen 14 times gives the note "502 · 14×".
    for (const Cloudflare::ErrorPath& path : *paths)
        section.lines.push_back({.text = path.path,
                                 .note = QStringLiteral("%1 · %2×").arg(path.status).arg(path.count),
                                 .monospaced = true});
    return section;
}

std::optional<CloudflareZoneSection> recommendations(const Reading& reading)
{
    if (reading.advice.empty())
        return std::nullopt;
    CloudflareZoneSection section{.heading = QStringLiteral("Recommendations")};
    for (const Cloudflare::Advice& each : reading.advice)
        section.cards.push_back(CloudflareAdviceText::card(each, reading.slice));
    return section;
}

// Without an act the line is plain text. While a change is running the action is left out of the
// line too, so a second change can't be started from it; the key is the enumerator's text, which
// the page has to turn back into an Act.
CloudflareZoneLine changeLine(QString text, QString note, std::optional<Cloudflare::Act> act, const QString& caption,
                              bool acting)
{
    CloudflareZoneLine line{.text = std::move(text), .note = std::move(note)};
    if (act && !acting) {
        line.action = caption;
        line.actionKey = enumToString(*act);
    }
    return line;
}

CloudflareZoneSection protection(const Reading& reading)
{
    CloudflareZoneSection section{.heading = QStringLiteral("Protection")};
    const auto& state = *reading.state;
    // Until there is a state, the section is only a heading with a busy mark: no lines, no actions
    // and no result of a change.
    if (!state) {
        section.busy = true;
        return section;
    }
    // The outer test asks whether the setting is known, the inner star whether it is on. An
    // unknown setting adds no line, so a known botFight beside an unknown scannerRule gives one
    // line.
    if (state->scannerRule) {
        // An active rule gets no act, because removing it is done in Cloudflare itself, as the
        // text of question() explains.
        section.lines.push_back(
            *state->scannerRule ? changeLine(QStringLiteral("Scanner rule active"),
                                             QStringLiteral("/.env, /.git/, WordPress paths … are blocked at the edge"),
                                             std::nullopt, {}, reading.acting)
                                : changeLine(QStringLiteral("No scanner rule"),
                                             QStringLiteral("Bots look here for .env, .git and WordPress holes"),
                                             Cloudflare::Act::ScannerOn, QStringLiteral("Set…"), reading.acting));
    }
    if (state->botFight) {
        section.lines.push_back(*state->botFight
                                    ? changeLine(QStringLiteral("Bot Fight Mode on"),
                                                 QStringLiteral("Automated requests get a check"),
                                                 Cloudflare::Act::BotOff, QStringLiteral("Turn Off…"), reading.acting)
                                    : changeLine(QStringLiteral("Bot Fight Mode off"),
                                                 QStringLiteral("Automated requests get through unchecked"),
                                                 Cloudflare::Act::BotOn, QStringLiteral("Turn On…"), reading.acting));
    }
    // The problems are listed only when neither setting is known; one readable setting is enough
    // to leave them out.
    if (!state->scannerRule && !state->botFight) {
        QStringList problems;
        for (const QString& problem : state->problems)
            problems << problem;
        section.lines.push_back(
            {.text = QStringLiteral("Protection unreadable"), .note = problems.join(QStringLiteral("; "))});
    }
    // The busy mark and the closing paragraph are set independently, so the result of a change can
    // stand there while its fresh state is still being read.
    section.busy = reading.acting;
    section.after = *reading.actResult;
    return section;
}

std::optional<CloudflareZoneSection> servedBy(const Reading& reading)
{
    const std::vector<Cloudflare::Record> records = servedRecords(reading);
    if (records.empty())
        return std::nullopt;
    CloudflareZoneSection section{.heading = QStringLiteral("Served by")};
    for (const Cloudflare::Record& record : records)
        section.lines.push_back(
            {.text = record.name,
             .note = Cloudflare::servedBy(record)
                 + (record.proxied ? QString() : QStringLiteral(" · without Cloudflare protection (not proxied)"))});
    return section;
}

} // namespace

const Cloudflare::Finding* finding(const Cloudflare::Zone& zone, const std::vector<Cloudflare::Finding>& findings)
{
    // The returned pointer leads into the caller's vector and is valid only as long as that vector
    // is neither changed nor destroyed.
    const auto found = std::find_if(findings.begin(), findings.end(),
                                    [&](const Cloudflare::Finding& each) { return each.subject == zone.id; });
    return found == findings.end() ? nullptr : &*found;
}

// The order of the calls is the order on the page. The pointers in the reading default to null and
// are followed without a test, so the caller must set them first.
std::vector<CloudflareZoneSection> sections(const Cloudflare::Zone& zone, const Reading& reading)
{
    std::vector<CloudflareZoneSection> all;
    // Takes an optional so that builders which always return a section, such as traffic(), and
    // those which may return none go through the same call.
    const auto add = [&all](std::optional<CloudflareZoneSection> section) {
        if (section)
            all.push_back(std::move(*section));
    };
    add(findingBlock(zone, reading));
    add(traffic(zone));
    add(caught(zone));
    add(errorPaths(zone, reading));
    add(CloudflareAdviceText::changesSection(CloudflareAdviceText::changesOfZone(*reading.changes, zone.id),
                                             *reading.slice.undo, reading.slice.running));
    add(recommendations(reading));
    add(protection(reading));
    add(servedBy(reading));
    all.push_back(CloudflareLinksText::belongsTo(reading.projects));
    return all;
}

std::vector<Cloudflare::Advice> advice(const Cloudflare::Snapshot& snapshot, const Cloudflare::Zone& zone)
{
    if (!snapshot.states)
        return {};
    // A scan may have stored states without one for this zone; find() keeps that case apart from a
    // state that yields no advice, though both end in an empty list.
    const auto state = snapshot.states->find(zone.id);
    return state == snapshot.states->end() ? std::vector<Cloudflare::Advice>()
                                           : Cloudflare::advice(zone, state->second);
}

Question question(Cloudflare::Act what, const QString& zoneName)
{
    switch (what) {
    case Cloudflare::Act::ScannerOn:
        return {QStringLiteral("Set the scanner rule for ") + zoneName + QLatin1Char('?'),
                QStringLiteral("Cloudflare then blocks requests for /.env, /.git/, /.aws/, WordPress paths and similar "
                               "files before they reach your site. If a real WordPress site runs on this domain, "
                               "don’t set it — it would be blocked too. Way back: in Cloudflare under Security › WAF, "
                               "delete the rule “")
                    + QLatin1String(Cloudflare::scannerDescription) + QStringLiteral("”."),
                QStringLiteral("Set")};
    case Cloudflare::Act::BotOn:
        return {
            QStringLiteral("Turn on Bot Fight Mode for ") + zoneName + QLatin1Char('?'),
            QStringLiteral("Automated requests then get a check. Careful: apps, scripts or services that use this "
                           "domain through an API (e.g. an iPhone app, a webhook) can be locked out. Way back: turn "
                           "it off here again."),
            QStringLiteral("Turn On")};
    // Turning Bot Fight Mode off is handled by the default, so the function returns on every path.
    // A new Act would get this text until it has a case of its own.
    default:
        return {QStringLiteral("Turn off Bot Fight Mode for ") + zoneName + QLatin1Char('?'),
                QStringLiteral("Automated requests then get through unchecked — needed when an app or a service uses "
                               "the API."),
                QStringLiteral("Turn Off")};
    }
}

} // namespace tavrin::CloudflareZoneText
