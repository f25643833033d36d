/*
 * Lets the user create an area by typing its name and shows how far a running vocabulary build has
 * come. Return and the Create button both end in add(), which hands the name to the PARA book and,
 * on success, moves the main selection to the new area. The progress block is drawn by refresh(),
 * which runs at construction, on areaWorkChanged and on a timer. That timer is started and stopped
 * by refresh() itself, so it ticks only while a build reports progress.
 */
#include "Tavrin/Callouts/Views/AreasHeader.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/PageBlocks.h"
#include "Tavrin/Callouts/Views/ParaListRows.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace tavrin {

namespace {

// The time left is reckoned from the clock, so the block has to be redrawn at intervals even when
// the store signals nothing.
constexpr int progressSeconds = 5;

} // namespace

AreasHeader::AreasHeader(CalloutStore& callouts, QWidget* parent)
    : QWidget(parent),
      m_callouts(callouts),
      m_name(new QLineEdit(this)),
      m_create(new QPushButton(QStringLiteral("Create"), this)),
      m_progress(new QWidget(this)),
      m_progressCount(new KitLabel({}, m_progress)),
      m_progressLeft(new KitLabel({}, m_progress)),
      m_bar(new QProgressBar(m_progress)),
      m_tick(new QTimer(this))
{
    setObjectName(QStringLiteral("areasHeader"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A name entered here becomes an area at once.
    auto* creating = new QWidget(this);
    liveReachArea::commitsAtOnce(creating);
    auto* newRow = new QHBoxLayout(creating);
    newRow->setContentsMargins(8, 0, 8, 10);
    newRow->setSpacing(8);
    m_name->setPlaceholderText(QStringLiteral("New area, e.g. “Sharpening Loop”"));
    newRow->addWidget(m_name, 1);
    newRow->addWidget(m_create);
    layout->addWidget(creating);
    connect(m_name, &QLineEdit::returnPressed, this, &AreasHeader::add);
    connect(m_create, &QPushButton::clicked, this, &AreasHeader::add);
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_create->setEnabled(!text.trimmed().isEmpty()); });
    // textChanged does not fire for a field that starts out empty, so the button's first state has
    // to be set by hand.
    m_create->setEnabled(false);

    auto* progress = new QVBoxLayout(m_progress);
    progress->setContentsMargins(10, 0, 10, 10);
    progress->setSpacing(4);
    auto* counts = new QHBoxLayout;
    m_progressCount->points(12, QFont::DemiBold);
    m_progressLeft->points(11).tone(KitLabel::Tone::secondary);
    counts->addWidget(m_progressCount);
    counts->addStretch(1);
    counts->addWidget(m_progressLeft);
    progress->addLayout(counts);
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(6);
    progress->addWidget(m_bar);
    layout->addWidget(m_progress);
    m_tick->setInterval(progressSeconds * 1000);
    connect(m_tick, &QTimer::timeout, this, &AreasHeader::refresh);

    connect(&callouts, &CalloutStore::areaWorkChanged, this, &AreasHeader::refresh);
    refresh();
}

void AreasHeader::add()
{
    // The name is read before clear(), which empties the field and, through textChanged, disables
    // the button again. Return gets here even with a blank field, as only the button is held back;
    // an addArea() that returns no id then leaves the selection where it was.
    const QString name = m_name->text();
    m_name->clear();
    if (const std::optional<QUuid> id = m_callouts.para().addArea(name))
        m_callouts.store().setMainSelection(paraListRows::areaRoute(*id));
}

QString AreasHeader::progressText() const
{
    // isHidden() reads the flag that refresh() sets through setVisible(). isVisible() would also
    // be false while a parent is not yet shown, and the text would be missing then.
    return m_progress->isHidden() ? QString() : m_progressCount->text();
}

void AreasHeader::refresh()
{
    const std::optional<VocabProgress>& progress = m_callouts.vocabulary().vocabProgress();
    m_progress->setVisible(progress.has_value());
    if (!progress) {
        m_tick->stop();
        return;
    }
    // Starting a running QTimer begins its interval anew, so signals arriving faster than every 5
    // seconds would keep putting off the tick.
    if (!m_tick->isActive())
        m_tick->start();
    m_progressCount->setText(QStringLiteral("Project vocabulary: %1 of %2").arg(progress->done).arg(progress->total));
    const std::optional<qint64> minutes = progress->minutesLeft(m_callouts.store().now());
    m_progressLeft->setText(minutes ? QStringLiteral("about %1 min left").arg(*minutes)
                                    : QStringLiteral("first answers coming …"));
    pageBlocks::showProgress(*m_bar, *progress);
}

} // namespace tavrin
