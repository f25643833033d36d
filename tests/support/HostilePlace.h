#pragma once

// What can stand at the name of a store file besides a file: links (to a file of the user's, to
// a device, to nothing, to a FIFO, to a folder, to another user's file, through a second link), a
// FIFO, a folder, a file past the cap of records. Writers and the copy aside must neither follow,
// block on, replace nor copy them, but for the user's own file in the user's own folders.

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace tavrin::test {

enum class Place {
    linkToFile,
    danglingLink,
    linkToDevice,
    fifo,
    folder,
    pastRecordCap,
    linkToLinkToFile,
    linkToFifo,
    linkToFolder,
    linkToOthersFile,
    linkLoop,
};

// Puts `place` at `path`. A link to a file points to `target`, which holds `targetBytes` (a link
// to a link points to "TARGET-hop", a link to `target`); a dangling link points to `target`, which
// does not exist; a link to a FIFO or a folder points to one made at `target`; a link to a device
// points to a null device made at `target` (as root; else to /dev/null, which only root could
// replace); a link to another user's file points to `target` given to the user nobody (as root;
// else to /etc/passwd, root's); a loop of links points to `target`, a link back to `path`.
void makePlace(Place place, const QString& path, const QString& target, const QByteArray& targetBytes);

// What stands at a name, without following a link: it moved when a rename moved it, and it was
// replaced when another one stands there.
struct Entry {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    bool operator==(const Entry&) const = default;
};
std::optional<Entry> entryAt(const QString& path);

// Runs `work` on a thread of its own and waits for it up to 20 s. Should it block on the FIFO
// at `fifo` (an open that waits for a writer), a writer is opened and closed so that it ends,
// and false says it blocked.
bool finishesWithoutBlocking(const std::function<void()>& work, const QString& fifo);

} // namespace tavrin::test

// Declared here once: two tests that take a Place in their tables may share a unity batch.
Q_DECLARE_METATYPE(tavrin::test::Place)
