/*
 * Binds one path onto another and detaches it in the destructor; an empty m_point means that
 * nothing was mounted, so nothing is unmounted.
 */
#include "tests/support/BindMount.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

namespace tavrin::test {

BindMount::BindMount(const QString& from, const QString& onto) : m_point(QFile::encodeName(onto))
{
    if (::mount(QFile::encodeName(from).constData(), m_point.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_failure = QStringLiteral("mount --bind failed: ") + QString::fromLocal8Bit(std::strerror(errno));
        m_point.clear();
    }
}

BindMount::~BindMount()
{
    // A plain unmount fails while something below the mount is in use; MNT_DETACH does not.
    if (!m_point.isEmpty())
        ::umount2(m_point.constData(), MNT_DETACH);
}

} // namespace tavrin::test
