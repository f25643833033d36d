/*
 * Fills a fresh tool folder with links to gh and git and makes it the whole of TAVRIN_TOOL_PATH
 * until the destructor puts the previous value back. Answers go through addRule, which passes the
 * complete rule list to m_tool, and calls() turns the tool's recorded calls into plain argument
 * lists.
 */
#include "tests/support/FakeGh.h"

#include "tests/support/LauncherGitStandIn.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

namespace tavrin::test {

FakeGh::FakeGh()
    : m_tool(QStringLiteral("gh")),
      m_toolFolder(homeDir() + QStringLiteral("/tools-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_previousToolPath(qgetenv("TAVRIN_TOOL_PATH"))
{
    QDir().mkpath(m_toolFolder);
    QFile::link(m_tool.executable(), m_toolFolder + QStringLiteral("/gh"));
    QFile::link(launcherGit::git(), m_toolFolder + QStringLiteral("/git"));
    // Replaces the path instead of extending it, so the tools of an earlier value stay hidden
    // while this object lives.
    qputenv("TAVRIN_TOOL_PATH", m_toolFolder.toUtf8());
    m_tool.setRules({});
}

FakeGh::~FakeGh()
{
    // Null stands for a variable that was unset, which differs from one set to an empty value.
    if (m_previousToolPath.isNull())
        qunsetenv("TAVRIN_TOOL_PATH");
    else
        qputenv("TAVRIN_TOOL_PATH", m_previousToolPath);
}

void FakeGh::answer(const QStringList& arguments, const QString& output, int exitCode, const QString& errorOutput)
{
    addRule({{QStringLiteral("args"), QJsonArray::fromStringList(arguments)},
             {QStringLiteral("stdout"), output},
             {QStringLiteral("stderr"), errorOutput},
             {QStringLiteral("exit"), exitCode}});
}

void FakeGh::answerPrefix(const QStringList& prefix, const QString& output, int exitCode, const QString& errorOutput)
{
    addRule({{QStringLiteral("prefix"), QJsonArray::fromStringList(prefix)},
             {QStringLiteral("stdout"), output},
             {QStringLiteral("stderr"), errorOutput},
             {QStringLiteral("exit"), exitCode}});
}

void FakeGh::addRule(const QJsonObject& rule)
{
    // setRules gets the whole array each time, so m_rules must keep the earlier rules in the order
    // they were added.
    m_rules.append(rule);
    m_tool.setRules(m_rules);
}

void FakeGh::uninstall() const
{
    QFile::remove(m_toolFolder + QStringLiteral("/gh"));
}

QList<QStringList> FakeGh::calls() const
{
    QList<QStringList> calls;
    for (const QJsonValue& call : m_tool.calls()) {
        QStringList arguments;
        for (const QJsonValue& argument : call.toObject().value(QStringLiteral("args")).toArray())
            arguments << argument.toString();
        calls << arguments;
    }
    return calls;
}

QList<QStringList> FakeGh::callsStartingWith(const QStringList& prefix) const
{
    QList<QStringList> matching;
    // A call shorter than the prefix yields itself from mid() and so compares unequal; an empty
    // prefix matches every call.
    for (const QStringList& call : calls())
        if (call.mid(0, prefix.size()) == prefix)
            matching << call;
    return matching;
}

} // namespace tavrin::test
