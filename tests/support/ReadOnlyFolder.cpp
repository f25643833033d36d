/*
 * Takes the owner's write right from a folder and gives it back in the destructor.
 */
#include "tests/support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>

namespace tavrin::test {

ReadOnlyFolder::ReadOnlyFolder(QString path) : m_path(std::move(path))
{
    // Setting rights needs an existing folder.
    QDir().mkpath(m_path);
    m_readOnly = QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace tavrin::test
