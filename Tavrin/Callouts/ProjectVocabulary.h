#pragma once

// The project vocabulary the AI writes: the words the user speaks of each project in (aliases)
// and a few topic tags, asked for 25 projects per call and kept in the PARA book. The prompt,
// the lenient answer parser, which projects a run asks about and how an answer is stored.
// Pure apart from reading a project's README.

#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::ProjectVocabulary {

constexpr qsizetype batchSize = 25;
constexpr qsizetype batchesInFlight = 3;
// The background maintenance's share per tick: 100 projects.
constexpr qsizetype maintenanceBatches = 4;
constexpr qsizetype descriptionLength = 300;
constexpr qsizetype readmeHeadLength = 600;
constexpr qsizetype maxAliases = 8;
constexpr qsizetype maxTags = 6;

// One project as the prompt shows it.
struct Subject {
    QString displayName;
    QString path;
    QString description; // the report's vision, else the AI note
    QString readme; // the README's text, empty without one
};

struct Words {
    QStringList aliases;
    QStringList tags;

    bool operator==(const Words&) const = default;
};

// The project with its description; the README is read separately (readReadme).
Subject subject(const FolderCache& project);
// The first of README.md, readme.md and README in the folder that can be read; blocking.
QString readReadme(const QString& projectPath);
// Text lines without badges, images and markup, joined by blanks, at most 600 characters.
QString readmeHead(const QString& readme);
// `user`: the name the prompt calls the user by.
QString vocabularyPrompt(const std::vector<Subject>& batch, const QString& user);
// The answer's object from its first "{" to its last "}"; keys unchanged, lists cleaned and
// capped; whatever does not fit is dropped.
QMap<QString, Words> parseVocabulary(const QString& answer);

// The projects a run asks about, in list order, cut into batches of 25 and capped at
// `maxBatches`: those in `only` when given, else all with `force`, else those without an entry.
std::vector<std::vector<FolderCache>> batches(const std::vector<FolderCache>& projects, const ParaBook& book,
                                              bool force, const std::optional<QSet<QString>>& only,
                                              qsizetype maxBatches);
// Stores each answered key ("P3" is the batch's third project) as a fresh entry; other keys are
// ignored. Returns how many entries were stored.
qsizetype store(ParaBook& book, const std::vector<FolderCache>& batch, const QMap<QString, Words>& answer,
                const QDateTime& now);
// Drops the entries of projects no longer known; true when one was dropped.
bool prune(ParaBook& book, const std::vector<FolderCache>& projects);
qsizetype projectsWithVocabulary(const std::vector<FolderCache>& projects, const ParaBook& book);

} // namespace tavrin::ProjectVocabulary
