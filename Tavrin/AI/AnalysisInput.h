#pragma once

// What an analysis run needs to know about one project, decoded once by the caller: the
// project folder, the git facts of its `.wibbelt` record, the user's working style and the
// editable analysis template. The prompt builders and back ends read nothing else, so they
// never touch the saved configuration or the record file themselves.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin {

struct AnalysisInput {
    // The record's "git" block as the prompts quote it. Each member falls back on its own
    // when it is missing or of another JSON type; counts must be whole numbers.
    struct Git {
        bool isRepo = false;
        qint64 totalCommits = 0;
        qint64 staleDays = 0;
        std::optional<QString> lastCommitMessage;
        bool operator==(const Git&) const = default;
    };

    std::optional<QString> projectPath; // absent when the record names none as text
    std::optional<Git> git; // absent when the record holds no "git" object
    QString workingStyle; // blank: no working-style block
    std::optional<QString> templateText; // absent or empty: the built-in template

    // Reads the parts above from a record's JSON bytes; bytes that are no JSON object give
    // an input without path and git facts.
    static AnalysisInput fromRecord(const QByteArray& projectWibbeltData, const QString& workingStyle = {},
                                    const std::optional<QString>& templateText = std::nullopt);

    // The project folder, or the empty text when the record named none.
    QString folder() const { return projectPath.value_or(QString()); }

    bool operator==(const AnalysisInput&) const = default;
};

} // namespace tavrin
