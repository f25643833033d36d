/*
 * Holds the fixed title, icon and subtitle of each list in one constant table and turns a list
 * into these texts or into its raw text and back. The enumerator's number is the index into the
 * table, so enum, table and count have to change together. Nothing here changes at run time.
 */
#include "Tavrin/Store/MainList.h"

namespace tavrin::mainLists {
namespace {

// Points at string literals encoded as UTF-8, so an entry owns nothing and the whole table can be
// constexpr.
struct Entry {
    const char* title;
    const char* icon;
    const char* subtitle;
};

// In declaration order; the texts keep their typographic apostrophes and dashes.
constexpr Entry entries[count] = {
    {"Decide Today", "sun.max", "What is yours to decide, and the stacks to look through."},
    {"Still Running", "bolt", "Dev servers, containers and simulators — per project, one click stops them."},
    {"This Mac", "cpu", "What is causing load, where storage can be freed and what is open."},
    {"Goals", "flag", "What you want to reach, and by when. With or without a project."},
    {"To-Dos", "checklist.checked", "What has to happen, and when. In the calendar next to your goals."},
    {"What You’re Working On", "waveform.path.ecg", "The last seven days — and what is open right now."},
    {"Sessions", "rectangle.stack",
     "Every Claude Code session on this computer, the ones waiting for you first. The Orchestrator can watch them "
     "with you."},
    {"End of Day", "moon", "What you touched today that isn’t saved yet."},
    {"Continuing", "play", "What you want to go on with."},
    {"Parked", "pause", "Resting, with a review date."},
    {"Stopped", "stop", "Can go — to the Trash in one go, or delete one by typing its name on its page."},
    {"Undecided", "questionmark.square.dashed",
     "No decision yet. Tavrin’s proposal is on each row; pick a row and decide."},
    {"All Projects", "square.stack", "Every project at a glance — the search at the top left filters."},
    {"Costs", "eurosign.circle", "Dormant projects with cloud services. Deleting saves money."},
    {"Left to Clear", "checklist", "What deleted projects left behind outside their folders."},
    {"Without Git", "folder",
     "Folders in your watch folders that aren’t repos. Only shown here: Tavrin makes no proposal for them."},
    {"Cloudflare", "cloud", "Your domains and Workers — what stands out first, in plain words."},
    {"Mail", "envelope", "Headers only, sorted by rules: a heuristic, not a check. Reading changes nothing at Google."},
    {"Inbox", "tray.and.arrow.down", "Callouts not assigned to a project. Assign or discard them — then it’s empty."},
    {"Projects", "folder", "What is active: Continue, open callouts and recently edited projects."},
    {"Areas", "square.grid.2x2", "Groups of projects that belong together."},
    {"Resources", "link", "Links, repos and videos — shared from the iPhone or captured with ⌘⇧M."},
    {"Archive", "archivebox", "Done callouts, parked and stopped projects."},
    {"Rovivo Report", "newspaper", "What the Rovivo Service found this week."},
    {"Prompts", "text.bubble",
     "What you send to Claude Code and Codex again and again — edited here, used there as /name and $name."},
    {"Settings", "gearshape", "Open here, not in a separate window."},
};

// The index is the enumerator's value: MainList::Mac is 2 and yields the third row, "This Mac". A
// row inserted at another position than its enumerator shifts the texts of the lists after it
// without a compile error, and the value passed in must be a declared enumerator.
const Entry& entry(MainList list)
{
    return entries[static_cast<int>(list)];
}

} // namespace

const std::array<MainList, count>& all()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::array<MainList, count> lists = [] {
        std::array<MainList, count> made{};
        // The cast relies on the enumerators running from 0 to count - 1 without gaps; giving one
        // an explicit value would break both this loop and entry().
        for (int i = 0; i < count; ++i)
            made[i] = static_cast<MainList>(i);
        return made;
    }();
    return lists;
}

// Comes from the EnumText table in the header, not from the entries above: MainList::OhneGit gives
// "ohneGit" while its title is "Without Git". Rewording a title therefore leaves the raw text as
// it was.
QString rawValue(MainList list)
{
    return enumToString(list);
}

std::optional<MainList> fromRawValue(const QString& text)
{
    return enumFromString<MainList>(text);
}

QString title(MainList list)
{
    // The literals hold characters outside ASCII, such as the apostrophe in "What You’re Working
    // On", so they have to be decoded as UTF-8.
    return QString::fromUtf8(entry(list).title);
}

QString icon(MainList list)
{
    return QString::fromUtf8(entry(list).icon);
}

QString subtitle(MainList list)
{
    return QString::fromUtf8(entry(list).subtitle);
}

} // namespace tavrin::mainLists
