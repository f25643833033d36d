/*
 * Draws the steering strip and turns its clicks into calls on the steering store or signals to the
 * host. State comes in through setRows(), setFilter(), setVerdict() and the store's change
 * signals, and each of these ends in refresh(), which throws the strip away and builds a new one
 * from the members. The button handlers therefore work with rows and counts captured when the
 * strip was built, and a handler may itself cause a rebuild. Chips, the active limit and the last
 * batch's balance are worked out from all rows, the other actions from the visible ones.
 */
#include "Tavrin/Steering/Views/SteeringBar.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/SteeringTexts.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/StatusText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// A batch button on its verdict's colour; text that reads on it, a quiet one while disabled.
QString tinted(const QColor& color)
{
    // The separate disabled rule is needed because the plain QPushButton rule matches in every
    // state, which would leave a disabled button in full verdict colour.
    return QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 6px; padding: 3px 8px; }"
                          "QPushButton:disabled { background: palette(button); color: palette(mid); }")
        .arg(color.name(), Color::onFill(color).name());
}

// The array's order is the order on screen. SteeringFilter::None has no chip: it is reached by
// clicking the chosen chip again.
constexpr SteeringFilter chips[] = {SteeringFilter::Klar,  SteeringFilter::Wahrscheinlich,
                                    SteeringFilter::Offen, SteeringFilter::Entschieden,
                                    SteeringFilter::Aktiv, SteeringFilter::Archivieren};

QString count(qsizetype n)
{
    return QString::number(n);
}

} // namespace

SteeringBar* SteeringBar::overStore(WibbeltStore& store, QWidget* parent)
{
    SteeringStore* steering = store.findSlice<SteeringStore>();
    return steering ? new SteeringBar(*steering, parent) : nullptr;
}

SteeringBar::SteeringBar(SteeringStore& steering, QWidget* parent) : QWidget(parent), m_steering(steering)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    // The rows come through setRows(); of the slice the bar reads the last batch, of the store
    // the limit of active projects, the running scan and the ticks.
    connect(&steering.bulk(), &BulkDecisions::lastBulkChanged, this, &SteeringBar::refresh);
    // Changes of other aspects are skipped, since a rebuild replaces every widget in the strip. An
    // action that starts to read another part of the store's state needs its aspect added here, or
    // it shows old values until the next rebuild.
    connect(&steering.store(), &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects & (StoreAspect::Config | StoreAspect::Scan | StoreAspect::Ticks))
            refresh();
    });
    // The first build also sets m_content, which button() and buttonTexts() dereference without a
    // check.
    refresh();
}

void SteeringBar::setRows(std::vector<SteeringItem> items, std::vector<SteeringItem> visible)
{
    m_items = std::move(items);
    m_visible = std::move(visible);
    refresh();
}

// A new filter drops the verdict narrowing, even when the same filter is set again. Both members
// are written before the first signal, so a slot that reads filter() and verdict() sees the final
// pair. A slot may answer with setRows(), which rebuilds at once; the closing refresh() then
// builds again from those newer rows.
void SteeringBar::setFilter(SteeringFilter filter)
{
    m_filter = filter;
    m_verdict.reset();
    Q_EMIT filterChanged(filter);
    Q_EMIT verdictChanged(m_verdict);
    refresh();
}

void SteeringBar::setVerdict(std::optional<Verdict> verdict)
{
    m_verdict = verdict;
    Q_EMIT verdictChanged(verdict);
    refresh();
}

// The button has no parent until its line is added to the column under m_content, so a line that
// is filled must also be added; until then button() can't find it.
QPushButton* SteeringBar::addButton(QHBoxLayout* line, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text);
    button->setToolTip(tip);
    button->setFont(bfont(this, TextStyle::callout));
    line->addWidget(button);
    return button;
}

