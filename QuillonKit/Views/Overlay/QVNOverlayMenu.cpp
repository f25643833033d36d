/*
 * Draws the overlay's menu from the model and sends clicks back to it. refresh() drives the work:
 * it settles the style, lets rebuild() throw the old rows away and make new ones, then measures
 * them and places the panel for the button's centre. The order matters, as the height comes from
 * the rows just built. Nothing here listens to the model, so a change there shows only after the
 * next refresh().
 */
#include "QuillonKit/Views/Overlay/QVNOverlayMenu.h"

#include "QuillonKit/Overlay/OverlayGeometry.h"
#include "QuillonKit/Overlay/OverlayTexts.h"
#include "QuillonKit/Overlay/QVNFeedbackOverlayModel.h"
#include "QuillonKit/Views/KitLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

// Glyphs that the usual desktop fonts carry, in place of the rows' symbols.
QString glyph(const QString& symbol)
{
    // Matched by exact name. A symbol that is not listed falls through to the bullet below, so a
    // new row still shows a mark.
    static const std::pair<const char*, const char16_t*> glyphs[] = {
        {"ladybug.fill", u"✱"},
        {"mic.fill", u"♪"},
        {"bubble.left.fill", u"✉"},
        {"checkmark.square", u"☑"},
        {"paperplane", u"➤"},
        {"xmark.circle", u"⊗"},
        {"link", u"∞"},
        {"icloud.and.arrow.up", u"⇪"},
        {"rectangle.grid.2x2.fill", u"▦"},
        {"arrow.clockwise", u"↻"},
        {"checklist", u"☰"},
        {"eurosign.circle", u"€"},
        {"bell", u"♫"},
        {"rectangle.portrait.and.arrow.right", u"⇥"},
    };
    for (const auto& [name, text] : glyphs)
        if (symbol == QLatin1String(name))
            return QString::fromUtf16(text);
    return QStringLiteral("•");
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("qvn_menu_divider"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: palette(midlight);"));
    return line;
}

// endSession leaves the switch and takes the last return, as would a value without a case, so a
// new action needs its own case to get its own name.
QString rowName(OverlayAction action)
{
    switch (action) {
    case OverlayAction::reportBug:
        return QStringLiteral("qvn_menu_report_bug");
    case OverlayAction::reportByVoice:
        return QStringLiteral("qvn_menu_voice");
    case OverlayAction::giveFeedback:
        return QStringLiteral("qvn_menu_feedback");
    case OverlayAction::checklist:
        return QStringLiteral("qvn_menu_checklist");
    case OverlayAction::sendToAssistant:
        return QStringLiteral("qvn_menu_live_note");
    case OverlayAction::toggleLiveLink:
        return QStringLiteral("qvn_menu_live_link");
    case OverlayAction::sendCachedCrashes:
        return QStringLiteral("qvn_menu_crashes");
    case OverlayAction::dashboard:
        return QStringLiteral("qvn_menu_dashboard");
    case OverlayAction::retests:
        return QStringLiteral("qvn_menu_retests");
    case OverlayAction::myBugs:
        return QStringLiteral("qvn_menu_my_bugs");
    case OverlayAction::money:
        return QStringLiteral("qvn_menu_money");
    case OverlayAction::messages:
        return QStringLiteral("qvn_menu_messages");
    case OverlayAction::endSession:
        break;
    }
    return QStringLiteral("qvn_menu_end_session");
}

} // namespace

