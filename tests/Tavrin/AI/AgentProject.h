/*
 * Builds the inputs of an agent test: a committed git repository on disk, a record that describes
 * it, and a result line to play back as the agent's output.
 */
#pragma once

// A small git project in the test's home folder, and its `.wibbelt` record as JSON bytes.

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin::test {

// The folder depends on the name alone, so a second call with the same name lands in the same
// repository.
inline QString makeAgentProject(const QString& name)
{
    const QString dir = homeDir() + "/projects/" + name;
    QDir().mkpath(dir);
    writeFile(dir + "/README.md", "# " + name.toUtf8() + "\nA tool that brings old projects back to life.\n");
    writeFile(dir + "/main.py", "print('hello')\n");
    run("/usr/bin/git", {"init", "-q"}, dir);
    // Both files are staged and committed, which makes the record's claim of no uncommitted
    // changes true.
    run("/usr/bin/git", {"add", "."}, dir);
    run("/usr/bin/git", {"commit", "-q", "-m", "First steps"}, dir);
    return dir;
}

inline QByteArray agentProjectRecord(const QString& dir)
{
    return QJsonDocument(QJsonObject{{"wibbelt_version", 1},
                                     {"project_path", dir},
                                     {"git", QJsonObject{{"is_repo", true}, {"has_uncommitted_changes", false}}},
                                     {"scoring", QJsonObject()}})
        .toJson(QJsonDocument::Compact);
}

// One recorded result event of Claude Code's stream-JSON output.
inline QByteArray claudeResultLine(const QString& text, const QString& sessionId = {})
{
    QJsonObject event{{"type", "result"}, {"subtype", "success"}, {"is_error", false}, {"result", text}};
    // Without an id the key is left out, not written empty.
    if (!sessionId.isEmpty())
        event.insert("session_id", sessionId);
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n";
}

} // namespace tavrin::test
