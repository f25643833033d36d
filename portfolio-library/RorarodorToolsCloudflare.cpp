// The tool `cloudflare`: the last snapshot of the Cloudflare account in words. It only reads
// the snapshot file that the application's scan leaves behind; it never asks Cloudflare.

#include "portfolio-library/RorarodorTools.h"

#include "common/Dates.h"
#include "portfolio-library/Cloudflare/CloudflareFindings.h"

namespace tavrin {

namespace {

using ToolResult = RorarodorTools::Result;

// Limits the answer without a `name`; findings and domains are listed without a cap.
constexpr size_t maxWorkerLines = 25;
constexpr size_t actionsPerZone = 3;

// Builds one domain's list entry. The security part takes the first three entries of
// `zone.security` in the order they are stored, without sorting here, and is left off altogether
// when there are none.
QString zoneLine(const Cloudflare::Zone& zone)
{
    QString line = QStringLiteral("- ") + zone.name + QStringLiteral(" (") + zone.plan + QStringLiteral("): ")
        + QString::number(zone.requests) + QStringLiteral(" requests, ") + QString::number(zone.serverErrors)
        + QStringLiteral(" server errors (") + Cloudflare::percent(zone.errorRate()) + QStringLiteral(")");
    QStringList actions;
    for (size_t i = 0; i < zone.security.size() && i < actionsPerZone; ++i)
        actions << Cloudflare::describe(zone.security[i]) + QLatin1Char(' ') + QString::number(zone.security[i].count);
    if (!actions.isEmpty())
        line += QStringLiteral("; ") + actions.join(QStringLiteral(", "));
    return line;
}

} // namespace

ToolResult RorarodorTools::cloudflareStatus(const QJsonObject& arguments) const
{
    const auto snapshot = Cloudflare::load(cloudflareCache);
    if (!snapshot)
        return {
            QStringLiteral("Tavrin has not read the Cloudflare account yet (open the “Cloudflare” list in the app)."),
            true};
    // The name is lowercased once here and each candidate in `matches`, so case does not matter.
    // The whole name has to be equal: “shop” does not find “shop.example”. Without a name
    // everything matches.
    std::optional<QString> name = string(arguments.value(QStringLiteral("name")));
    if (name)
        name = name->toLower();
    auto matches = [&](const QString& candidate) { return !name || candidate.toLower() == *name; };

    // Integer division drops the started hour: 5400 seconds give 1 h, 3599 seconds give 0 h.
    const qint64 ageHours = snapshot->at.secsTo(dates::now()) / 3600;
    const QString access = snapshot->tokenSource == QStringLiteral("verwahrix")
        ? QStringLiteral("Verwahrix")
        : QStringLiteral("Wrangler login, read-only");
    QStringList lines{QStringLiteral("Cloudflare, last ") + QString::number(snapshot->days)
                      + QStringLiteral(" days, read ") + QString::number(ageHours) + QStringLiteral(" h ago (access: ")
                      + access + QStringLiteral(").")};

    QStringList standsOut;
    for (const Cloudflare::Finding& finding : Cloudflare::findings(*snapshot))
        if (matches(finding.name))
            standsOut << QStringLiteral("- ") + finding.title + QStringLiteral(" — ") + finding.why;
    // Appending a string list adds its entries one by one, so the final join puts each on its own
    // line. The leading line break in the heading makes the blank line between sections.
    if (!standsOut.isEmpty())
        lines << QStringLiteral("\nStands out:") << standsOut;

    QStringList zones;
    for (const Cloudflare::Zone& zone : snapshot->zones)
        if (matches(zone.name))
            zones << zoneLine(zone);
    if (!zones.isEmpty())
        lines << QStringLiteral("\nDomains:") << zones;

    QStringList workers;
    for (const Cloudflare::Worker& worker : snapshot->workers)
        if (matches(worker.name))
            workers << QStringLiteral("- ") + worker.name + QStringLiteral(": ") + QString::number(worker.requests)
                    + QStringLiteral(" calls, ") + QString::number(worker.errors) + QStringLiteral(" errors");
    // With a name the first match is enough; without one the list is cut at `maxWorkerLines`.
    if (!workers.isEmpty())
        lines << QStringLiteral("\nWorkers:") << workers.mid(0, name ? 1 : qsizetype(maxWorkerLines));

    // Applies only to a call with a name. Without one, empty lists are no failure and the head
    // line still goes out.
    if (name && zones.isEmpty() && workers.isEmpty())
        return {QStringLiteral("No domain and no Worker “") + *name + QStringLiteral("” in the account."), true};
    // The name filter does not apply here: the snapshot's reading problems are listed even in an
    // answer about a single domain or Worker.
    if (!snapshot->problems.empty()) {
        QStringList problems(snapshot->problems.begin(), snapshot->problems.end());
        lines << QStringLiteral("\nNot readable: ") + problems.join(QStringLiteral("; "));
    }
    return {lines.join(QLatin1Char('\n')), false};
}

} // namespace tavrin
