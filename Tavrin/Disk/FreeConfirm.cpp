/*
 * Turns a list of works into the texts of the confirmation: of() adds up the sizes, counts what is
 * in use and joins the item lines with the notes. The notes are not tied to single items; they are
 * gathered from the kinds that occur, so ten caches yield one sentence about caches. The in-use
 * count drives both the first note and the critical flag. consequence() stands apart from the rest
 * because FreePageText shows the same sentences on its pages.
 */
#include "Tavrin/Disk/FreeConfirm.h"

#include "Tavrin/Disk/DiskText.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

namespace tavrin {
namespace {

using Kind = DiskOffer::Kind;

// Kinds that are removed whatever tier they carry: they never raise the in-use warning.
bool neverInUse(Kind kind)
{
    return kind == Kind::dockerCleanup || kind == Kind::tempFolder || kind == Kind::transcripts || kind == Kind::app
        || kind == Kind::folder;
}

// A developer item is judged by the tier stored with the work when it was chosen, not by a fresh
// calculation. An offer carries its own tier, which counts only for kinds outside neverInUse().
// Build leftovers are neither, and so never raise the warning.
bool inUse(const FreeWork& work)
{
    if (const auto* dev = std::get_if<FreeWork::Dev>(&work.what))
        return dev->chosen == DevSpace::Tier::inGebrauch;
    if (const auto* offer = std::get_if<DiskOffer>(&work.what))
        return offer->tier == DevSpace::Tier::inGebrauch && !neverInUse(offer->kind);
    return false;
}

// One sentence shared by one or more offer kinds. Listing two kinds in one note, as for ollama and
// hfModel, makes the sentence appear once even when both are among the works.
struct OfferNote final {
    std::vector<Kind> kinds;
    QString sentence;
};

// The order of this table is the order of the sentences in the message. A kind without an entry
// adds no sentence, so a new offer kind needs a line here if its removal has a cost the user
// should read.
const std::vector<OfferNote>& offerNotes()
{
    static const std::vector<OfferNote> notes{
        {{Kind::worktree},
         QStringLiteral("Agent copies: checked again for open sessions, running programs and unsaved work. git removes "
                        "only clean worktrees; the branch and its commits stay in the main project; local files git "
                        "ignores go to the Trash, except folders a build or install makes again (node_modules, build, "
                        "dist and the like), which are deleted for good.")},
        {{Kind::buildFiles},
         QStringLiteral("Build files: git ignores them, the next build or install creates them again. Takes time and "
                        "may download packages.")},
        {{Kind::ignoredFolder},
         QStringLiteral("Ignored folders go to the Trash. No build is sure to create them again, look inside if you "
                        "are unsure.")},
        {{Kind::dockerCleanup},
         QStringLiteral("Docker, on this Mac only: stopped containers, the build cache and every image no running "
                        "container uses are removed. Volumes stay. Data inside the containers\u2019 own file systems "
                        "is gone.")},
        {{Kind::tempFolder},
         QStringLiteral("Temp folders are deleted for good, after checking that nothing has them open.")},
        {{Kind::transcripts},
         QStringLiteral("These sessions can no longer be resumed and their history is gone. Memory files stay.")},
        {{Kind::app},
         QStringLiteral("Apps go to the Trash. Their data stays; apps a system package installed are left to the "
                        "package manager.")},
        {{Kind::folder},
         QStringLiteral("The folder goes to the Trash. An app that needs it may start fresh or stop working: put it "
                        "back from the Trash in that case.")},
        {{Kind::comesBack}, QStringLiteral("These come back by themselves, the next use takes longer once.")},
        {{Kind::pnpmStore},
         QStringLiteral("\u201Cpnpm store prune\u201D removes only packages no project references.")},
        {{Kind::runtime}, QStringLiteral("Xcode downloads simulator runtimes again when needed.")},
        {{Kind::ollama, Kind::hfModel},
         QStringLiteral("Models can be downloaded again \u2014 that takes time and bandwidth.")},
        {{Kind::codexArchive}, QStringLiteral("The history of the archived Codex sessions is gone afterwards.")},
        {{Kind::brewCleanup},
         QStringLiteral("Homebrew removes old versions and downloads itself (\u201Cbrew cleanup\u201D).")},
        {{Kind::dockerImages},
         QStringLiteral("Docker: images no container uses can be pulled or built again (\u201Cdocker image prune "
                        "-a\u201D, on this Mac only).")},
        {{Kind::chromeClones}, QStringLiteral("Chrome copies: only those whose Chrome is no longer running.")},
        {{Kind::androidImage, Kind::nodeVersion},
         QStringLiteral("Android images and Node versions can be installed again.")},
    };
    return notes;
}

// How many folders an item line names before it only counts the rest.
constexpr qsizetype namedFolders = 6;

// The folders a leftovers work deletes, as they lie in the project: ": node_modules, dist".
QString deletedFolders(const FreeWork& work)
{
    // Works other than leftovers give an empty text, so itemLines() can append the result without
    // asking what the work is.
    const auto* project = std::get_if<DiskWatch::ProjectSpace>(&work.what);
    if (!project || project->leftovers.empty())
        return {};
    QStringList names;
    for (const DiskWatch::Leftover& leftover : project->leftovers) {
        if (names.size() == namedFolders)
            break;
        // The slash in the comparison keeps a sibling with the same beginning out: for the project
        // /p/app, /p/app/web/dist becomes web/dist, while /p/app2/dist keeps its full path. The
        // extra 1 skips that slash.
        const bool inside = leftover.path.startsWith(project->path + u'/');
        names << (inside ? leftover.path.mid(project->path.size() + 1) : leftover.path);
    }
    // With eight leftovers, six are named and 8 - 6 = 2 gives "and 2 more". With six or fewer the
    // difference is 0 and nothing is added.
    const qsizetype more = qsizetype(project->leftovers.size()) - names.size();
    return QStringLiteral(": ") + names.join(QStringLiteral(", "))
        + (more > 0 ? QStringLiteral(" and %1 more").arg(more) : QString());
}

// Lists at most 14 works so that the dialog stays readable; 16 works give 14 lines and then "… and
// 2 more". The cut affects only the lines, as sizes and notes are taken from the whole list.
QStringList itemLines(const std::vector<FreeWork>& works)
{
    QStringList lines;
    for (std::size_t i = 0; i < works.size() && i < 14; ++i)
        lines << works[i].title() + QStringLiteral(" \u2014 ") + diskText::bytes(works[i].bytes())
                + deletedFolders(works[i]);
    if (works.size() > 14)
        lines << QStringLiteral("\u2026 and %1 more").arg(works.size() - 14);
    return lines;
}

// Builds the sentences in a fixed order: in use, idle, developer kinds, offer kinds, leftovers,
// and last how the removal runs. The last one is added whatever the works are, so the result is
// never empty.
QStringList notes(const std::vector<FreeWork>& works, qsizetype inUseCount)
{
    QStringList notes;
    if (inUseCount > 0)
        notes << QStringLiteral("Tavrin considers %1 of them in use \u2014 you decide otherwise.").arg(inUseCount);
    // Only developer items are counted here; an offer of the same tier does not add to the number.
    const auto idle = std::count_if(works.begin(), works.end(), [](const FreeWork& work) {
        const auto* dev = std::get_if<FreeWork::Dev>(&work.what);
        return dev && dev->chosen == DevSpace::Tier::wahrscheinlich;
    });
    if (idle > 0)
        notes << QStringLiteral("%1 of them belong to active projects but have not been used for %2 days.")
                     .arg(idle)
                     .arg(30);
    // The map and the set drop duplicates, so each kind speaks once. Keying by the enum's text
    // gives the developer sentences an order that does not depend on the order of the works.
    std::map<QString, DevSpace::Kind> devKinds; // by raw text, as they are sorted
    std::set<Kind> offerKinds;
    bool leftovers = false;
    for (const FreeWork& work : works) {
        if (const auto* dev = std::get_if<FreeWork::Dev>(&work.what))
            devKinds.emplace(enumToString(dev->item.kind), dev->item.kind);
        else if (const auto* offer = std::get_if<DiskOffer>(&work.what))
            offerKinds.insert(offer->kind);
        else
            leftovers = true;
    }
    for (const auto& [raw, kind] : devKinds)
        notes << FreeConfirm::consequence(kind);
    for (const OfferNote& note : offerNotes())
        if (std::any_of(note.kinds.begin(), note.kinds.end(), [&](Kind kind) { return offerKinds.count(kind) > 0; }))
            notes << note.sentence;
    if (leftovers)
        notes << QStringLiteral("Build leftovers: Git ignores these folders; the next build creates them again.");
    const bool trash = offerKinds.count(Kind::ignoredFolder) + offerKinds.count(Kind::app)
            + offerKinds.count(Kind::folder)
        > 0;
    notes << QStringLiteral("It runs in the background, item by item; right before, Tavrin checks each one again.")
            + (trash ? QStringLiteral(" What is not said to go to the Trash is deleted for good.")
                     : QStringLiteral(" No Trash."));
    return notes;
}

} // namespace

// The switch has no default, which lets the compiler warn when a new kind is not handled. The
// empty text after it is reached only by a value outside the listed kinds.
QString FreeConfirm::consequence(DevSpace::Kind kind)
{
    switch (kind) {
    case DevSpace::Kind::cache:
        return QStringLiteral("The next build downloads the packages again.");
    case DevSpace::Kind::derivedData:
        return QStringLiteral("The next build in Xcode creates the folder again (takes longer once).");
    case DevSpace::Kind::deviceSupport:
        return QStringLiteral("Xcode loads the symbols again as soon as a device with this version is connected.");
    case DevSpace::Kind::emulator:
        return QStringLiteral(
            "The emulator is gone along with its app data; a new one is quickly set up in Android Studio.");
    case DevSpace::Kind::simulator:
        return QStringLiteral("The simulator is gone along with its app data; a new one is quickly set up in Xcode.");
    }
    return {};
}

std::optional<FreeConfirm> FreeConfirm::of(const std::vector<FreeWork>& works)
{
    if (works.empty())
        return std::nullopt;
    qint64 total = 0;
    for (const FreeWork& work : works)
        total += work.bytes();
    // Counted once and used for both the note and the critical flag, so the two cannot disagree.
    const auto inUseCount = std::count_if(works.begin(), works.end(), inUse);
    FreeConfirm texts;
    // The title is joined on rather than passed through arg(), so a percent sign in a name is
    // shown as it is. A single work is named; two or more are only counted.
    texts.question = works.size() == 1
        ? QStringLiteral("Free up \u201C") + works.front().title() + QStringLiteral("\u201D?")
        : QStringLiteral("Free up %1 items?").arg(works.size());
    texts.message = itemLines(works).join(u'\n') + QStringLiteral("\n\n") + notes(works, inUseCount).join(u' ');
    texts.confirm = QStringLiteral("Free Up ") + diskText::bytes(total);
    texts.critical = inUseCount > 0;
    return texts;
}

} // namespace tavrin