// m_rows must be declared before m_layout, since the layout is built on it. It starts without a
// parent and goes to the scroll area in setWidget(). The panel has no rows until the first
// refresh().
QVNOverlayMenu::QVNOverlayMenu(QVNFeedbackOverlayModel& model, QWidget* host)
    : QFrame(host),
      m_model(model),
      m_scroll(new QScrollArea(this)),
      m_rows(new QWidget),
      m_layout(new QVBoxLayout(m_rows))
{
    setObjectName(QStringLiteral("qvn_menu"));
    setAutoFillBackground(true);
    // The id selector ties border and background to the panel itself; a bare rule would also reach
    // the labels and buttons inside it.
    setStyleSheet(QStringLiteral("#qvn_menu { background: palette(window); border: 1px solid palette(mid);"
                                 " border-radius: 12px; }"
                                 "#qvn_menu QPushButton { border: none; }"
                                 "#qvn_menu QPushButton:hover { background: palette(midlight); }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 6, 0, 6);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rows->setAutoFillBackground(false);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_scroll->setWidget(m_rows);
    outer->addWidget(m_scroll);
}

QWidget* QVNOverlayMenu::header(const QString& text, const QString& identifier)
{
    auto* label = kitLook::label(kitLook::TextStyle::caption);
    label->setObjectName(identifier);
    label->setText(text);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    kitLook::setSecondary(label);
    label->setContentsMargins(14, 10, 14, 10);
    return label;
}

void QVNOverlayMenu::rebuild()
{
    // A layout item does not own its widget, so both are deleted. takeAt(0) returns null once the
    // layout is empty, which ends the loop.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (const std::optional<QString>& handle = m_model.handle()) {
        m_layout->addWidget(header(u"☺  "_qs + overlayTexts::handleHeader(*handle), u"qvn_menu_handle"_qs));
        m_layout->addWidget(divider());
    }
    if (const std::optional<TaskProgress>& progress = m_model.counts().taskProgress()) {
        auto* row = new QPushButton;
        row->setObjectName(QStringLiteral("qvn_menu_task_progress"));
        row->setFlat(true);
        auto* inner = new QVBoxLayout(row);
        inner->setContentsMargins(14, 10, 14, 10);
        inner->setSpacing(6);
        QWidget* text = header(overlayTexts::taskProgress(progress->done, progress->total), {});
        text->setContentsMargins(0, 0, 0, 0);
        // The label and the bar let the mouse through, so a click on them reaches the button
        // beneath and the whole row reacts.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(text);
        auto* bar = new QProgressBar;
        // QProgressBar shows a busy animation when minimum and maximum are both 0, hence at least
        // 1: a total of 0 gives the range 0 to 1 and the value 0. More done than planned, say 7 of
        // 5, stops at 5, a full bar.
        bar->setRange(0, int(std::max<qint64>(progress->total, 1)));
        bar->setValue(int(std::min(progress->done, progress->total)));
        bar->setTextVisible(false);
        bar->setMaximumHeight(6);
        bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #28a046; }"));
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(bar);
        // A push button sizes itself by its own text and icon, not by a layout inside it; without
        // this the row would come out too low.
        row->setMinimumHeight(inner->sizeHint().height());
        connect(row, &QPushButton::clicked, this, [this] { m_model.taskProgressTapped(); });
        m_layout->addWidget(row);
        m_layout->addWidget(divider());
    }
    for (const OverlayMenuRow& item : m_model.menuRows()) {
        auto* row = new QPushButton;
        row->setObjectName(rowName(item.action));
        row->setAccessibleName(item.label);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 12, 14, 12);
        line->setSpacing(12);
        auto* icon = new QLabel(glyph(item.symbol));
        icon->setFixedWidth(24);
        icon->setAlignment(Qt::AlignCenter);
        icon->setStyleSheet(u"color: "_qs + item.colour + u"; font-weight: bold;"_qs);
        auto* text = new QLabel(item.label);
        for (QLabel* part : {icon, text}) {
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(part);
        }
        line->addStretch();
        row->setMinimumHeight(line->sizeHint().height());
        // Copied, since the lambda outlives the loop's reference to the row.
        const OverlayAction action = item.action;
        connect(row, &QPushButton::clicked, this, [this, action] { m_model.choose(action); });
        m_layout->addWidget(row);
        if (item.divider)
            m_layout->addWidget(divider());
    }
}

void QVNOverlayMenu::refresh(QPointF buttonCenter)
{
    // The style sheet has to be applied before fonts, border and margins are measured below.
    ensurePolished();
    rebuild();
    QWidget* host = parentWidget();
    const overlayGeometry::MenuPlacement placement = overlayGeometry::menuPlacement(buttonCenter, host->size());
    const int width = int(placement.width);
    // As tall as the rows with what stands around them, so that the menu scrolls only where the
    // window is too small for it; the rows take the width the scroll area leaves them.
    const int wanted = m_rows->sizeHint().height() + aroundRows();
    // Rows that want 420 in a room of 300 give a panel of 300 that scrolls. Above the button the
    // edge is the panel's bottom: edge 500 and height 300 put the top at 200. Otherwise the edge
    // is the top itself.
    const int height = std::min(wanted, int(placement.maxHeight));
    const int top = placement.above ? int(placement.edge) - height : int(placement.edge);
    setGeometry(int(placement.left), top, width, height);
}

// The scroll area's frame counts twice, for top and bottom, and is 0 while its shape is NoFrame;
// the outer layout adds 6 + 6.
int QVNOverlayMenu::aroundRows() const
{
    const QMargins border = contentsMargins();
    const QMargins inner = layout()->contentsMargins();
    return border.top() + border.bottom() + inner.top() + inner.bottom() + 2 * m_scroll->frameWidth();
}

} // namespace tavrin::quillon
