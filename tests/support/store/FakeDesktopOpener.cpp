/*
 * Writes each request to the list before deciding on it, so refused ones are recorded too.
 * Afterwards `m_takes` decides for most requests whether the call succeeds or a message goes out
 * through the base class's tell().
 */
#include "tests/support/store/FakeDesktopOpener.h"

#include <QFile>

namespace tavrin::test {

bool FakeDesktopOpener::openAddress(const QUrl& address)
{
    *m_into << QStringLiteral("address ") + address.toString();
    // An address that may not be opened is refused without a message, whether or not the desktop
    // takes anything.
    if (!isOpenableAddress(address))
        return false;
    if (!m_takes)
        tell(noBrowser(address));
    return m_takes;
}

bool FakeDesktopOpener::openLink(const QUrl& link)
{
    *m_into << QStringLiteral("link ") + link.toString();
    // Depends on the link alone: takeNothing() changes neither this answer nor what is told.
    return isConfirmableAddress(link);
}

void FakeDesktopOpener::openFolder(const QString& folder)
{
    *m_into << QStringLiteral("folder ") + folder;
    if (!m_takes)
        tell(noFileManager(folder, true));
}

void FakeDesktopOpener::showFile(const QString& path)
{
    *m_into << QStringLiteral("file ") + path;
    if (!m_takes)
        tell(noFileManager(path, false));
}

void FakeDesktopOpener::showFileBytes(const QByteArray& path)
{
    *m_into << QStringLiteral("file ") + QString::fromLatin1(path.toPercentEncoding("/"));
    // The record keeps the raw bytes percent-encoded, "/a b" as "file /a%20b", while the message
    // shows the decoded name.
    if (!m_takes)
        tell(noFileManager(QFile::decodeName(path), false));
}

void FakeDesktopOpener::openTerminal(const QString& folder)
{
    *m_into << QStringLiteral("terminal ") + folder;
    if (!m_takes)
        tell(couldNot(openingTerminal(folder), QStringLiteral("no terminal found")));
}

void FakeDesktopOpener::openEditor(const QString& folder)
{
    *m_into << QStringLiteral("editor ") + folder;
    if (!m_takes)
        tell(couldNot(openingEditor(folder), QStringLiteral("no editor found")));
}

bool FakeDesktopOpener::startAgent(const QString& folder, const QString& task, const QString& tool)
{
    *m_into << QStringLiteral("agent ") + tool + QLatin1Char(' ') + folder + QStringLiteral(": ") + task;
    // Nothing is told when the desktop takes the request; the caller then has only the result and
    // the recorded line.
    if (!m_takes)
        tell(couldNot(startingAgent(tool, folder), QStringLiteral("no terminal found")));
    return m_takes;
}

bool FakeDesktopOpener::runInTerminal(const QString& program)
{
    *m_into << QStringLiteral("run ") + program;
    if (!m_takes)
        tell(couldNot(runningInTerminal(program), QStringLiteral("no terminal found")));
    return m_takes;
}

} // namespace tavrin::test
