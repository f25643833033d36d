/*
 * Builds a home tree on disk out of real files and hard links, then applies a fixed set of later
 * changes to it. makeLinkedHome writes the store before the projects and links last, since install
 * needs its source files to exist. changeLinkedHome works on that result, through paths that must
 * already be there, and so takes the same size. Names and file sizes come from loop counters
 * alone, so equal sizes give equal trees. A step that fails goes to fail().
 */
#include "bench/support/LinkedHome.h"

#include "bench/support/BenchSupport.h"

#include <QByteArray>
#include <QChar>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace tavrin::bench {

namespace {

void makeFile(const QString& path, int bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // O_TRUNC empties an existing file in place, so writing over a hard-linked path would change
    // the content under its other names too.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const QByteArray data(bytes, 'x');
    if (fd < 0 || ::write(fd, data.constData(), size_t(data.size())) != data.size())
        fail(QStringLiteral("cannot write %1").arg(path));
    ::close(fd);
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot make %1").arg(path));
}

// Gives one inode a second name, so both paths must lie on one file system. link() refuses a
// target that exists: installing twice into the same project fails here.
void linkFile(const QString& from, const QString& to)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(QStringLiteral("cannot link %1 to %2").arg(from, to));
}

QString storeFile(const QString& home, int folder, int file)
{
    return QStringLiteral("%1/.local/share/pnpm/store/%2/f%3").arg(home).arg(folder).arg(file);
}

// Links the store's folders [first, last) into a project's dependency folder.
void install(const QString& home, const QString& project, int first, int last, const LinkedHomeSize& size)
{
    for (int folder = first; folder < last; ++folder) {
        const QString target = QStringLiteral("%1/node_modules/.pnpm/pkg%2").arg(project).arg(folder);
        makeFolder(target);
        for (int file = 0; file < size.filesPerStoreFolder; ++file)
            linkFile(storeFile(home, folder, file), QStringLiteral("%1/f%2").arg(target).arg(file));
    }
}

// Links every object of a project's history into a new clone.
void cloneLocally(const QString& project, const QString& clone)
{
    // Two hex digits per name, so folder 10 is "0a"; the count and the format must match the
    // object folders makeLinkedHome writes.
    for (int folder = 0; folder < 16; ++folder) {
        const QString objects = QStringLiteral("%1/.git/objects/%2").arg(project).arg(folder, 2, 16, QChar(u'0'));
        const QString target = QStringLiteral("%1/.git/objects/%2").arg(clone).arg(folder, 2, 16, QChar(u'0'));
        makeFolder(target);
        for (const QString& name : QDir(objects).entryList(QDir::Files))
            linkFile(objects + u'/' + name, target + u'/' + name);
    }
}

} // namespace

void makeLinkedHome(const QString& home, const LinkedHomeSize& size)
{
    for (int folder = 0; folder < size.storeFolders; ++folder) {
        makeFolder(QStringLiteral("%1/.local/share/pnpm/store/%2").arg(home).arg(folder));
        for (int file = 0; file < size.filesPerStoreFolder; ++file)
            makeFile(storeFile(home, folder, file), 300 + file);
    }
    for (int project = 0; project < size.projects; ++project) {
        const QString root = QStringLiteral("%1/Code/p%2").arg(home).arg(project);
        for (int folder = 0; folder < linkedHomeFoldersPerProject; ++folder) {
            // The remainder spreads ten folders over three parents: m0 holds d0, d3, d6 and d9, m1
            // holds d1, d4 and d7, m2 holds d2, d5 and d8. changeLinkedHome relies on m0/d0, m1/d1
            // and m2.
            const QString path = QStringLiteral("%1/src/m%2/d%3").arg(root).arg(folder % 3).arg(folder);
            makeFolder(path);
            for (int file = 0; file < size.filesPerFolder; ++file)
                makeFile(QStringLiteral("%1/f%2").arg(path).arg(file), 100 + 40 * file);
        }
        for (int folder = 0; folder < 16; ++folder) {
            const QString objects = QStringLiteral("%1/.git/objects/%2").arg(root).arg(folder, 2, 16, QChar(u'0'));
            makeFolder(objects);
            for (int file = 0; file < 4; ++file)
                makeFile(QStringLiteral("%1/o%2").arg(objects).arg(file), 5000);
        }
    }
    // The first half of the store is in use by projects; the second half was installed once by a
    // project since removed, its files of one name each.
    for (int project = 0; project < size.projects; project += 20)
        install(home, QStringLiteral("%1/Code/p%2").arg(home).arg(project), 0, size.storeFolders / 2, size);
}

// Needs at least eight projects, since it names p3, p4, p5 and p7, and ten store folders, so that
// the new install starts at 0 or above. With 100 store folders it links 45 to 54: files in 45 to
// 49 gain one more name, files in 50 to 54 their second.
void changeLinkedHome(const QString& home, const LinkedHomeSize& size)
{
    for (int project = 0; project < size.projects; project += 25)
        makeFile(QStringLiteral("%1/Code/p%2/src/m1/d1/new").arg(home).arg(project), 2000);
    makeFolder(QStringLiteral("%1/Code/p3/src/m0/d0/deep/down/new").arg(home));
    makeFile(QStringLiteral("%1/Code/p3/src/m0/d0/deep/down/new/file").arg(home), 9000);
    if (!QDir().rename(QStringLiteral("%1/Code/p4/src/m2").arg(home),
                       QStringLiteral("%1/Code/p4/src/m2-renamed").arg(home)))
        fail(QStringLiteral("cannot rename a folder"));
    // The new content is written beside f1 and renamed over it, so f1 becomes another inode. POSIX
    // rename() replaces an existing target, which QFile::rename refuses to do.
    makeFile(QStringLiteral("%1/Code/p5/src/m0/d0/f1.new").arg(home), 7000);
    if (::rename(QFile::encodeName(QStringLiteral("%1/Code/p5/src/m0/d0/f1.new").arg(home)).constData(),
                 QFile::encodeName(QStringLiteral("%1/Code/p5/src/m0/d0/f1").arg(home)).constData())
        != 0)
        fail(QStringLiteral("cannot replace a file"));
    // A new project installs from both halves of the store, and a local clone shares its
    // objects with the project it came from.
    install(home, QStringLiteral("%1/Code/new").arg(home), size.storeFolders / 2 - 5, size.storeFolders / 2 + 5, size);
    cloneLocally(QStringLiteral("%1/Code/p7").arg(home), QStringLiteral("%1/Code/p7-clone").arg(home));
}

} // namespace tavrin::bench
