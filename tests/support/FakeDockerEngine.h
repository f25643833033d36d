#pragma once

// The fake docker of tests/fixtures/bin/docker-engine first on the tool search path: a small
// engine of labelled containers and volumes that lists by label and removes by name, so a test
// sets up what a machine runs and reads back what was removed.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavrin::test {

class FakeDockerEngine final {
public:
    FakeDockerEngine();
    ~FakeDockerEngine();
    FakeDockerEngine(const FakeDockerEngine&) = delete;
    FakeDockerEngine& operator=(const FakeDockerEngine&) = delete;

    // A Compose container of the project `project` started from `workingDir`.
    void addComposeContainer(const QString& name, const QString& project, const QString& workingDir);
    void addVolume(const QString& name, const QString& label, const QString& value);
    void addContainer(const QString& name, const QJsonObject& labels);
    // Every run of the command ("version", "ps", "volume ls", "rm", "volume rm") fails.
    void fail(const QString& command, int status = 1);
    // Removing these names fails.
    void resist(const QStringList& names);
    // Takes docker off the search path, as on a machine without it.
    void uninstall() const;

    // The folder that holds the fake docker, for a program started with a search path of its own.
    QString toolFolder() const { return m_tools; }
    QString stateFolder() const { return m_folder; }

    QStringList containers() const;
    QStringList volumes() const;
    // Each call's arguments, in order.
    QList<QStringList> calls() const;

private:
    void add(const QJsonObject& object) const;
    QStringList names(const QString& type) const;

    QString m_folder;
    QString m_tools;
    QJsonObject m_status;
    QByteArray m_previousToolPath;
};

} // namespace tavrin::test
