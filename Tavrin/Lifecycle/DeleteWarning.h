#pragma once

// What the delete confirmation of a project says: what goes, what stays and what is at risk,
// and the title of its delete button. Pure.

#include "Tavrin/Lifecycle/CloudTrace.h"
#include "Tavrin/Lifecycle/ForkLookup.h"
#include "Tavrin/Records/GitSummary.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

struct DeleteWarning final {
    QString message;
    QStringList lines;
    QString deleteButton;
    // "Also delete the GitHub fork SLUG", when the project is the user's own fork.
    std::optional<QString> forkCheckbox;
    // The Docker volumes "Also delete Docker volumes" would remove; empty: no such box.
    QStringList volumes;
    // Something outside the folder waits, so the dialog offers "Clear Up First".
    bool clearUpFirst = false;
    // The repository the text says is deleted on GitHub without a box to tick; with an own
    // fork that is `forkCheckbox`'s.
    std::optional<QString> remoteSlug;
    // The text offers the Docker leftovers for removal (the user's own project or fork).
    bool removesDocker = false;

    struct Input {
        QString projectName;
        std::optional<ForkLookup> lookup;
        // The steering row says fork, or someone else's.
        bool notYours = false;
        bool isFork = false;
        std::optional<QString> slug;
        std::optional<GitSummary> git;
        // What the project holds outside its folder (cloud services, keys, Docker).
        std::vector<CloudTrace> traces;
        // On GitHub, but whose is not known: no GitHub name is set yet.
        bool ownerUnknown = false;
    };

    static DeleteWarning of(const Input& input);
    // The typed text is the name exactly: no trimming, no case folding; only canonically
    // equivalent Unicode counts as the same. An empty name is never confirmed.
    static bool nameConfirmed(const QString& typed, const QString& name);
};

} // namespace tavrin
