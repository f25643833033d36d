#pragma once

// What the project list says about repositories that exist only on GitHub: the one-line bar
// that counts them, and the three confirmations before archiving (in bulk or one) and deleting
// one. Archiving is reversible and asks plainly; deleting needs the repository's exact name.
// Pure.

#include "Tavrin/ReadModel/GitHubRepo.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace tavrin::RemoteRepoTexts {

// Those the steering rules propose to archive now with a confidence that is not open, in order.
std::vector<GitHubRepo> proposedForArchiving(const std::vector<GitHubRepo>& repos, const QDateTime& now);

// "Only on GitHub: 3 repos · 1 proposed for archiving".
QString bar(qsizetype repos, qsizetype proposed);
QString archiveAllButton(qsizetype proposed);
QString archiveAllTip();

QString bulkArchiveTitle(qsizetype count);
// The first twelve slugs, "… and N more" beyond them, then the note that nothing is deleted.
QString bulkArchiveMessage(const std::vector<GitHubRepo>& repos);
QString bulkArchiveButton(qsizetype count);

QString archiveTitle(const GitHubRepo& repo);
QString archiveMessage();

QString deleteTitle(const GitHubRepo& repo);
QString deleteMessage();
QString deletePlaceholder();
// The repository's name exactly, as a project's delete asks for its name; the slug does not count.
bool deleteConfirmed(const QString& typed, const GitHubRepo& repo);

} // namespace tavrin::RemoteRepoTexts