void SteeringBar::refresh()
{
    // Rebuilt from the rows; the old strip goes once the click that asked for this has ended.
    WidgetSwap::retire(m_content);
    // The column must be set on m_content before addBalance() runs, because that method fetches it
    // back through m_content->layout() to append its line under the chips.
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Steering"));
    title->setFont(bfont(this, TextStyle::callout));
    Color::setTextColor(title, Color::secondary(palette()));
    line->addWidget(title);
    addChips(line);
    if (m_verdict) {
        QPushButton* only = addButton(
            line, QStringLiteral("Only ") + PortfolioDecision::label(*m_verdict) + QStringLiteral(" ✕"),
            QStringLiteral("Show every verdict in this slice again"));
        // The click runs refresh() while this very button is still sending its signal, which is
        // why the old strip is retired and not deleted on the spot.
        connect(only, &QPushButton::clicked, this, [this] { setVerdict(std::nullopt); });
    }
    addActions(line);
    line->addStretch();
    column->addLayout(line);
    addBalance();
}

void SteeringBar::addChips(QHBoxLayout* line)
{
    const QDateTime now = m_steering.now();
    const qint64 limit = m_steering.store().state().config.maxActiveProjects;
    // The size is cast to a signed type before the subtraction, so staying below the limit gives a
    // negative number that the clamp turns into 0: 3 active with a limit of 5 gives 0, 7 active
    // gives 2.
    const qsizetype over = std::max<qsizetype>(0, qsizetype(SteeringSlices::active(m_items, now).size()) - limit);
    for (SteeringFilter filter : chips) {
        // The result is dereferenced unchecked, so chips may list only filters for which ids()
        // returns a set.
        const qsizetype n = SteeringSlices::ids(filter, m_items, now)->size();
        const bool chosen = filter == m_filter;
        QString text = count(n) + u' ' + SteeringTexts::chipLabel(filter);
        if (filter == SteeringFilter::Aktiv && over > 0)
            text += QStringLiteral(" · limit ") + QString::number(limit) + u' ' + statusText::cautionMark();
        QPushButton* chip = addButton(line, text, SteeringTexts::chipTooltip(filter, over, limit));
        chip->setFlat(true);
        chip->setCheckable(true);
        chip->setChecked(chosen);
        // An empty slice can't be opened, but the chosen chip stays clickable at a count of 0, or
        // the user could not switch it off once its last row had left.
        chip->setEnabled(n > 0 || chosen);
        chip->setStyleSheet(
            QStringLiteral("QPushButton { border-radius: 10px; padding: 3px 9px; background: "
                           "rgba(128,128,128,%1); border: 1px solid %2; }")
                .arg(chosen ? QStringLiteral("0.28") : QStringLiteral("0.1"),
                     chosen ? Color::css(Color::primary(palette(), 0.6)) : QStringLiteral("transparent")));
        // Replaces the spoken form of a text that carries a warning mark: 7 active with a limit of
        // 5 reads “7 Active, 2 over the limit of 5”.
        if (filter == SteeringFilter::Aktiv && over > 0)
            chip->setAccessibleName(count(n) + QStringLiteral(" Active, ") + count(over)
                                    + QStringLiteral(" over the limit of ") + QString::number(limit));
        // The captured flag can't go stale: m_filter changes only in setFilter(), which rebuilds
        // the chips.
        connect(chip, &QPushButton::clicked, this,
                [this, filter, chosen] { setFilter(chosen ? SteeringFilter::None : filter); });
    }
}

