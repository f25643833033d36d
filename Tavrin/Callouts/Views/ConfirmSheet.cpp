/*
 * Lays a widget over the whole window, dims it and holds a card with the question. The window is
 * the parent, and an event filter on it keeps the sheet's geometry in step with its size. Both
 * buttons and Escape end in answer(), which takes the sheet down before it runs the caller's
 * function.
 */
#include "Tavrin/Callouts/Views/ConfirmSheet.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace tavrin {

namespace {

constexpr int cardWidth = 420;
constexpr int sideRoom = 24;

} // namespace

ConfirmSheet* ConfirmSheet::ask(QWidget& asker, const Question& question, std::function<void()> yes)
{
    // The parent is the asker's window, not the asker, so the sheet can cover everything; the
    // asker's end therefore has to be connected separately below.
    auto* sheet = new ConfirmSheet(*asker.window(), question, std::move(yes));
    // Unanswered, it goes with the page that asked (the selection moved on meanwhile).
    connect(&asker, &QObject::destroyed, sheet, &QObject::deleteLater);
    return sheet;
}

ConfirmSheet::ConfirmSheet(QWidget& window, const Question& question, std::function<void()> yes)
    : QWidget(&window),
      m_yes(std::move(yes)),
      m_card(new QWidget(this)),
      m_confirm(new QPushButton(question.confirm, m_card)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), m_card))
{
    setObjectName(QStringLiteral("confirmSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_card->setObjectName(QStringLiteral("confirmSheetCard"));
    m_card->setAutoFillBackground(true);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // The same flag picks the first focus at the end: a destructive question starts on Cancel, so
    // pressing Space straight away does not confirm it.
    if (question.destructive) {
        QPalette palette = m_confirm->palette();
        palette.setColor(QPalette::ButtonText, Color::legible(Color::systemRed(), palette.color(QPalette::Button)));
        m_confirm->setPalette(palette);
    } else {
        m_confirm->setDefault(true); // Return confirms where nothing is destroyed
    }

    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(8);
    auto* title = new KitLabel(question.title, m_card);
    title->points(13, QFont::DemiBold).wrapping();
    column->addWidget(title);
    if (!question.message.isEmpty()) {
        auto* message = new KitLabel(question.message, m_card);
        message->points(12).tone(KitLabel::Tone::secondary).wrapping();
        column->addWidget(message);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addSpacing(6);
    column->addLayout(buttons);

    connect(m_confirm, &QPushButton::clicked, this, [this] { answer(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { answer(false); });
    // A child gets no event when its parent is resized, so the sheet watches the window's own
    // events.
    window.installEventFilter(this);
    place();
    show();
    raise();
    (question.destructive ? m_cancel : m_confirm)->setFocus();
}

void ConfirmSheet::answer(bool yes)
{
    hide();
    close();
    // close() has scheduled the deletion through WA_DeleteOnClose but not carried it out, so m_yes
    // can still be read here. An empty function is allowed and does nothing.
    if (yes && m_yes)
        m_yes(); // last: what it runs may take the page away, and with it the window's content
}

void ConfirmSheet::place()
{
    const QWidget* window = parentWidget();
    setGeometry(window->rect());
    // A window 1000 wide gives a card of 420 at x 290; one 400 wide gives 352 at x 24. Below 48
    // the width stops at 0 instead of turning negative.
    const int width = std::min(cardWidth, std::max(0, window->width() - 2 * sideRoom));
    // Wrapped text grows taller as the card gets narrower, so the height is asked for the width
    // just chosen.
    const int height = m_card->layout()->hasHeightForWidth() ? m_card->layout()->totalHeightForWidth(width)
                                                             : m_card->sizeHint().height();
    m_card->setGeometry((window->width() - width) / 2, 0, width, height);
}

bool ConfirmSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ConfirmSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor scrim = palette().color(QPalette::WindowText);
    scrim.setAlphaF(0.18);
    painter.fillRect(rect(), scrim);
    // The card's edge against the dimmed window.
    painter.setPen(palette().color(QPalette::Mid));
    // The line runs one pixel outside the card, because the card is a child and paints over its
    // parent. For a card covering x 290 to 709 the sides fall on 289 and 710; the top line lies
    // above the sheet and is not seen.
    painter.drawRect(m_card->geometry().adjusted(-1, -1, 0, 0));
}

void ConfirmSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        answer(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ConfirmSheet::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // the window below waits for the answer
}

} // namespace tavrin
