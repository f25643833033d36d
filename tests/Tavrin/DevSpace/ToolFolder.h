#pragma once

// The only folder the tool locator searches while a test runs (TAVRIN_TOOL_PATH): links to the
// real tools a test names, and fake scripts that record their arguments in calls().

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavrin::test {

class ToolFolder final {
public:
    // Links to the real git, du, lsof and ps unless `realTools` names others.
    explicit ToolFolder(const QStringList& realTools = {QStringLiteral("git"), QStringLiteral("du"),
                                                        QStringLiteral("lsof"), QStringLiteral("ps")});
    ~ToolFolder();
    ToolFolder(const ToolFolder&) = delete;
    ToolFolder& operator=(const ToolFolder&) = delete;

    QString path() const { return m_folder.path(); }
    // A script `name` that appends its arguments as one line to calls(name), prints `output`
    // and ends with `status`.
    void addFake(const QString& name, const QString& output, int status = 0) const;
    // A script `name` whose output follows its first argument: `outputs` maps an argument list
    // prefix (joined by blanks) to what it prints; anything else prints nothing and fails.
    void addFakeByArguments(const QString& name, const QList<std::pair<QString, QString>>& outputs) const;
    // Replaces the link to the real tool `name` with a script that fails (status 128) when its
    // arguments are exactly `failing` (joined by blanks) and runs the real tool otherwise.
    void failFor(const QString& name, const QString& failing) const;
    QStringList calls(const QString& name) const;

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace tavrin::test
