#pragma once

// Whether a file lies below a folder, told by what it is (its device and inode) rather than by its
// name: for a file a process holds whose path the kernel writes for no one (one past PATH_MAX).
// The folder's tree is listed on the folder's own device only, as a removal goes no further,
// holding one descriptor at a time however deep it goes, within a budget of entries. That
// descriptor lies inside the folder: the in-use checks look only in a turn alone (CheckTurn).

#include <QByteArray>

#include <cstddef>
#include <sys/types.h>

namespace tavrin::inodeSearch {

enum class Found { yes, no, cannotTell };

// Looks through at most `budget` entries of the tree below `folder`; past them, or where the tree
// cannot be read or changes under the look, it cannot tell.
Found below(const QByteArray& folder, dev_t device, ino_t inode, std::size_t budget);

} // namespace tavrin::inodeSearch