// Adds the buttons of the chosen slice. Batches take m_visible, so a row hidden by a search or a
// verdict filter is not decided along with the shown ones; parking the oldest is the exception and
// takes m_items.
void SteeringBar::addActions(QHBoxLayout* line)
{
    const QDateTime now = m_steering.now();
    switch (m_filter) {
    case SteeringFilter::Klar:
    case SteeringFilter::Wahrscheinlich: {
        for (const ProposalStack& stack : SteeringSlices::stacks(m_visible, now)) {
            QPushButton* accept = addButton(
                line,
                QStringLiteral("Accept ") + count(qsizetype(stack.items.size())) + u' '
                    + PortfolioDecision::label(stack.verdict),
                QStringLiteral("Accepts these proposals among the visible rows — “Undo” takes the whole batch back"));
            accept->setStyleSheet(tinted(VerdictLook::color(stack.verdict)));
            // The rows are copied into the handler because the stack lives only for this loop; the
            // click accepts the same rows the label counted.
            connect(accept, &QPushButton::clicked, this,
                    [this, rows = stack.items] { m_steering.bulk().acceptProposals(rows); });
        }
        const qsizetype continuing = SteeringTexts::continueCount(m_visible, now);
        if (continuing > 0) {
            auto* note = new QLabel(count(continuing) + QStringLiteral(" Continue: one by one"));
            note->setToolTip(
                QStringLiteral("Taking on work is a look at each project, so Continue never goes in a batch"));
            Color::setTextColor(note, Color::secondary(palette()));
            line->addWidget(note);
        }
        break;
    }
    case SteeringFilter::Offen: {
        addOpenBatch(line);
        const auto unscanned = SteeringSlices::unscanned(m_visible, now);
        if (!unscanned.empty()) {
            QPushButton* scan = addButton(
                line, count(qsizetype(unscanned.size())) + QStringLiteral(" Without Git Scan · Scan Now"),
                QStringLiteral("Git facts for these projects only (~1 s per project), no AI"));
            scan->setEnabled(!m_steering.store().state().isScanning);
            QSet<QUuid> ids;
            for (const SteeringItem& row : unscanned)
                ids.insert(row.id);
            connect(scan, &QPushButton::clicked, this, [this, ids] { m_steering.gitScan(ids); });
        }
        break;
    }
    case SteeringFilter::Aktiv: {
        const qint64 limit = m_steering.store().state().config.maxActiveProjects;
        // Not clamped as in addChips(), since the test below also rejects negative values. The
        // limit holds for the whole portfolio, so hidden rows count too: 9 active with a limit of
        // 7 offers to park 2, even when the table shows one.
        const qsizetype over = qsizetype(SteeringSlices::active(m_items, now).size()) - limit;
        if (over >= 1) {
            QPushButton* park = addButton(line, QStringLiteral("Park the Oldest ") + count(over),
                                          QStringLiteral("Parks the ") + count(over)
                                              + QStringLiteral(" Continue projects untouched the longest — back to "
                                                               "the limit of ")
                                              + QString::number(limit));
            connect(park, &QPushButton::clicked, this,
                    [this, over] { m_steering.bulk().parkOldestActive(m_items, over); });
        }
        break;
    }
    case SteeringFilter::Archivieren:
        if (!m_visible.empty()) {
            QPushButton* all = addButton(
                line, QStringLiteral("Archive All ") + count(qsizetype(m_visible.size())) + QStringLiteral("…"),
                QStringLiteral("Shows the list first — name, origin, GitHub repo — then archives"));
            // Nothing is archived here: the signal hands the rows to the host. The handler reads
            // m_visible at the click, which still matches the label because setRows() rebuilds the
            // strip.
            connect(all, &QPushButton::clicked, this, [this] { Q_EMIT archiveRequested(ArchiveRequest(m_visible)); });
        }
        break;
    // These cases are spelled out instead of using a default, so a compiler can warn when a new
    // filter is not handled.
    case SteeringFilter::Entschieden:
    case SteeringFilter::None:
        break;
    }
}

// Offers Park and Stopp for the ticked rows among the visible ones. It runs only in the Offen
// slice, so m_includeForeign and m_someNotYoursTicked keep their values while another slice is
// chosen.
void SteeringBar::addOpenBatch(QHBoxLayout* line)
{
    const QSet<QUuid>& selected = m_steering.store().state().selectedProjectIds;
    qsizetype ticked = 0, notYours = 0;
    for (const SteeringItem& row : m_visible) {
        if (!selected.contains(row.id))
            continue;
        ++ticked;
        notYours += row.notYours() ? 1 : 0;
    }
    // The checkbox goes back to off once no ticked row that is not yours is shown.
    if (m_someNotYoursTicked && notYours == 0)
        m_includeForeign = false;
    m_someNotYoursTicked = notYours > 0;
    if (ticked == 0) {
        auto* hint = new QLabel(QStringLiteral("Tick rows to decide several at once"));
        Color::setTextColor(hint, Color::secondary(palette()));
        line->addWidget(hint);
        return;
    }
    // This list can be empty although rows are ticked; the buttons then show 0 and are disabled,
    // while the checkbox below can still bring in the rows that are not yours.
    const auto open = SteeringSlices::tickedOpen(m_visible, selected, m_includeForeign);
    for (Verdict verdict : {Verdict::Park, Verdict::Stopp}) {
        QPushButton* decide = addButton(line, PortfolioDecision::label(verdict) + u' ' + count(qsizetype(open.size())),
                                        {});
        decide->setEnabled(!open.empty());
        decide->setStyleSheet(tinted(VerdictLook::color(verdict)));
        connect(decide, &QPushButton::clicked, this,
                [this, open, verdict] { m_steering.bulk().decideTicked(open, verdict); });
    }
    if (notYours > 0) {
        auto* include = new QCheckBox(QStringLiteral("Include ") + count(notYours) + QStringLiteral(" not yours"));
        include->setChecked(m_includeForeign);
        include->setToolTip(QStringLiteral("Client repos, forks and clones stay out of a batch unless you tick this"));
        // Connected only after setChecked(): otherwise restoring a checked box would fire toggled,
        // call refresh(), build another checked box and so recurse without end.
        connect(include, &QCheckBox::toggled, this, [this](bool on) {
            m_includeForeign = on;
            refresh();
        });
        line->addWidget(include);
    }
}

