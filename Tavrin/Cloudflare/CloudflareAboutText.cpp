/*
 * Builds the about page as sentences from one snapshot. Without a snapshot the page is a single
 * section saying that nothing has been read. Otherwise the totals come from Cloudflare::about and
 * the recommendations from Cloudflare::advice, and both go into an introduction, five numbered
 * sections and a closing paragraph, shown in the order they are pushed. The helpers above page()
 * keep nouns and verbs in step with their counts.
 */
#include "Tavrin/Cloudflare/CloudflareAboutText.h"

#include "common/Text.h"
#include "portfolio-library/Cloudflare/CloudflareAdvisor.h"
#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include <algorithm>

namespace tavrin::CloudflareAboutText {

namespace {

// "1 Worker", "2 Workers".
QString counted(qint64 n, const QString& word)
{
    // The plural is the word plus "s", so only nouns with a regular plural fit: "Pages site" gives
    // "Pages sites".
    return text::counted(n, word, word + QLatin1Char('s'));
}

// The verb of a count: "1 domain enforces", "0 domains enforce".
QString agreeing(qint64 n, const QString& verb)
{
    // The "s" goes on the singular here, the reverse of counted(). It lands at the very end, so a
    // phrase must end with its verb: "also check" becomes "also checks" for 1.
    return n == 1 ? verb + QLatin1Char('s') : verb;
}

// The strings are taken by value and moved into the section: the title becomes its heading, the
// text its prose and the detail the line after it.
CloudflareZoneSection role(QString title, QString text, QString detail)
{
    return {.heading = std::move(title), .prose = std::move(text), .after = std::move(detail)};
}

// One sentence on who answers the requests. Workers are named even at zero, Pages sites and
// tunnels from one upwards.
QString delivery(const Cloudflare::Snapshot& snapshot, const Cloudflare::About& about)
{
    QString text = counted(qint64(snapshot.workers.size()), QStringLiteral("Worker"));
    if (about.pages >= 1)
        text += QStringLiteral(" and ") + counted(about.pages, QStringLiteral("Pages site"));
    if (about.tunnels >= 1)
        text += QStringLiteral(", ") + counted(about.tunnels, QStringLiteral("domain"))
            + QStringLiteral(" straight from one of your machines");
    // The verb agrees with the sum of the three kinds, not with the last one named: 1 Worker alone
    // "serves", while 1 Worker and 1 Pages site make 2 and "serve".
    const qint64 servers = qint64(snapshot.workers.size()) + about.pages + about.tunnels;
    return text + QLatin1Char(' ') + agreeing(servers, QStringLiteral("serve")) + QLatin1Char(' ')
        + Cloudflare::count(about.requests) + QStringLiteral(" requests in ")
        + counted(snapshot.days, QStringLiteral("day")) + QLatin1Char('.');
}

} // namespace

Page page(const std::optional<Cloudflare::Snapshot>& snapshot)
{
    const QString title = QStringLiteral("What Cloudflare does for you");
    // This return has to come before the snapshot is dereferenced below. The period stays empty
    // and the meta line absent, since there is nothing to date or describe.
    if (!snapshot)
        return {{}, title, std::nullopt, {{.prose = QStringLiteral("Tavrin has not read your account yet.")}}};
    const Cloudflare::About about = Cloudflare::about(*snapshot);
    const std::vector<Cloudflare::Advice> advice = Cloudflare::advice(*snapshot);
    // Counts whatever weighs more than Info, so purely informative advice doesn't make the fifth
    // section ask for action.
    const qint64 weighty = std::count_if(advice.begin(), advice.end(), [](const Cloudflare::Advice& each) {
        return each.weight != Cloudflare::Advice::Weight::Info;
    });
    const qint64 zones = qint64(snapshot->zones.size());
    const QString days = counted(snapshot->days, QStringLiteral("day"));
    // Filled by position, so the order must follow the fields of Page: when, title, meta,
    // sections. The sections start empty and are pushed below.
    Page page{QStringLiteral("last ") + days,
              title,
              QStringLiteral("The specialist a one-person team would not have otherwise"),
              {}};
    page.sections.push_back(
        {.prose = QStringLiteral("This used to take a network, a security and an operations department. Cloudflare "
                                 "does this work for your domains — Tavrin reads what it does and tells you in plain "
                                 "words where you should help out.")});
    page.sections.push_back(role(QStringLiteral("1 · Address"),
                                 QStringLiteral("Cloudflare tells every browser where to find ")
                                     + counted(zones, QStringLiteral("domain"))
                                     + QStringLiteral(" — fast and worldwide."),
                                 QStringLiteral("Without it nobody finds your apps.")));
    page.sections.push_back(role(QStringLiteral("2 · Delivery"), delivery(*snapshot, about),
                                 QStringLiteral("Your code runs close to the visitor, without a server of your own.")));
    page.sections.push_back(role(QStringLiteral("3 · Protection"),
                                 QStringLiteral("Cloudflare caught or checked ") + Cloudflare::count(about.caught)
                                     + QStringLiteral(" requests in ") + days
                                     + QStringLiteral(" — scanners looking for .env and passwords, bots, known "
                                                      "attacks."),
                                 QStringLiteral("That is the security department you don’t have.")));
    // The noun follows the number of zones, while each verb follows its own count. With 3 zones, 1
    // enforcing HTTPS and 2 strict it reads "1 of 3 domains enforces HTTPS, 2 also check the
    // certificate at the origin."
    page.sections.push_back(role(
        QStringLiteral("4 · Encryption"),
        QString::number(about.https) + QStringLiteral(" of ") + counted(zones, QStringLiteral("domain"))
            + QLatin1Char(' ') + agreeing(about.https, QStringLiteral("enforce")) + QStringLiteral(" HTTPS, ")
            + QString::number(about.strict) + QLatin1Char(' ') + agreeing(about.strict, QStringLiteral("also check"))
            + QStringLiteral(" the certificate at the origin."),
        QStringLiteral("So nobody can read forms, logins and cookies along the way.")));
    // The last line depends on the weighty count: 2 gives "Right now: 2 recommendations" with a
    // pointer to the list, 0 gives "Nothing to do right now.", even if informative advice exists.
    page.sections.push_back(
        role(QStringLiteral("5 · Watching"),
             QStringLiteral("Tavrin reads traffic, errors and protection every day and reports only what stands out."),
             weighty > 0 ? QStringLiteral("Right now: ") + counted(weighty, QStringLiteral("recommendation"))
                     + QStringLiteral(" — in the list under “Stands out”.")
                         : QStringLiteral("Nothing to do right now.")));
    page.sections.push_back(
        {.prose = QStringLiteral("Everything else Cloudflare offers (hundreds of switches) you don’t need to know for "
                                 "your apps. Tavrin only suggests what makes a difference for you, explains it first "
                                 "and does it only after your click.")});
    return page;
}

} // namespace tavrin::CloudflareAboutText
