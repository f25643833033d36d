/*
 * Draws the chart from the library and the progress, and rebuilds all of it when the discoveries,
 * the rank setting or the picked chip change. refresh() alone fills the outer layout: it clears
 * it, then adds the header, the areas, the picked feature's row and the rank switch in that order.
 * No part is kept for the next rebuild, so what must survive one lives in m_picked or the
 * progress. Library and progress are held by reference and have to outlive the tab.
 */
#include "Tavrin/Help/Views/ChartTab.h"

#include "PelorKit/PelorHelpText.h"
#include "PelorKit/PelorProgress.h"
#include "PelorKit/PelorRank.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Help/Views/FeatureChip.h"
#include "common/PlatformText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QLabel* styled(const QString& text, const QWidget& context, TextStyle style, bool secondary = false)
{
    // The label starts without a parent and gets one from the layout it is added to; until then
    // the context widget is what the font is derived from.
    auto* label = new QLabel(text);
    label->setFont(bfont(&context, style));
    if (secondary)
        Color::setTextColor(label, Color::secondary(label->palette()));
    return label;
}

} // namespace

ChartTab::ChartTab(const PelorLibrary& library, PelorProgress& progress, FeatureRow::Navigate navigate, QWidget* parent)
    : QWidget(parent),
      m_library(library),
      m_progress(progress),
      m_navigate(std::move(navigate)),
      m_parts(new QVBoxLayout(this))
{
    m_parts->setContentsMargins(0, 0, 0, 0);
    m_parts->setSpacing(20);
    connect(&m_progress, &PelorProgress::discoveredChanged, this, &ChartTab::refresh);
    connect(&m_progress, &PelorProgress::showRanksChanged, this, &ChartTab::refresh);
    // The signals report later changes only, so the first drawing needs its own call.
    refresh();
}

void ChartTab::refresh()
{
    WidgetSwap::clear(*m_parts);
    m_parts->addWidget(header());
    for (const PelorRegister::Area& area : m_library.registerDocument().areas) {
        const auto features = m_library.features(area.id);
        // An area without features is left out, heading included.
        if (!features.empty())
            m_parts->addWidget(this->area(area, features));
    }
    // The feature is looked up anew by its id at each rebuild, so its row shows the current
    // discovery state; an id the library does not know adds no row.
    const auto picked = m_picked ? m_library.feature(*m_picked) : std::nullopt;
    if (picked)
        m_parts->addWidget(
            new FeatureRow(*picked, m_library.isNew(*picked), m_progress.isDiscovered(picked->id), m_navigate));
    auto* ranks = new QCheckBox(QStringLiteral("Show Ranks"));
    ranks->setObjectName(QStringLiteral("showRanks"));
    // Set before toggled is connected, so showing the stored state does not write it back to the
    // progress in the middle of a rebuild.
    ranks->setChecked(m_progress.showRanks());
    Color::setTextColor(ranks, Color::secondary(ranks->palette()));
    connect(ranks, &QCheckBox::toggled, this, [this](bool on) { m_progress.setShowRanks(on); });
    m_parts->addWidget(ranks);
    m_parts->addWidget(
        styled(QStringLiteral("What you discover stays on this computer."), *this, TextStyle::caption, true));
    m_parts->addStretch();
}

QWidget* ChartTab::header()
{
    auto* box = new QWidget;
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    const qsizetype found = PelorHelpText::discoveredCount(m_library, m_progress.discovered());
    const qsizetype total = qsizetype(m_library.features().size());
    auto* count = styled(PelorHelpText::chartHeader(found, total), *this, TextStyle::headline);
    count->setObjectName(QStringLiteral("chartCount"));
    lines->addWidget(count);
    if (!m_progress.showRanks())
        return box;
    const PelorRank::Rank rank = PelorRank::rank(found, total);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    auto* name = styled(QStringLiteral("Rank: ") + rank.name, *this, TextStyle::callout);
    name->setObjectName(QStringLiteral("rankName"));
    line->addWidget(name);
    auto* bar = new QProgressBar;
    bar->setRange(0, 1000);
    // The bar counts in whole thousandths: a progress of 0.375 becomes 375 of 1000, and the cast
    // drops any remainder.
    bar->setValue(int(rank.progress * 1000));
    bar->setTextVisible(false);
    bar->setMaximumWidth(220);
    line->addWidget(bar);
    if (rank.next)
        line->addWidget(styled(QStringLiteral("→ ") + *rank.next, *this, TextStyle::callout, true));
    line->addStretch();
    lines->addLayout(line);
    return box;
}

QWidget* ChartTab::area(const PelorRegister::Area& area, const std::vector<PelorRegister::Feature>& features)
{
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    QLabel* title = styled(PlatformText::shown(area.name), *this, TextStyle::subheadline, true);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    stack->addWidget(title);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(6, chips);
    for (const auto& feature : features) {
        auto* chip = new FeatureChip(feature, m_progress.isDiscovered(feature.id), m_picked == feature.id);
        // The id is captured by value: feature refers into a vector local to refresh(), which is
        // gone by the time of a click.
        connect(chip, &FeatureChip::clicked, this, [this, id = feature.id] { pick(id); });
        flow->addWidget(chip);
    }
    stack->addWidget(chips);
    return box;
}

void ChartTab::pick(const QString& feature)
{
    // A second click on the picked chip leaves it picked and saves a rebuild.
    if (m_picked == feature)
        return;
    m_picked = feature;
    refresh();
}

} // namespace tavrin
