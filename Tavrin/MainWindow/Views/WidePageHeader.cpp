/*
 * Lays out a bar of fixed height with a back button at the left and a title at the right, above a
 * thin dividing line. show() only fills in the two texts, while the button writes straight to the
 * store, so whoever watches the selection has to react to it. The store is held by reference and
 * must outlive the header.
 */
#include "Tavrin/MainWindow/Views/WidePageHeader.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace tavrin {

WidePageHeader::WidePageHeader(WibbeltStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_back(new QToolButton(this)), m_title(new KitLabel({}, this))
{
    setObjectName(QStringLiteral("widePageHeader"));
    setFixedHeight(40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    m_back->setObjectName(QStringLiteral("widePageBack"));
    m_back->setAutoRaise(true);
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back->setIcon(
        QIcon(Icons::pixmap(QStringLiteral("chevron.left"), 14, Color::primary(palette()), devicePixelRatioF())));
    m_back->setFont(bfont(this, 13));
    m_back->setToolTip(PlatformText::shown(QStringLiteral("Back to the list")));
    m_title->setObjectName(QStringLiteral("widePageTitle"));
    // A web page's heading is as long as its site made it: one line, cut, never wider than the room.
    m_title->points(12).tone(KitLabel::Tone::secondary).maxLines(1);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    liveReachArea::back(m_back);
    row->addWidget(m_back);
    // The stretch takes up the spare width and so pushes the title to the right edge.
    row->addStretch(1);
    row->addWidget(m_title);
    // An empty selection is what leads back; the list itself is not touched, so the user returns
    // to the one that was open.
    connect(m_back, &QToolButton::clicked, this, [this] { m_store.setMainSelection(std::nullopt); });
}

// This overload hides QWidget::show() for callers that hold a WidePageHeader, so they change its
// visibility with setVisible().
void WidePageHeader::show(MainList list, const QString& route, const QString& webTitle)
{
    m_back->setText(PlatformText::onControl(mainLists::title(list)));
    m_title->setText(mainTools::widePageTitle(route, webTitle));
}

void WidePageHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Color::primary(palette(), 0.12));
    // Rows count from 0, so the last one of a bar 40 high is 39; a line at height() would fall
    // outside the widget.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace tavrin
