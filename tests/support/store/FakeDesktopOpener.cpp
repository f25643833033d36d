#include "tests/support/store/FakeDesktopOpener.h"

namespace tavrin::test {

bool FakeDesktopOpener::openAddress(const QUrl& address)
{
    *m_into << QStringLiteral("address ") + address.toString();
    return isOpenableAddress(address);
}

bool FakeDesktopOpener::openLink(const QUrl& link)
{
    *m_into << QStringLiteral("link ") + link.toString();
    return isConfirmableAddress(link);
}

void FakeDesktopOpener::openFolder(const QString& folder)
{
    *m_into << QStringLiteral("folder ") + folder;
}

void FakeDesktopOpener::showFile(const QString& path)
{
    *m_into << QStringLiteral("file ") + path;
}

void FakeDesktopOpener::showFileBytes(const QByteArray& path)
{
    *m_into << QStringLiteral("file ") + QString::fromLatin1(path.toPercentEncoding("/"));
}

} // namespace tavrin::test
