/*
 * Draws a framed line about what a project still holds outside its folder, and hides itself while
 * the leftovers store has no package with items for it. Hygiene, dev-space and steering changes
 * lead to refresh(), which rebuilds the line from the current steering row and the traces in
 * m_cloud; a changed verdict can first start a cloud scan that refills m_cloud. A click on the
 * line folds the clean-up list in or out. Separately, a stop newly chosen in the page's decision
 * block opens a sheet, after a cloud scan of its own.
 */
#include "Tavrin/Leftovers/Views/AttachmentsSection.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Leftovers/Views/AttachmentsPackageView.h"
#include "Tavrin/Leftovers/Views/AttachmentsSheet.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/Views/DecisionBlock.h"
#include "Tavrin/Steering/Views/VerdictGlyph.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Formatters.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

AttachmentsSection::AttachmentsSection(WibbeltStore& store, LeftoversStore& leftovers, QUuid project, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_leftovers(leftovers),
      m_project(project),
      m_header(new QFrame),
      m_glyph(new VerdictGlyph(std::nullopt, 13)),
      m_summary(new KitLabel),
      m_link(new KitLabel)
{
    setObjectName(QStringLiteral("attachmentsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_header->setObjectName(QStringLiteral("attachmentsHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setStyleSheet(
        QStringLiteral("QFrame#attachmentsHeader { border: 1px solid rgba(128,128,128,60); border-radius: 10px; }"));
    // Clicks are caught on the frame alone, so the widgets inside it have to let the mouse
    // through; otherwise a click on the title or the summary would go to that label first.
    m_header->installEventFilter(this);
    auto* line = new QHBoxLayout(m_header);
    line->setContentsMargins(10, 10, 10, 10);
    line->setSpacing(10);
    line->addWidget(m_glyph, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new KitLabel(QStringLiteral("Still Attached"));
    title->points(13, QFont::DemiBold);
    texts->addWidget(title);
    m_summary->points(12).tone(KitLabel::Tone::secondary).wrapping();
    texts->addWidget(m_summary);
    line->addLayout(texts, 1);
    m_link->points(12).color(palette().color(QPalette::Highlight));
    line->addWidget(m_link, 0, Qt::AlignTop);
    for (QWidget* inside : std::initializer_list<QWidget*>{m_glyph, title, m_summary, m_link})
        inside->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_header);

    connect(&leftovers.hygiene(), &HygieneStore::permissionsChanged, this, &AttachmentsSection::refresh);
    connect(&leftovers.devSpace(), &DevSpaceStore::devSpaceChanged, this, &AttachmentsSection::refresh);
    connect(&leftovers.devSpace(), &DevSpaceStore::diskReportChanged, this, &AttachmentsSection::refresh);
    watchSteering(store, this, [this] { scanWhenDecisionChanged(); });
    // The page builds its decision block anew on the same change: follow it afterwards.
    watchSteeringAs(
        store, this, [this] { followDecisionBlock(); }, Qt::QueuedConnection);
    // The page places the section right after making it; hidden or not, it follows the
    // page's decision block from then on.
    QTimer::singleShot(0, this, &AttachmentsSection::followDecisionBlock);
    // The scan starts with the section, drawn or not: cloud traces alone make a package too.
    scanWhenDecisionChanged();
    // scanWhenDecisionChanged() returns without drawing when there is no row, and draws only after
    // the wait when it starts a scan, so the first state is set here.
    refresh();
}

bool AttachmentsSection::eventFilter(QObject* watched, QEvent* event)
{
    // The whole framed line answers a click, as a button would.
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggleOpen();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AttachmentsSection::followDecisionBlock()
{
    // Climbs from the direct parent outwards. findChild() searches the whole subtree, so the block
    // under the nearest ancestor that has one is taken.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* block = up->findChild<DecisionBlock*>()) {
            // Runs again after steering changes and may meet the same block. Without the unique
            // connection one choice would then call verdictChosen() twice and open two sheets. A
            // block that is deleted takes its connection with it.
            connect(block, &DecisionBlock::verdictChosen, this, &AttachmentsSection::verdictChosen,
                    Qt::UniqueConnection);
            return;
        }
}

void AttachmentsSection::verdictChosen(PortfolioDecision::Verdict verdict)
{
    // Told before the choice is recorded: the row still holds the decision it had.
    const std::optional<SteeringItem> row = item();
    // Going from Weiter to Stopp offers the sheet; choosing Stopp again while that decision still
    // counts at the store's present time does not.
    const bool wasStop = row && row->hasDecision(m_store.now())
        && row->decision->verdict == PortfolioDecision::Verdict::Stopp;
    if (verdict == PortfolioDecision::Verdict::Stopp && !wasStop)
        offerAfterStop();
}

void AttachmentsSection::offerAfterStop()
{
    const std::optional<SteeringItem> row = item();
    if (!row)
        return;
    // The lambda captures nothing and takes its values as parameters, because a coroutine keeps
    // its parameters across a wait, while captures would die with the temporary lambda. The
    // section may be deleted meanwhile, hence the check after each wait; the store is a plain
    // pointer and must outlive the task.
    [](QPointer<AttachmentsSection> self, SteeringItem stopped, LeftoversStore* leftovers) -> QCoro::Task<> {
        std::vector<CloudTrace> cloud = co_await leftovers->scanCloud(stopped.path);
        if (!self)
            co_return;
        co_await leftovers->prepareAttachments();
        if (!self)
            co_return;
        // The row was copied before the choice was recorded, so the stop is handed over
        // explicitly. refresh() passes no verdict and leaves it to the row.
        const auto package = leftovers->attachments(stopped, std::move(cloud), PortfolioDecision::Verdict::Stopp);
        // A package whose items are all uncleanable opens no sheet, though the section may still
        // list it.
        if (!package || std::ranges::none_of(package->items, ProjectAttachments::cleanable))
            co_return;
        auto* sheet = new AttachmentsSheet(self->m_store, *leftovers, *package, self->lastCommit(), self->window());
        // open() returns at once and the sheet's parent is the window, so without this a closed
        // sheet would live on as long as the window.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();
    }(QPointer(this), *row, &m_leftovers);
}

// Hands out a copy, so that callers can keep the row across a wait without pointing into the read
// model. Empty without a steering reading or without a row for the project.
std::optional<SteeringItem> AttachmentsSection::item() const
{
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store);
    const SteeringItem* row = steering ? steering->steeringItem(m_project) : nullptr;
    return row ? std::optional(*row) : std::nullopt;
}

std::optional<QString> AttachmentsSection::lastCommit() const
{
    for (const FolderCache& folder : m_store.state().cachedFolders)
        if (folder.id == m_project) {
            // The first folder with the project's id settles the answer: if it has no data or no
            // commit date, the search ends here with nothing.
            if (!folder.data || !folder.data->git.lastCommitDate)
                return std::nullopt;
            const std::optional<QDateTime> date = PortfolioDecision::date(*folder.data->git.lastCommitDate);
            return date ? std::optional(formatters::abbreviatedDate(*date)) : std::nullopt;
        }
    return std::nullopt;
}

void AttachmentsSection::scanWhenDecisionChanged()
{
    const std::optional<SteeringItem> row = item();
    if (!row)
        return;
    const QDateTime now = m_store.now();
    const std::optional<PortfolioDecision::Verdict> verdict = row->decision ? std::optional(row->decision->verdict)
                                                                            : std::nullopt;
    // Steering changes also arrive when this project's verdict stayed the same. Stopp followed by
    // Stopp only redraws and spares the cloud scan.
    if (m_scannedFor == verdict) {
        refresh();
        return;
    }
    // Noted before the scan begins, so that a steering change arriving during the wait finds the
    // same verdict and does not start a second scan.
    m_scannedFor = verdict;
    if (!row->hasDecision(now) || verdict == PortfolioDecision::Verdict::Weiter) {
        refresh();
        return;
    }
    m_scanning = true;
    [](QPointer<AttachmentsSection> self, QString path, LeftoversStore* leftovers) -> QCoro::Task<> {
        std::vector<CloudTrace> cloud = co_await leftovers->scanCloud(path);
        if (!self)
            co_return;
        self->m_cloud = std::move(cloud);
        self->m_scanning = false;
        // Drawn before the next wait, so that cloud traces appear without waiting for
        // prepareAttachments(). After that wait the section is not touched, so it needs no further
        // check.
        self->refresh();
        co_await leftovers->prepareAttachments();
    }(QPointer(this), row->path, &m_leftovers);
}

void AttachmentsSection::refresh()
{
    const std::optional<SteeringItem> row = item();
    const auto package = row ? m_leftovers.attachments(*row, m_cloud, std::nullopt) : std::nullopt;
    const bool shown = package && !package->items.empty();
    setVisible(shown);
    if (!shown) {
        // Hiding also folds the section: if a package turns up later, the line comes back with
        // "Clean Up ›" and no list. The pointer is cleared so that packageView() does not hand out
        // the retired widget.
        m_open = false;
        WidgetSwap::retire(m_package);
        m_package = nullptr;
        return;
    }
    // Only the line is renewed here. An unfolded list stays the same widget, so a background
    // change does not replace it while the user is ticking.
    m_glyph->setVerdict(package->verdict);
    m_summary->setText(package->summary());
    m_link->setText(m_open ? QStringLiteral("Collapse") : QStringLiteral("Clean Up ›"));
}

void AttachmentsSection::toggleOpen()
{
    m_open = !m_open;
    // The old list goes in both directions; unfolding builds a new one from the package as it is
    // now.
    WidgetSwap::retire(m_package);
    m_package = nullptr;
    const std::optional<SteeringItem> row = item();
    const auto package = row ? m_leftovers.attachments(*row, m_cloud, std::nullopt) : std::nullopt;
    if (m_open && package) {
        // Each unfolding starts from the package's own ticks, without advice.
        m_package = new AttachmentsPackageView(m_store, m_leftovers, *package, lastCommit());
        layout()->addWidget(m_package);
    }
    // Comes last because it sets the link text from the new m_open and corrects it: if unfolding
    // found no package, m_open became true above and refresh() sets it back to false.
    refresh();
}

} // namespace tavrin