void SteeringBar::addBalance()
{
    const QDateTime now = m_steering.now();
    const auto& ids = m_steering.bulk().lastBulkIds();
    const auto balance = SteeringSlices::bulkBalance(m_items, ids, now);
    if (balance.empty())
        return;
    // Sums the batch over its verdicts: 3 parked and 2 stopped give “Undo (5)”.
    qsizetype total = 0;
    for (const auto& [verdict, n] : balance)
        total += n;
    // Only rows that are ready to archive and also belong to the last batch count; projects
    // stopped earlier are left to the Archivieren slice.
    std::vector<SteeringItem> archivable;
    for (const SteeringItem& row : SteeringSlices::readyToArchive(m_items))
        if (std::find(ids.begin(), ids.end(), row.id) != ids.end())
            archivable.push_back(row);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* label = new QLabel(QStringLiteral("Last accepted:"));
    Color::setTextColor(label, Color::secondary(palette()));
    line->addWidget(label);
    line->addWidget(new QLabel(SteeringTexts::balanceText(balance)));
    if (!archivable.empty()) {
        line->addWidget(new QLabel(QStringLiteral("—")));
        QPushButton* archive = addButton(
            line, QStringLiteral("Archive ") + count(qsizetype(archivable.size())) + QStringLiteral("…"),
            QStringLiteral("The stopped and merged ones from this batch — first the list, "
                           "then _Archive/"));
        connect(archive, &QPushButton::clicked, this,
                [this, archivable] { Q_EMIT archiveRequested(ArchiveRequest(archivable)); });
    }
    QPushButton* undo = addButton(line, QStringLiteral("Undo (") + count(total) + u')',
                                  QStringLiteral("Undoes all ") + count(total)
                                      + QStringLiteral(" decisions of this batch — every row goes back to its slice"));
    connect(undo, &QPushButton::clicked, this, [this] { m_steering.bulk().undoLastBulk(); });
    QPushButton* hide = addButton(line, QStringLiteral("✕"), QStringLiteral("Hide summary"));
    hide->setAccessibleName(QStringLiteral("Hide summary"));
    hide->setFlat(true);
    connect(hide, &QPushButton::clicked, this, [this] { m_steering.bulk().hideLastBulk(); });
    line->addStretch();
    // The cast relies on refresh() having given m_content a QVBoxLayout; change both places
    // together.
    static_cast<QVBoxLayout*>(m_content->layout())->addLayout(line);
}

// Compares the full text, counts included, so “Undo (5)” is found and “Undo” is not; of equal
// texts the first match wins. Only the current strip is searched, and a pointer returned here must
// not be kept across a refresh().
QPushButton* SteeringBar::button(const QString& text) const
{
    for (QPushButton* candidate : m_content->findChildren<QPushButton*>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

QStringList SteeringBar::buttonTexts() const
{
    QStringList texts;
    for (QPushButton* candidate : m_content->findChildren<QPushButton*>())
        texts << candidate->text();
    return texts;
}

} // namespace tavrin
