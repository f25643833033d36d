/*
 * Shows the analysis funnel as a row of tinted count boxes with two action buttons and a check
 * box. The constructor builds the widgets once; after that refresh() alone rewrites counts, button
 * texts and visibility, working from the project rows supplied by a callback and the scan state
 * and pending counts held by the store. Store changes lead back to refresh(), while clicks go out
 * to the scan store or to the deepen callback. The check box only reports its state through a
 * signal; hiding the rows is left to whoever listens.
 */
#include "Tavrin/Doorman/Views/FunnelBarView.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Doorman/FunnelBar.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace tavrin {

namespace {

constexpr int spacing = 8;
const QColor ratedBlue(0, 122, 255);
const QColor deepPurple(175, 82, 222);

QLabel* chevron(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("›"), parent);
    label->setFont(bfont(parent, TextStyle::caption2));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QPushButton* pushButton(const QString& help, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFont(bfont(parent, TextStyle::caption));
    button->setToolTip(help);
    return button;
}

// A missing label hides the button, so the optional decides visibility and text together. A
// running scan only disables the button, which therefore keeps its place in the row.
void showLabel(QPushButton* button, const std::optional<QString>& label, bool scanning)
{
    button->setVisible(label.has_value());
    button->setText(label.value_or(QString()));
    button->setEnabled(!scanning);
}

} // namespace

// The order of addWidget calls is the order on screen. Each stage() call also fills the label
// pointer passed to it, so all three must have run before the refresh() at the end writes into
// those labels.
FunnelBarView::FunnelBarView(WibbeltStore& store, std::function<std::vector<PriorityProject>()> projects,
                             std::function<void()> deepen, QWidget* parent)
    : QWidget(parent), m_store(store), m_projects(std::move(projects))
{
    m_rate = pushButton(QStringLiteral("Triage for all unrated or changed projects (stage 1)"), this);
    m_deepen = pushButton(QStringLiteral("Deep analysis for all rated projects with gem ≥ 60 (stage 2, 3 in parallel)"),
                          this);
    m_hideRetired = new QCheckBox(QStringLiteral("Hide Retired"), this);
    m_hideRetired->setFont(bfont(this, TextStyle::caption));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(spacing);
    row->addWidget(stage(QStringLiteral("Discovered"), palette().color(QPalette::PlaceholderText), m_discovered));
    row->addWidget(chevron(this));
    row->addWidget(stage(QStringLiteral("Rated"), ratedBlue, m_rated));
    row->addWidget(m_rate);
    row->addWidget(chevron(this));
    row->addWidget(stage(QStringLiteral("Deep"), deepPurple, m_deep));
    row->addWidget(m_deepen);
    row->addWidget(m_hideRetired);
    row->addStretch();

    connect(m_rate, &QPushButton::clicked, this, [this] { m_store.scans().aiScan(); });
    // The callback is moved into the lambda, since nothing else needs it. An empty one is allowed
    // and makes the click do nothing.
    connect(m_deepen, &QPushButton::clicked, this, [deepen = std::move(deepen)] {
        if (deepen)
            deepen();
    });
    connect(m_hideRetired, &QCheckBox::toggled, this, &FunnelBarView::hideRetiredChanged);
    // The counts follow the cached projects (ranked by the configuration); the buttons, the scan.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        // Other aspects are ignored, so a mere change of selection does not recount the projects.
        if (aspects & (StoreAspect::Projects | StoreAspect::Config | StoreAspect::Scan))
            refresh();
    });
    refresh();
}

// Builds one box of the funnel and hands its number label back through `count`, because refresh()
// needs the label later while the caller only lays out the box.
QWidget* FunnelBarView::stage(const QString& label, const QColor& color, QLabel*& count)
{
    auto* box = new QWidget(this);
    QColor tint = color;
    tint.setAlphaF(0.10F);
    box->setObjectName(QStringLiteral("funnelStage"));
    // The object name limits the rule to the box itself; a style sheet without a selector would
    // also give the child labels the background. HexArgb is needed to carry the tint's alpha into
    // the style text.
    box->setStyleSheet(
        QStringLiteral("#funnelStage { background: %1; border-radius: 6px; }").arg(tint.name(QColor::HexArgb)));
    count = new QLabel(box);
    QFont digits = bfont(this, TextStyles::metrics(TextStyle::callout).pointSize, QFont::DemiBold);
    digits.setStyleHint(QFont::Monospace);
    count->setFont(digits);
    // The count stands on the stage's tint: darkened or lightened where the colour alone reads poorly.
    const QColor behind = Color::over(tint, palette().color(QPalette::Window));
    QPalette countColor = count->palette();
    countColor.setColor(QPalette::WindowText, Color::legible(color, behind, 3.5));
    count->setPalette(countColor);
    auto* name = new QLabel(label, box);
    name->setFont(bfont(this, TextStyle::caption));
    name->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(5);
    layout->addWidget(count);
    layout->addWidget(name);
    return box;
}

bool FunnelBarView::hideRetired() const
{
    return m_hideRetired->isChecked();
}

// QCheckBox emits toggled only when the state really changes, so setting the value it already has
// sends no hideRetiredChanged.
void FunnelBarView::setHideRetired(bool hide)
{
    m_hideRetired->setChecked(hide);
}

// Can be called at any time after construction; it recomputes everything and keeps no earlier
// counts. Without a projects callback the counts are taken from an empty list.
void FunnelBarView::refresh()
{
    const FunnelBar::Counts counts = FunnelBar::counts(m_projects ? m_projects() : std::vector<PriorityProject>{});
    m_discovered->setText(QString::number(counts.discovered));
    m_rated->setText(QString::number(counts.rated));
    m_deep->setText(QString::number(counts.deep));
    const bool scanning = m_store.state().isScanning;
    showLabel(m_rate, FunnelBar::rateLabel(m_store.cache().pendingTriageCount()), scanning);
    showLabel(m_deepen, FunnelBar::deepenLabel(m_store.cache().pendingDeepCount(FunnelBar::deepMinGem)), scanning);
    // Without retired projects the box disappears but keeps its check mark, so hideRetired() still
    // answers with the last choice and the box comes back with it.
    m_hideRetired->setVisible(counts.retired >= 1);
    m_hideRetired->setToolTip(FunnelBar::retiredHelp(counts.retired));
}

void FunnelBarView::paintEvent(QPaintEvent* event)
{
    // A capsule in the window's background colour.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // The radius is half the height of the inset area, which makes both ends semicircles: a bar 30
    // pixels high gives an area of 29 and a radius of 14.5.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
    painter.fillPath(capsule, palette().color(QPalette::Window));
    QWidget::paintEvent(event);
}

} // namespace tavrin
