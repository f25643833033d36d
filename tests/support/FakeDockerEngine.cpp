/*
 * Links a docker executable into a fresh folder, puts that folder at the front of TAVRIN_TOOL_PATH
 * and shares data with it through files in the parent folder, whose path goes out in
 * FAKE_DOCKER_DIR. The setup methods append to objects.jsonl or rewrite status.json and
 * resist.json. The read-back methods parse objects.jsonl and calls.jsonl anew on each call, so
 * their results show what is on disk at that moment.
 */
#include "tests/support/FakeDockerEngine.h"

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace tavrin::test {

namespace {

QList<QByteArray> fakeDockerLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file ending in a line break splits into one extra empty piece ("a\nb\n" gives "a", "b" and
    // ""), which would otherwise count as a line. A file that can't be opened gives an empty list.
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

} // namespace

FakeDockerEngine::FakeDockerEngine()
    : m_folder(homeDir() + QStringLiteral("/fake-docker-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_tools(m_folder + QStringLiteral("/tools")),
      m_previousToolPath(qgetenv("TAVRIN_TOOL_PATH"))
{
    // Creates m_folder as well, because the tools folder lies inside it; the state files written
    // later need it.
    QDir().mkpath(m_tools);
    QFile::link(fixturePath(QStringLiteral("bin/docker-engine/docker")), m_tools + QStringLiteral("/docker"));
    // In front of a search path another fake set up (gh), which stays reachable.
    qputenv("TAVRIN_TOOL_PATH",
            m_previousToolPath.isEmpty() ? m_tools.toUtf8() : m_tools.toUtf8() + ':' + m_previousToolPath);
    qputenv("FAKE_DOCKER_DIR", m_folder.toUtf8());
}

FakeDockerEngine::~FakeDockerEngine()
{
    qunsetenv("FAKE_DOCKER_DIR");
    // Null means the variable was unset before, while an empty value was set and is put back as
    // such. Nested fakes must end in reverse order, since each restores the path it found.
    if (m_previousToolPath.isNull())
        qunsetenv("TAVRIN_TOOL_PATH");
    else
        qputenv("TAVRIN_TOOL_PATH", m_previousToolPath);
}

void FakeDockerEngine::addComposeContainer(const QString& name, const QString& project, const QString& workingDir)
{
    addContainer(name,
                 {{QStringLiteral("com.docker.compose.project"), project},
                  {QStringLiteral("com.docker.compose.project.working_dir"), workingDir}});
}

void FakeDockerEngine::addVolume(const QString& name, const QString& label, const QString& value)
{
    add({{QStringLiteral("type"), QStringLiteral("volume")},
         {QStringLiteral("name"), name},
         {QStringLiteral("labels"), QJsonObject{{label, value}}}});
}

void FakeDockerEngine::addContainer(const QString& name, const QJsonObject& labels)
{
    add({{QStringLiteral("type"), QStringLiteral("container")},
         {QStringLiteral("name"), name},
         {QStringLiteral("labels"), labels}});
}

void FakeDockerEngine::fail(const QString& command, int status)
{
    // m_status gathers the commands failed so far, so rewriting the whole file keeps the earlier
    // ones; a repeated command gets the new status.
    m_status.insert(command, status);
    writeFile(m_folder + QStringLiteral("/status.json"), QJsonDocument(m_status).toJson());
}

void FakeDockerEngine::resist(const QStringList& names)
{
    // Replaces the earlier list instead of adding to it.
    writeFile(m_folder + QStringLiteral("/resist.json"), QJsonDocument(QJsonArray::fromStringList(names)).toJson());
}

void FakeDockerEngine::uninstall() const
{
    QFile::remove(m_tools + QStringLiteral("/docker"));
}

QStringList FakeDockerEngine::containers() const
{
    return names(QStringLiteral("container"));
}

QStringList FakeDockerEngine::volumes() const
{
    return names(QStringLiteral("volume"));
}

QList<QStringList> FakeDockerEngine::calls() const
{
    QList<QStringList> calls;
    for (const QByteArray& line : fakeDockerLines(m_folder + QStringLiteral("/calls.jsonl"))) {
        QStringList arguments;
        for (const QJsonValue& argument : QJsonDocument::fromJson(line).array())
            arguments << argument.toString();
        calls << arguments;
    }
    return calls;
}

void FakeDockerEngine::add(const QJsonObject& object) const
{
    QFile file(m_folder + QStringLiteral("/objects.jsonl"));
    // Compact form keeps the object on one line, which names() relies on when it splits the file.
    if (file.open(QIODevice::Append))
        file.write(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

QStringList FakeDockerEngine::names(const QString& type) const
{
    QStringList found;
    for (const QByteArray& line : fakeDockerLines(m_folder + QStringLiteral("/objects.jsonl"))) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value(QStringLiteral("type")).toString() == type)
            found << object.value(QStringLiteral("name")).toString();
    }
    return found;
}

} // namespace tavrin::test
