#pragma once

// Fixture portfolios: real git repositories in temporary folders, with records, a goals file
// and the files that name served hosts.

#include <QJsonObject>
#include <QString>

namespace tavrin::test::fixture {

// `git init` in `folder` (created when missing).
void gitInit(const QString& folder);
// A repository with an initial commit; writes `.wibbelt` when `record` is not empty.
QString makeRepo(const QString& folder, const QJsonObject& record = {});
// A linked worktree of `repo` at `path`.
void addWorktree(const QString& repo, const QString& path);
// Writes `<folder>/.wibbelt` as the application does (sorted keys, two-space indent).
void writeRecord(const QString& folder, const QJsonObject& record);
// A minimal record with a few scores.
QJsonObject record(int impact, const QJsonObject& extra = {});
// One stored round of the sharpening loop.
QJsonObject round(const QString& date, const QString& source, const QString& reference, int clarity, int trust,
                  const QString& insight = QStringLiteral("It reads well."));

// The standard portfolio under `root`:
//   alpha            repo, impact 8, landing page, two rounds with clarity 2 unchanged
//   Group/beta-app   repo, impact 5, retired
//   Group/Notes      plain folder
//   outer            repo holding the repo outer/inner (only outer counts)
//   alpha-wt         linked worktree of alpha (skipped)
//   _Archive/old     repo (skipped)
//   .hidden/secret   repo (skipped)
//   gamma            repo, impact 3, CNAME and wrangler.toml, no landing page
//   bare             repo without a record (skipped)
void buildStandard(const QString& root);

} // namespace tavrin::test::fixture
