/*
 * Holds the lines on offer and, apart from them, the set of ticked keys, and builds the visible
 * rows from both. Clicks come back from the list as strings, are led to `toggle`, `pressGroup` or
 * the file manager by their prefix or caption, and change the set; each change ends in `refresh`.
 * A change in the removal queue does so too, since it decides which lines can still be ticked.
 * `works` combines lines and ticks into the jobs that the summary, the question and the queue are
 * given.
 */
#include "Tavrin/Disk/Views/FreePicker.h"
#include "Tavrin/Disk/Views/FreeQuestion.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/Views/FreePickList.h"
#include "Tavrin/Disk/Views/FreeSummaryBar.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "common/PlatformText.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {
namespace {

// Marks a route as a tick: `refresh` puts it before the line's key and the tap handler cuts it
// off, so "pick:a" toggles "a".
const QString pickRoute = QStringLiteral("pick:");
// Tells a group's button from a line's action, as both arrive through the same signal; the group's
// title follows it.
const QString groupKey = QStringLiteral("group:");
// Serves as the action's name too: the handler compares against it, so the rows must use this very
// string and convert it only for display.
const QString revealCaption = QStringLiteral("Show in Finder");

} // namespace

FreePicker::FreePicker(DevSpaceStore& devSpace, DesktopOpener& desktop, bool preselect, QWidget* parent)
    : QWidget(parent),
      m_devSpace(devSpace),
      m_desktop(desktop),
      m_preselect(preselect),
      m_bar(new FreeSummaryBar),
      m_summary(new KitLabel),
      m_free(new QPushButton(QStringLiteral("Free Up…"))),
      m_list(new FreePickList)
{
    setObjectName(QStringLiteral("freePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_bar->setObjectName(QStringLiteral("freePickerSummary"));
    m_summary->points(12);
    m_bar->add(m_summary, 1);
    auto* clear = new LinkButton(QStringLiteral("Clear Selection"), 12);
    connect(clear, &LinkButton::clicked, this, &FreePicker::clearSelection);
    m_bar->add(clear);
    m_free->setObjectName(QStringLiteral("freePickerFree"));
    connect(m_free, &QPushButton::clicked, this, &FreePicker::askToFree);
    m_bar->add(m_free);
    column->addWidget(m_bar);
    m_list->setObjectName(QStringLiteral("freePickerLines"));
    column->addWidget(m_list, 1);
    connect(m_list, &FreePickList::lineTapped, this, [this](const QString& route) {
        if (route.startsWith(pickRoute))
            toggle(route.mid(pickRoute.size()));
    });
    connect(m_list, &RowListView::actionChosen, this, [this](const QString& key, const QString& action) {
        if (key.startsWith(groupKey))
            pressGroup(key.mid(groupKey.size()));
        else if (action == revealCaption)
            m_desktop.showFile(FreePick::queueKey(key).section(u':', 1, -1));
    });
    connect(&m_devSpace.freeQueue(), &FreeQueue::jobsChanged, this, &FreePicker::refresh);
    refresh();
}

void FreePicker::setLines(FreePick lines)
{
    m_lines = std::move(lines);
    // The picker comes into view with its first lines: that is when everything is ticked.
    const bool shown = !m_lines.items.empty() || !m_lines.leftovers.empty() || !m_lines.offers.empty();
    // Preselection happens once, with the first lines that aren't empty. Later updates must not
    // tick again what the user has unticked.
    if (m_preselect && !m_didPreselect && shown) {
        m_didPreselect = true;
        m_chosen = m_lines.preselection();
    }
    refresh();
}

std::vector<FreeWork> FreePicker::works() const
{
    // Starts from the present lines, so a key still ticked for a line that went yields no work.
    return m_lines.works(m_chosen, m_devSpace.now());
}

// Asks the queue each time instead of keeping a flag, as a line can open or close while the picker
// is shown.
bool FreePicker::enabled(const FreePick::Line& line) const
{
    const FreeQueue& queue = m_devSpace.freeQueue();
    return line.selectable && FreePick::open(line.key, [&queue](const QString& key) { return queue.state(key); });
}

// Both numbers count open lines only. With four lines, one of them closed, and two of the open
// ones ticked, the result is {2, 3}, even if the closed line is still in the set.
std::pair<std::size_t, std::size_t> FreePicker::ticks() const
{
    std::size_t ticked = 0;
    std::size_t lines = 0;
    for (const FreePick::Group& group : m_lines.groups(m_devSpace.now()))
        for (const FreePick::Line& line : group.lines)
            if (enabled(line)) {
                ++lines;
                ticked += m_chosen.contains(line.key) ? 1 : 0;
            }
    return {ticked, lines};
}

void FreePicker::toggle(const QString& key)
{
    // The line is looked up again rather than trusted from the click, since the lines or the queue
    // may have changed since the row was drawn.
    for (const FreePick::Group& group : m_lines.groups(m_devSpace.now()))
        for (const FreePick::Line& line : group.lines)
            if (line.key == key && enabled(line)) {
                // `remove` returns false when the key was not ticked, which makes this the switch
                // between off and on.
                if (!m_chosen.remove(key))
                    m_chosen.insert(key);
                refresh();
                return;
            }
}

void FreePicker::pressGroup(const QString& title)
{
    const FreeQueue& queue = m_devSpace.freeQueue();
    for (const FreePick::Group& group : m_lines.groups(m_devSpace.now()))
        if (group.title == title) {
            // Only the group's open keys take part, so the button can't tick a line that the queue
            // already holds.
            m_chosen = FreePick::pressed(
                FreePick::openKeys(group.keys, [&queue](const QString& key) { return queue.state(key); }), m_chosen);
            refresh();
        }
}

void FreePicker::clearSelection()
{
    m_chosen.clear();
    refresh();
}

void FreePicker::askToFree()
{
    // A copy taken before the question: what is queued is what the user was asked about, even if
    // lines or ticks change while the question is open.
    const std::vector<FreeWork> chosen = works();
    // The namespace has to be spelled out, because the member of the same name hides the free
    // function. The weak pointer covers a picker that is destroyed before the answer.
    tavrin::askToFree(*this, chosen, [self = QPointer(this), chosen] {
        if (!self)
            return;
        self->m_devSpace.enqueue(chosen);
        self->clearSelection();
    });
}

// Rebuilds all rows from lines, ticks and queue instead of patching single ones, so the three
// can't drift apart on screen.
void FreePicker::refresh()
{
    const QDateTime now = m_devSpace.now();
    const std::vector<FreeWork> chosen = works();
    // With nothing to free, the bar disappears along with its "Free Up…" button.
    m_bar->setVisible(!chosen.empty());
    m_summary->setText(FreePick::summary(chosen));
    const FreeQueue& queue = m_devSpace.freeQueue();
    const FreePick::QueueState state = [&queue](const QString& key) { return queue.state(key); };
    std::vector<ListRow> rows;
    for (const FreePick::Group& group : m_lines.groups(now)) {
        rows.push_back(ListRow::section(group.title, group.title));
        // A group for which no button title results gets no button row.
        if (const auto button = FreePick::buttonTitle(FreePick::openKeys(group.keys, state), m_chosen))
            rows.push_back(ListRow::link(groupKey + group.title, *button));
        for (const FreePick::Line& line : group.lines) {
            const bool on = enabled(line);
            ListRow row = ListRow::item(line.key, PlatformText::shown(line.title), PlatformText::shown(line.detail),
                                        RowMark::symbol(m_chosen.contains(line.key)
                                                            ? QStringLiteral("checkmark.square.fill")
                                                            : QStringLiteral("square")),
                                        on ? pickRoute + line.key : QString());
            row.titleWeight = QFont::Normal;
            row.titleLines = 2;
            row.trailing = diskText::bytes(line.bytes);
            // What the queue knows replaces the line's own chip, and only then is there a tooltip
            // explaining it.
            if (const std::optional<FreeState> known = state(line.path)) {
                row.pills = {diskText::freeChipLabel(*known)};
                row.tooltip = diskText::freeChipTip(*known);
            } else if (line.chip)
                row.pills = {*line.chip};
            if (line.reveal)
                row.actions = {RowAction::trailingSymbol(revealCaption, QStringLiteral("folder"),
                                                         PlatformText::shown(revealCaption))};
            rows.push_back(std::move(row));
        }
    }
    m_list->rows().setRows(std::move(rows));
    m_list->fitRows();
    // Sent last, when ticks and rows already agree. The first one goes out during construction,
    // before anyone can be connected, so an owner has to read the starting state itself.
    Q_EMIT changed();
}

} // namespace tavrin
