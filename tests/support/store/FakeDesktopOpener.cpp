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

} // namespace tavrin::test
