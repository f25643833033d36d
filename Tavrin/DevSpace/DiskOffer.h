#pragma once

// One offer of reclaimable disk space: what could go, how much it holds, how safely, where its
// space counts in the disk map and, when it must stay, why. A plain value; it lives in the
// store's list and in the removal queue's jobs only.
//
// Other features hand offers to the removal queue (FreeQueue::Work::disk) and build the two
// kinds the scan never makes, `folder` and `emptyTrash`, with folderOffer() and trashOffer().

#include "Tavrin/DevSpace/DevSpace.h"
#include "Tavrin/DevSpace/DiskWatch.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tavrin {

struct DiskOffer final {
    enum class Kind {
        worktree,
        runtime,
        ollama,
        hfModel,
        codexArchive,
        brewCleanup,
        androidImage,
        nodeVersion,
        dockerImages,
        chromeClones,
        buildFiles,
        ignoredFolder,
        dockerCleanup,
        tempFolder,
        transcripts,
        app,
        comesBack,
        pnpmStore,
        folder,
        emptyTrash,
    };
    static const std::array<Kind, 20>& allKinds();
    static QString toString(Kind kind);
    // Exactly a raw value (the case name); anything else is no kind.
    static std::optional<Kind> kindFromString(const QString& text);

    Kind kind = Kind::folder;
    // What the removal acts on: a path for the folder and file kinds, a model name, a Docker context.
    QString key;
    QString title;
    // Facts joined by " · ".
    QString detail;
    qint64 bytes = 0;
    DevSpace::Tier tier = DevSpace::Tier::inGebrauch;
    // The raw value of the disk map's area whose space the thing takes ("projekte", "agenten",
    // "werkzeuge", "modelle", "geschuetzt", …).
    QString area;
    // The main repository of a worktree, the repository root of an ignored folder.
    std::optional<QString> repo;
    // The single files an offer for many files stands for.
    QStringList files;
    // Why it must stay; absent when it may be removed.
    std::optional<QString> blocked;
    // The thing belongs to a repository that is not one of the user's own projects.
    bool foreign = false;
    // The leftover folders a buildFiles offer removes.
    std::vector<DiskWatch::Leftover> leftovers;

    // The kind's raw value, ":" and the key: the key of its queue job.
    QString id() const;
    // Moved to the Trash rather than deleted for good.
    bool goesToTrash() const;
    bool operator==(const DiskOffer&) const = default;

    // An offer without repository, files, leftovers or a reason to keep it.
    static DiskOffer made(Kind kind, QString key, QString title, QString detail, qint64 bytes, DevSpace::Tier tier,
                          QString area);
    // A folder of the disk map the user sends to the Trash.
    static DiskOffer folderOffer(const QString& path, qint64 bytes, const QString& area);
    // Emptying the Trash whose files folder is `trashFolder`.
    static DiskOffer trashOffer(const QString& trashFolder, qint64 bytes);
};

namespace DiskOffers {

// "2 agent copies, 1 Ollama model": the kinds that occur, in kind order.
QString countLine(const std::vector<DiskOffer>& offers);

} // namespace DiskOffers

} // namespace tavrin
