#pragma once

// A real child process that uses a folder the way programs keep a cache or a model busy: working
// in it, holding a file in it open, or having a file in it mapped into memory; or the way a build
// folder is held: a program in it running, a path descriptor (O_PATH) of a file in it held, or
// the folder taken for its root (chroot, its working folder left outside). The file it holds
// ("held.bin", or the program "sleep") is made unless it is there already, so that a test may
// make it before a look at /proc. The constructor returns once the child shows it does so, or,
// started to wait for a cue, once it waits: it then begins to use the folder at cue(), a process
// that was there before. The child is killed when the object goes.

#include "tests/support/SpawnedTestChild.h"

#include <QMetaType>
#include <QString>

#include <memory>

namespace tavrin::test {

class FolderUserChild final {
public:
    enum class Way { workingFolder, openFile, mappedFile, programRun, pathDescriptor, rootFolder };
    enum class Start { atOnce, onCue };

    FolderUserChild(Way way, const QString& folder, Start start = Start::atOnce);
    ~FolderUserChild();
    // Makes what a child of `way` holds in `folder`, unless it is there.
    static void prepare(Way way, const QString& folder);
    FolderUserChild(const FolderUserChild&) = delete;
    FolderUserChild& operator=(const FolderUserChild&) = delete;

    // Empty once the child is ready, else what went wrong.
    const QString& failure() const { return m_failure; }
    // Has a child started on cue use the folder; returns once it does. Empty, else what went wrong.
    QString cue();
    // The reason the in-use check is expected to give for a child started at once ("sleep is
    // running in it").
    static QString reason(Way way);
    // The same for this child.
    QString reason() const;

private:
    Way m_way;
    Start m_start;
    std::unique_ptr<SpawnedTestChild> m_child;
    QString m_failure;
};

} // namespace tavrin::test

Q_DECLARE_METATYPE(tavrin::test::FolderUserChild::Way)
