/*
 * Exchanges files with a fake tool: the constructor creates a folder and publishes its path in the
 * environment, write and setRules fill it, and calls parses the log found there.
 */
#include "tests/support/FakeTool.h"

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QJsonDocument>
#include <QUuid>

namespace tavrin::test {

FakeTool::FakeTool(const QString& tool)
    : m_tool(tool), m_folder(homeDir() + "/fake-" + tool + "-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QDir().mkpath(m_folder);
    // For "gh" this sets FAKE_GH_DIR; a later FakeTool for the same tool takes the variable over.
    qputenv(("FAKE_" + tool.toUpper() + "_DIR").toUtf8(), m_folder.toUtf8());
}

QString FakeTool::executable() const
{
    return fixturePath("bin/" + m_tool + "/" + m_tool);
}

void FakeTool::write(const QString& name, const QByteArray& content) const
{
    writeFile(m_folder + "/" + name, content);
}

void FakeTool::setRules(const QJsonArray& rules) const
{
    write("rules.json", QJsonDocument(rules).toJson());
}

QList<QJsonValue> FakeTool::calls() const
{
    QList<QJsonValue> calls;
    QFile log(m_folder + "/calls.jsonl");
    if (!log.open(QIODevice::ReadOnly))
        return calls;
    // The brackets let a bare string or number parse as well: "x" becomes ["x"], whose first
    // element is the call.
    for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            calls << QJsonDocument::fromJson("[" + line + "]").array().first();
    return calls;
}

} // namespace tavrin::test
