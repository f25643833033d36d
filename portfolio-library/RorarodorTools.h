#pragma once

// The tool set of the MCP server: the catalogue of the eleven tools, the dispatcher that runs
// one call, the argument readers, the caller identity and the project lookup, and the tools.
// Every call reads its sources afresh; nothing is cached between calls.

#include "portfolio-library/Callouts/ZurufDB.h"
#include "portfolio-library/MailHeaderCache.h"
#include "portfolio-library/Portfolio.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tavrin {

class RorarodorTools {
public:
    // The answer of every tool: a text for the agent and whether the tool refused or failed.
    struct Result {
        QString text;
        bool isError = false;
        bool operator==(const Result&) const = default;
    };
    // The project lookup: the project, or the refusal to answer unchanged.
    using Resolved = std::variant<ProjectRecord, Result>;
    // Where a round is written: the repository folder, or the refusal.
    using Target = std::variant<QString, Result>;

    struct Candidate {
        ProjectRecord project;
        QString reason;
        bool stuck = false;
    };
    using DomainOnly = std::pair<ProjectRecord, QStringList>;

    using PortfolioProvider = std::function<Portfolio()>;

    RorarodorTools(PortfolioProvider portfolio, std::optional<ZurufDB> zurufDB, std::optional<QString> mailHeaders,
                   std::optional<QString> goals);

    PortfolioProvider portfolio;
    std::optional<ZurufDB> zurufDB;
    std::optional<QString> mailHeaders;
    std::optional<QString> goals;
    // The Cloudflare snapshot: always the release application's file, whatever the domain.
    QString cloudflareCache;

    // The catalogue in the order the agents see it.
    static const QJsonArray& definitions();

    Result call(const QString& name, const QJsonObject& arguments, const std::optional<QString>& client) const;
    Resolved resolve(const QString& query, bool exact) const;

    // Argument readers shared by every tool.
    static std::optional<QString> string(const QJsonValue& value);
    static std::optional<qint64> integer(const QJsonValue& value);
    static bool flag(const QJsonValue& value);

    // Caller identity from the client name of the handshake.
    static QString displayName(const std::optional<QString>& client);
    static QString sourceWord(const std::optional<QString>& client);

    // Project tools.
    Result listProjects(const QJsonObject& arguments) const;
    Result getProject(const QJsonObject& arguments) const;
    Result getFeatures(const QJsonObject& arguments) const;
    static QString line(const ProjectRecord& project);
    static QString scoreLine(const ProjectRecord& project);
    static std::optional<QString> rorarodorLine(const std::optional<Rorarodor>& loop);
    static QString detail(const ProjectRecord& project, const std::optional<QString>& goals);
    static QString features(const QString& path, const QString& name, const std::optional<QString>& query);
    static bool portfolioOrder(const ProjectRecord& a, const ProjectRecord& b);
    // The same order, the names compared by `compareTheNames` (as QCollator::compare of a's and b's).
    static bool portfolioOrder(const ProjectRecord& a, const ProjectRecord& b,
                               const std::function<int()>& compareTheNames);
    static bool isWeb(const QString& text);
    Target writeTarget(const QString& project) const;

    // Sharpening-loop rounds and candidates.
    Result record(const QJsonObject& arguments) const;
    Result nextCandidates(const QJsonObject& arguments) const;
    static std::vector<Candidate> candidates(const std::vector<ProjectRecord>& projects);
    static std::vector<DomainOnly> domainOnly(const std::vector<ProjectRecord>& projects);
    static bool isPublic(const QString& text);

    // Callouts and mail headers.
    Result zurufe(const QJsonObject& arguments) const;
    Result zurufAnlegen(const QJsonObject& arguments, const QString& source) const;
    // zuruf_nehmen (done false) and zuruf_erledigt (done true).
    Result zurufUpdate(const QJsonObject& arguments, bool done, const std::optional<QString>& client) const;
    Result mailHeaderRows(const QJsonObject& arguments) const;

    // The last Cloudflare snapshot in words.
    Result cloudflareStatus(const QJsonObject& arguments) const;

private:
    static Result calloutList(const QString& heading, const tavrin::Result<std::vector<ZurufDB::Row>>& read);
};

} // namespace tavrin
