/*
 * Builds git repositories on disk together with the JSON records that describe them. `record` and
 * `round` only assemble objects in memory, makeRepo and writeRecord put them into a folder, and
 * buildStandard combines these into one tree. No state is kept between calls except the folders
 * themselves, so a repository has to be made before a worktree is added to it.
 */
#include "tests/support/portfolio/PortfolioFixture.h"

#include "common/Json.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QJsonArray>
#include <QtTest>

namespace tavrin::test::fixture {

void gitInit(const QString& folder)
{
    // The braces matter: with parentheses the line would declare a variable named `folder` instead
    // of making a GitRepo from it.
    GitRepo{folder};
}

QString makeRepo(const QString& folder, const QJsonObject& record)
{
    const GitRepo repo(folder);
    // Dated now: the portfolio reads how long ago a project was last touched.
    repo.commit(QStringLiteral("README.md"), "fixture\n", QStringLiteral("start"), {});
    // Written after the commit, so `.wibbelt` stays an untracked file of the working tree.
    if (!record.isEmpty())
        writeRecord(folder, record);
    return folder;
}

void addWorktree(const QString& repo, const QString& path)
{
    // The name carries a hash of the path, so that several worktrees of one repository get
    // different names.
    GitRepo::existing(repo).addWorktree(path, QStringLiteral("wt-") + QString::number(qHash(path)));
}

void writeRecord(const QString& folder, const QJsonObject& record)
{
    test::writeFile(folder + QStringLiteral("/.wibbelt"), json::prettySorted(record));
}

QJsonObject record(int impact, const QJsonObject& extra)
{
    QJsonObject object{{QStringLiteral("wibbelt_version"), 1},
                       {QStringLiteral("git"),
                        QJsonObject{{QStringLiteral("is_repo"), true},
                                    {QStringLiteral("has_uncommitted_changes"), false},
                                    {QStringLiteral("stale_days"), 4}}},
                       {QStringLiteral("scoring"),
                        QJsonObject{{QStringLiteral("impact"), impact},
                                    {QStringLiteral("progress"), 6},
                                    {QStringLiteral("effort_to_complete"), 3}}}};
    // Replaces whole top-level keys and merges nothing below them: an `extra` with its own
    // "scoring" drops `impact`, progress 6 and effort 3 together.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonObject round(const QString& date, const QString& source, const QString& reference, int clarity, int trust,
                  const QString& insight)
{
    // Only clarity and trust vary between rounds; the other three scores are fixed at 4, 4 and 5.
    QJsonObject round{{QStringLiteral("date"), date},
                      {QStringLiteral("source"), source},
                      {QStringLiteral("url"), QStringLiteral("https://alpha.example.com")},
                      {QStringLiteral("live"), true},
                      {QStringLiteral("insight"), insight},
                      {QStringLiteral("scores"),
                       QJsonObject{{QStringLiteral("clarity"), clarity},
                                   {QStringLiteral("audience"), 4},
                                   {QStringLiteral("value"), 4},
                                   {QStringLiteral("trust"), trust},
                                   {QStringLiteral("next_step"), 5}}}};
    // The source decides the key of the reference: "brisolde" with "c1" gives check_id "c1", while
    // any other source stores it as qvn_order.
    round.insert(source == QStringLiteral("brisolde") ? QStringLiteral("check_id") : QStringLiteral("qvn_order"),
                 reference);
    return round;
}

void buildStandard(const QString& root)
{
    // Two rounds 19 days apart: clarity stays at 2 while trust rises from 4 to 5, so just one of
    // the two scores moves.
    const QJsonObject loop{{QStringLiteral("rounds"),
                            QJsonArray{round(QStringLiteral("2025-05-01T10:00:00Z"), QStringLiteral("brisolde"),
                                             QStringLiteral("c1"), 2, 4),
                                       round(QStringLiteral("2025-05-20T10:00:00Z"), QStringLiteral("brisolde"),
                                             QStringLiteral("c2"), 2, 5, QStringLiteral("Clear | but thin."))}}};
    makeRepo(root + QStringLiteral("/alpha"),
             record(8,
                    {{QStringLiteral("landing_url"), QStringLiteral("https://alpha.example.com")},
                     {QStringLiteral("report"),
                      QJsonObject{{QStringLiteral("re_entry_action"), QStringLiteral("Ship the pricing page.")}}},
                     {QStringLiteral("rorarodor"), loop}}));
    makeRepo(root + QStringLiteral("/Group/beta-app"), record(5, {{QStringLiteral("retired"), true}}));
    QDir().mkpath(root + QStringLiteral("/Group/Notes"));
    makeRepo(root + QStringLiteral("/outer"), record(2));
    // Impact 9 here and in the two skipped repositories below is above alpha's 8, so one counted
    // by mistake would come out highest.
    makeRepo(root + QStringLiteral("/outer/inner"), record(9));
    // Needs the commit makeRepo left in alpha. The record was never committed, so the worktree
    // starts without a `.wibbelt`.
    addWorktree(root + QStringLiteral("/alpha"), root + QStringLiteral("/alpha-wt"));
    makeRepo(root + QStringLiteral("/_Archive/old"), record(9));
    makeRepo(root + QStringLiteral("/.hidden/secret"), record(9));
    makeRepo(root + QStringLiteral("/gamma"), record(3));
    // Mixed case and a blank last line: the host is gamma.example.org only to a reader that trims
    // and ignores case.
    test::writeFile(root + QStringLiteral("/gamma/CNAME"), "Gamma.Example.org\n\n");
    // One wildcard host and one plain host, each with a path behind it that is no part of the host
    // name.
    test::writeFile(root + QStringLiteral("/gamma/wrangler.toml"),
                    "name = \"gamma\"\nroutes = [\"*.gamma.dev/*\", \"api.gamma.dev/*\"]\n");
    makeRepo(root + QStringLiteral("/bare"));
}

} // namespace tavrin::test::fixture
