/*
 * Asks statx about one entry at a time and packs the answer into a FilePlace; the form for an open
 * descriptor goes through the one for a name.
 */
#include "common/FilePlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tavrin {

namespace {

constexpr unsigned wanted = STATX_TYPE | STATX_MODE | STATX_UID | STATX_NLINK | STATX_INO | STATX_BLOCKS | STATX_MNT_ID
    | STATX_MTIME | STATX_CTIME;

qint64 nanoseconds(const statx_timestamp& at)
{
    return qint64(at.tv_sec) * 1'000'000'000 + at.tv_nsec;
}

} // namespace

std::optional<FilePlace> filePlaceOf(int folder, const char* name, int flags)
{
    struct statx status {};
    if (::statx(folder, name, flags | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted, &status) != 0)
        return std::nullopt;
    // A kernel that cannot tell the mount id leaves its bit out of stx_mask, and sameMount then
    // goes by the device alone. stx_blocks counts units of 512 bytes whatever the file system's
    // own block size: 8 blocks are 4096 bytes.
    return FilePlace{makedev(status.stx_dev_major, status.stx_dev_minor),
                     status.stx_mnt_id,
                     (status.stx_mask & STATX_MNT_ID) != 0,
                     status.stx_mode,
                     status.stx_uid,
                     status.stx_nlink,
                     status.stx_ino,
                     qint64(status.stx_blocks) * 512,
                     nanoseconds(status.stx_mtime),
                     nanoseconds(status.stx_ctime)};
}

std::optional<FilePlace> filePlaceOf(int descriptor)
{
    return filePlaceOf(descriptor, "", AT_EMPTY_PATH);
}

} // namespace tavrin
