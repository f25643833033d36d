/*
 * Takes a tool call by name, checks its arguments and hands them to the matching tool; also holds
 * the argument readers, caller identity and project lookup that the tools share. call() measures
 * every text in the arguments before it looks at the name, so no tool has to do so itself.
 * Refusals travel as ordinary results with isError set. resolve() returns either a project or such
 * a refusal, ready to be passed on.
 */
#include "portfolio-library/RorarodorTools.h"

#include "portfolio-library/McpNames.h"

#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"
#include "portfolio-library/DefaultDomain.h"
#include "portfolio-library/HandedText.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace tavrin {

namespace {

// The first text below `value` past the cap, named by the argument that holds it.
std::optional<RorarodorTools::Result> tooLongText(const QString& name, const QJsonValue& value)
{
    // A text of exactly the maximum length passes. Both placeholders are filled in a single arg()
    // call, so a "%2" inside the argument's name is not replaced in turn.
    if (value.isString() && value.toString().size() > handedText::maxLength)
        return RorarodorTools::Result{QStringLiteral("`%1` is too long: %2. Nothing was created or changed.")
                                          .arg(name, handedText::tooLong(value.toString().size())),
                                      true};
    // Items are reported under the name of their array, without an index; the first one that is
    // too long ends the search.
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            if (auto refused = tooLongText(name, item))
                return refused;
    }
    // Keys extend the name with a dot: a long text under "b" in argument "a" is reported as `a.b`,
    // at any depth.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (auto refused = tooLongText(name + u'.' + it.key(), it.value()))
                return refused;
    }
    return std::nullopt;
}

} // namespace

// Inside the parentheses each name means the parameter, which hides the member of the same name.
// The snapshot's path is worked out once here, not at each call.
RorarodorTools::RorarodorTools(PortfolioProvider portfolio, std::optional<ZurufDB> zurufDB,
                               std::optional<QString> mailHeaders, std::optional<QString> goals)
    : portfolio(std::move(portfolio)),
      zurufDB(std::move(zurufDB)),
      mailHeaders(std::move(mailHeaders)),
      goals(std::move(goals)),
      cloudflareCache(Cloudflare::cacheURL(defaultDomain()))
{
}

// Blank text counts as not given, so tools need no separate test for it: "  app " gives "app",
// while "   " and the number 5 give nothing.
std::optional<QString> RorarodorTools::string(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Unlike the record's reader, this one accepts decimal text as well, and refuses booleans.
std::optional<qint64> RorarodorTools::integer(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double cut = std::trunc(value.toDouble());
        // The largest qint64 rounds up to 2^63 as a double, which no longer fits; hence >= at the
        // upper end but < at the lower, where -2^63 is exact.
        if (!std::isfinite(cut) || cut < double(std::numeric_limits<qint64>::min())
            || cut >= double(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        // A whole number is fetched as an integer to keep digits a double loses beyond 2^53; a
        // fraction is cut, 3.9 to 3.
        return value.toDouble() == cut ? value.toInteger(qint64(cut)) : qint64(cut);
    }
    if (value.isString()) {
        // Narrower than toLongLong, which would ignore surrounding blanks: "+12" passes, " 12",
        // "1.5" and "" do not.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = value.toString();
        if (!decimal.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        // Digits alone do not guarantee a fit; ok turns false for a number beyond 64 bits.
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    return std::nullopt;
}

bool RorarodorTools::flag(const QJsonValue& value)
{
    return value == QJsonValue(true) || (value.isDouble() && value.toDouble() == 1.0);
}

// Built on sourceWord(), so the shown name and the stored word cannot disagree about a client.
QString RorarodorTools::displayName(const std::optional<QString>& client)
{
    return sourceWord(client) == QStringLiteral("codex") ? QStringLiteral("Codex") : QStringLiteral("Claude Code");
}

// Looks for the word anywhere, in any case: "My-Codex-CLI" gives codex. A missing name and every
// other client count as claude.
QString RorarodorTools::sourceWord(const std::optional<QString>& client)
{
    return client && client->toLower().contains(QStringLiteral("codex")) ? QStringLiteral("codex")
                                                                         : QStringLiteral("claude");
}

RorarodorTools::Resolved RorarodorTools::resolve(const QString& query, bool exact) const
{
    // The provider runs at each lookup. The match is kept in a local because the pointers taken
    // from it below point into it.
    const Portfolio::Match match = portfolio().find(query, exact);
    if (const auto* found = std::get_if<Portfolio::Found>(&match))
        return found->project;
    if (const auto* several = std::get_if<Portfolio::Ambiguous>(&match)) {
        QStringList lines;
        // At most eight matches are listed, each with its path, since that is what the next query
        // should use to tell them apart.
        for (size_t i = 0; i < several->projects.size() && i < 8; ++i) {
            const ProjectRecord& project = several->projects[i];
            lines << QStringLiteral("- ") + mcpNames::markdown(project.name) + QStringLiteral(" — `")
                    + mcpNames::visible(project.path) + QStringLiteral("`");
        }
        return Result{QStringLiteral("“") + query
                          + QStringLiteral("” matches several projects — please use the path:\n")
                          + lines.join(QLatin1Char('\n')),
                      true};
    }
    QString text = QStringLiteral("No project “") + query + QStringLiteral("” with a .wibbelt found. ");
    // A writing tool demands an exact match, so the answer explains why a partial name that works
    // for reading found nothing.
    if (exact)
        text += QStringLiteral("For writing, only the exact folder name or the absolute path counts. ");
    text += QStringLiteral("`list_projects` with `search` shows the names; an absolute path works too.");
    return Result{text, true};
}

RorarodorTools::Result RorarodorTools::call(const QString& name, const QJsonObject& arguments,
                                            const std::optional<QString>& client) const
{
    // What an agent hands in is refused whole past the cap, before any tool reads it.
    for (auto it = arguments.begin(); it != arguments.end(); ++it)
        if (auto refused = tooLongText(it.key(), it.value()))
            return *refused;
    if (name == QStringLiteral("list_projects"))
        return listProjects(arguments);
    if (name == QStringLiteral("get_project"))
        return getProject(arguments);
    if (name == QStringLiteral("get_features"))
        return getFeatures(arguments);
    // Passes on the text alone and always reports success; mail_headers below does the same.
    if (name == QStringLiteral("next_candidates"))
        return {nextCandidates(arguments).text, false};
    if (name == QStringLiteral("record_rorarodor")) {
        const Result result = record(arguments);
        if (!result.isError)
            return result;
        // Puts the outcome ahead of the reason, so that a refused round is not mistaken for a
        // stored one.
        return {QStringLiteral("**Not saved.** ") + result.text, true};
    }
    if (name == QStringLiteral("cloudflare"))
        return cloudflareStatus(arguments);
    if (name == QStringLiteral("mail_headers"))
        return {mailHeaderRows(arguments).text, false};
    if (name == QStringLiteral("zurufe"))
        return zurufe(arguments);
    // A new callout gets the caller's source word; the two updates below receive the client name
    // itself.
    if (name == QStringLiteral("zuruf_anlegen"))
        return zurufAnlegen(arguments, sourceWord(client));
    if (name == QStringLiteral("zuruf_nehmen"))
        return zurufUpdate(arguments, false, client);
    if (name == QStringLiteral("zuruf_erledigt"))
        return zurufUpdate(arguments, true, client);
    // Names are compared exactly, including case, so "List_Projects" ends here as an error.
    return {QStringLiteral("Unknown tool: ") + name, true};
}

} // namespace tavrin
