/*
 * Draws the bottom line of the detail column from the store's current state. The constructor
 * builds the row once and fills it through refresh(); after that, store changes in four aspects
 * run refresh() again, which rewrites every part instead of patching single ones. Clicking the
 * scan link only changes the store's selection. The text getters read the labels back, so they
 * report what the last refresh() put there.
 */
#include "Tavrin/MainWindow/Views/DetailStatusBar.h"

#include "Tavrin/AI/ProviderChoice.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/MainWindow/Views/ShellLabels.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace tavrin {
namespace {

// Paints a filled circle on an 8 by 8 pixmap. The transparent fill has to come first, because a
// new pixmap's content is undefined and would show in the corners around the circle.
QPixmap dot(const QColor& colour)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, 8, 8));
    return pixmap;
}

} // namespace

DetailStatusBar::DetailStatusBar(WibbeltStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_dot(new QLabel(this)),
      m_readiness(shellLabels::label(this, {}, 11, QFont::Normal, KitLabel::Tone::secondary)),
      m_scanDot(shellLabels::label(this, QStringLiteral("·"), 11, QFont::Normal, KitLabel::Tone::tertiary)),
      m_scan(new LinkButton({}, 11, this)),
      m_messageDot(shellLabels::label(this, QStringLiteral("·"), 11, QFont::Normal, KitLabel::Tone::tertiary)),
      m_message(shellLabels::label(this, {}, 11, QFont::Normal, KitLabel::Tone::secondary))
{
    setFixedHeight(26);
    m_message->maxLines(1); // a long message ends in an ellipsis rather than widening the window
    // The label's own width no longer counts, so the message gets whatever room the row's stretch
    // leaves it.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    // Only the message stretches; the others keep their natural width. The casts give the braced
    // list a single element type.
    for (QWidget* part :
         {static_cast<QWidget*>(m_dot), static_cast<QWidget*>(m_readiness), static_cast<QWidget*>(m_scanDot),
          static_cast<QWidget*>(m_scan), static_cast<QWidget*>(m_messageDot), static_cast<QWidget*>(m_message)})
        row->addWidget(part, part == m_message ? 1 : 0);
    connect(m_scan, &QPushButton::clicked, this,
            [this] { m_store.setMainSelection(mainTools::route(MainTool::Scan)); });
    // Other aspects are ignored, so unrelated store changes do not repaint the bar. With `this` as
    // context, the connection ends with the bar.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects & (StoreAspect::Status | StoreAspect::Scan | StoreAspect::Provider | StoreAspect::Config))
            refresh();
    });
    // The signal reports later changes only; this call supplies the first content.
    refresh();
}

void DetailStatusBar::refresh()
{
    const StoreState& state = m_store.state();
    m_aiReady = m_store.aiProvider() != nullptr;
    m_dot->setPixmap(dot(m_aiReady ? shellPalette::green() : shellPalette::gray()));
    const QString readiness = providerChoice::readiness(m_aiReady, m_store.providerSettled(), state.config.aiProvider);
    m_readiness->setText(readiness);

    m_scanDot->setVisible(state.isScanning);
    m_scan->setVisible(state.isScanning);
    // Without a known total there is no fraction to show: total 0 reads "Scan running", 3 of 12
    // reads "Scan 3/12".
    m_scan->setText(state.scanTotal < 1 ? QStringLiteral("Scan running")
                                        : QStringLiteral("Scan %1/%2").arg(state.scanCompleted).arg(state.scanTotal));

    const QString message = state.shownStatus();
    // A status that merely repeats the readiness text is dropped, so the same sentence never
    // stands twice in the bar.
    const bool showMessage = !message.isEmpty() && message != readiness;
    m_messageDot->setVisible(showMessage);
    m_message->setVisible(showMessage);
    m_message->setText(PlatformText::shown(message));
    // The line ends in an ellipsis where the message is longer than the bar: the tip holds it whole.
    m_message->setToolTip(showMessage ? m_message->text() : QString());
}

QString DetailStatusBar::readinessText() const
{
    return m_readiness->text();
}

QString DetailStatusBar::scanText() const
{
    // The button keeps its text while hidden, so visibility decides. isVisibleTo(this) also
    // answers correctly before the window itself is on screen.
    return m_scan->isVisibleTo(this) ? m_scan->text() : QString();
}

QString DetailStatusBar::messageText() const
{
    return m_message->isVisibleTo(this) ? m_message->text() : QString();
}

QString DetailStatusBar::messageTip() const
{
    return m_message->toolTip();
}

} // namespace tavrin
