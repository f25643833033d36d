#pragma once

// Fixtures of the agent back ends' tests: a small git project and its `.wibbelt` record, and
// the script folder of the fake `claude` with the calls it recorded.

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace tavrin::test {

inline QString makeAgentProject(const QString& name)
{
    const QString dir = homeDir() + "/projects/" + name;
    QDir().mkpath(dir);
    writeFile(dir + "/README.md", "# " + name.toUtf8() + "\nA tool that brings old projects back to life.\n");
    writeFile(dir + "/main.py", "print('hello')\n");
    run("/usr/bin/git", {"init", "-q"}, dir);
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
    if (!sessionId.isEmpty())
        event.insert("session_id", sessionId);
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n";
}

// One recorded assistant event of Claude Code's stream-JSON output: a SendMessage call that
// carries `message` to `to` ("uds:" and a socket path), as a messenger run makes it.
inline QByteArray claudeSendMessageLine(const QString& to, const QString& message)
{
    const QJsonObject call{
        {"type", "tool_use"}, {"name", "SendMessage"}, {"input", QJsonObject{{"to", to}, {"message", message}}}};
    const QJsonObject event{{"type", "assistant"}, {"message", QJsonObject{{"content", QJsonArray{call}}}}};
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n";
}

inline QString fakeClaude()
{
    return fixturePath("bin/claude/claude");
}

// A fresh script folder for the fake `claude` (FAKE_CLAUDE_DIR points at it), holding `files`.
class FakeClaudeScript {
public:
    FakeClaudeScript() = default;
    explicit FakeClaudeScript(const QMap<QString, QByteArray>& files)
    {
        static int serial = 0;
        m_dir = homeDir() + QStringLiteral("/fake-claude-%1").arg(++serial);
        QDir().mkpath(m_dir);
        qputenv("FAKE_CLAUDE_DIR", m_dir.toUtf8());
        for (auto file = files.cbegin(); file != files.cend(); ++file)
            writeFile(m_dir + "/" + file.key(), file.value());
    }

    const QString& dir() const { return m_dir; }

    // Every call of the fake so far: "args", "stdin", "cwd" and the ANTHROPIC_* names it saw.
    QList<QJsonObject> calls() const
    {
        QList<QJsonObject> list;
        for (const QByteArray& entry : readFile(m_dir + "/calls.jsonl").split('\n'))
            if (!entry.isEmpty())
                list << QJsonDocument::fromJson(entry).object();
        return list;
    }

    QStringList argsOf(int call) const
    {
        QStringList args;
        for (const QJsonValue& arg : calls().value(call).value("args").toArray())
            args << arg.toString();
        return args;
    }

private:
    QString m_dir;
};

} // namespace tavrin::test
