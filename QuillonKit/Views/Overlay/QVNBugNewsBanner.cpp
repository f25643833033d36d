/*
 * Paints a rounded purple button and lays white labels over it: the news line and, when more news
 * waits, a caption with the count. Labels and symbol ignore the mouse, so the whole banner acts as
 * one button. A click reaches the callback through the button's own clicked signal.
 */
#include "QuillonKit/Views/Overlay/QVNBugNewsBanner.h"

#include "QuillonKit/Overlay/QVNUIState.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/OverlayGlyphLabel.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tavrin::quillon {

namespace {

// Makes a label for use on the purple fill; it lets clicks through, since it would otherwise cover
// part of the button.
QLabel* whiteLabel(kitLook::TextStyle style, QWidget* parent)
{
    QLabel* label = kitLook::label(style, parent);
    QPalette white = label->palette();
    // Inside a button a label takes the button's text role: both are set.
    white.setColor(QPalette::WindowText, Qt::white);
    white.setColor(QPalette::ButtonText, Qt::white);
    label->setPalette(white);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QString QVNBugNewsBanner::moreText(int more)
{
    if (more < 1)
        return {};
    return u'+' + QString::number(more) + QVNL10n::text(u" more", u" weitere");
}

QVNBugNewsBanner::QVNBugNewsBanner(const QVNBugNews& news, int more, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_line(whiteLabel(kitLook::TextStyle::subheadline, this))
{
    setObjectName(QStringLiteral("qvn_bug_news_banner"));
    setText(news.bannerLine());
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(new OverlayGlyphLabel(OverlayGlyph::checkmarkSealFill, Qt::white, 20, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The weight is set before the height limit below is worked out, because that limit is
    // measured with the same font.
    QFont semibold = m_line->font();
    semibold.setWeight(QFont::DemiBold);
    m_line->setFont(semibold);
    m_line->setText(news.bannerLine());
    m_line->setWordWrap(true);
    // At most two lines.
    m_line->setMaximumHeight(QFontMetrics(semibold).lineSpacing() * 2 + 2);
    texts->addWidget(m_line);
    // The same threshold as in moreText(), so the caption is never created with an empty text.
    if (more >= 1) {
        QLabel* caption = whiteLabel(kitLook::TextStyle::caption, this);
        caption->setText(moreText(more));
        caption->setObjectName(QStringLiteral("qvn_bug_news_more"));
        texts->addWidget(caption);
    }
    row->addLayout(texts, 1);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
    // The connection owns the callback from here on. An empty function is allowed and makes a tap
    // do nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QString QVNBugNewsBanner::lineText() const
{
    return m_line->text();
}

void QVNBugNewsBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? qvnPurple().darker(115) : qvnPurple());
    painter.drawRoundedRect(rect(), 12, 12);
}

} // namespace tavrin::quillon
