#pragma once

// The bounded digest of a project folder that prompts carry in place of the repository:
// read-me, the owner's stated intent, idea documents, build manifest, a two-level tree,
// recent commits and known configuration files, each cut to a fixed size.
// Every piece passes the secret mask (common/SecretMask.h) before it can reach a model.

#include <QString>

#include <map>
#include <optional>

namespace tavrin {

struct ProjectContext {
    std::optional<QString> readme;
    std::optional<QString> ownerIntent;
    std::optional<QString> ideaDocs;
    std::optional<QString> packageFile;
    QString sourceTree;
    QString recentGitLog;
    // File name relative to the project folder → its masked beginning; kept in name order.
    std::map<QString, QString> configFiles;

    // Reads the folder (the empty path is accepted) and runs git once; blocks, never fails:
    // unreadable pieces are simply absent or empty. A git that could not run is said in place of
    // the recent commits ("git could not run in the project folder (why)"), never left empty.
    static ProjectContext gather(const QString& projectPath);

    // The pieces as Markdown sections in a fixed order, cut to `maxBytes` when longer than
    // that many UTF-8 bytes (the cut counts characters, so it is a soft limit).
    QString combined(qsizetype maxBytes) const;
};

} // namespace tavrin
