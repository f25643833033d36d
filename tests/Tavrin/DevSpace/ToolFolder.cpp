/*
 * Fills a temporary folder with links to real tools and with shell scripts, and points
 * TAVRIN_TOOL_PATH at it for as long as the object lives. The fake scripts append their arguments
 * to a hidden log beside them, which calls() reads back. failFor() builds on a link the
 * constructor made, so its tool has to be among the real ones.
 */
#include "tests/Tavrin/DevSpace/ToolFolder.h"

#include "tests/support/LauncherGitStandIn.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

namespace tavrin::test {

namespace {

// Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s', so the
// shell takes the text literally.
QByteArray quoted(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('\'', "'\\''");
    return "'" + bytes + "'";
}

void writeScript(const QString& path, const QByteArray& body)
{
    writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

ToolFolder::ToolFolder(const QStringList& realTools)
    : m_previous(qgetenv("TAVRIN_TOOL_PATH")), m_hadPrevious(qEnvironmentVariableIsSet("TAVRIN_TOOL_PATH"))
{
    for (const QString& tool : realTools) {
        // git the launcher's stand-in, which checks every run of it.
        const QString real = tool == u"git"_qs
            ? launcherGit::git()
            : QStandardPaths::findExecutable(tool, {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        if (real.isEmpty())
            qFatal("a tool the tests need is missing: %s", qPrintable(tool));
        QFile::link(real, m_folder.path() + u'/' + tool);
    }
    qputenv("TAVRIN_TOOL_PATH", m_folder.path().toUtf8());
}

ToolFolder::~ToolFolder()
{
    // qgetenv() gives the same empty bytes for an unset variable and an empty one, hence the
    // separate flag.
    if (m_hadPrevious)
        qputenv("TAVRIN_TOOL_PATH", m_previous);
    else
        qunsetenv("TAVRIN_TOOL_PATH");
}

void ToolFolder::addFake(const QString& name, const QString& output, int status) const
{
    const QString log = m_folder.path() + QStringLiteral("/.") + name + QStringLiteral(".calls");
    writeScript(m_folder.path() + u'/' + name,
                "printf '%s\\n' \"$*\" >> " + quoted(log) + "\nprintf '%s' " + quoted(output) + "\nexit "
                    + QByteArray::number(status) + "\n");
}

void ToolFolder::addFakeByArguments(const QString& name, const QList<std::pair<QString, QString>>& outputs) const
{
    const QString log = m_folder.path() + QStringLiteral("/.") + name + QStringLiteral(".calls");
    // The shell takes the first pattern that matches, so a longer prefix has to stand before a
    // shorter one it begins with. The call is logged before the match and so also when it fails.
    QByteArray body = "printf '%s\\n' \"$*\" >> " + quoted(log) + "\ncase \"$*\" in\n";
    for (const auto& [prefix, output] : outputs)
        body += "  " + quoted(prefix) + "*) printf '%s' " + quoted(output) + "; exit 0 ;;\n";
    body += "esac\nexit 1\n";
    writeScript(m_folder.path() + u'/' + name, body);
}

void ToolFolder::failFor(const QString& name, const QString& failing) const
{
    const QString script = m_folder.path() + u'/' + name;
    // The target has to be read while the link still exists; the script then takes the link's
    // name.
    const QString real = QFileInfo(script).symLinkTarget();
    QFile::remove(script);
    // What was asked, without the options the git launcher adds before and after the subcommand.
    writeScript(script,
                "asked() {\n"
                "  if [ \"$1\" = --no-pager ] && [ \"$2\" = -C ]; then shift 3; fi\n"
                "  sub=$1; shift\n"
                "  while [ \"$1\" = --no-ext-diff ] || [ \"$1\" = --no-textconv ]; do shift; done\n"
                "  printf '%s' \"$sub${1+ $*}\"\n"
                "}\n"
                "if [ \"$(asked \"$@\")\" = "
                    + quoted(failing) + " ]; then exit 128; fi\nexec " + quoted(real) + " \"$@\"\n");
}

QStringList ToolFolder::calls(const QString& name) const
{
    QFile file(m_folder.path() + QStringLiteral("/.") + name + QStringLiteral(".calls"));
    // A tool that was not called has no log, which gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace tavrin::test
