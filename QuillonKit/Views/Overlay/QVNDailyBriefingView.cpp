/*
 * Draws the daily briefing as one page widget and replaces that page whole when the state behind
 * it changes. The constructor builds it without money; the first show event starts the load, which
 * builds it again for the wait and once more for the result. m_inputs stays as it was given, so
 * m_loading and m_digest are what make one build differ from the next, and both have to be up to
 * date before rebuild() runs. moneySettled() tells a listener that the last build is done.
 */
#include "QuillonKit/Views/Overlay/QVNDailyBriefingView.h"

#include "QuillonKit/Money/QVNMoney.h"
#include "QuillonKit/Overlay/QVNUIState.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/QVNBriefingRow.h"
#include "common/PendingOperation.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

QVNDailyBriefingView::QVNDailyBriefingView(Inputs inputs, std::function<void(QVNBriefingAction)> onPick,
                                           QWidget* parent)
    : QScrollArea(parent), m_inputs(std::move(inputs)), m_onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("qvn_daily_briefing"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rebuild();
}

void QVNDailyBriefingView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (m_loadStarted)
        return;
    // Never reset, so hiding the view and showing it again keeps the digest it has instead of
    // loading a second time.
    m_loadStarted = true;
    loadMoney();
}

// Started from showEvent() and not awaited there. Without a loader moneySettled() is emitted
// inside that first show event, so a listener has to connect before the view is shown.
QCoro::Task<> QVNDailyBriefingView::loadMoney()
{
    if (!m_inputs.loadMoney) {
        Q_EMIT moneySettled();
        co_return;
    }
    PendingOperation pending(*this, m_loading);
    rebuild();
    std::optional<QVNMoney> money;
    try {
        // The task is a named local, so it stays alive in the coroutine's frame while the load is
        // suspended.
        auto loading = m_inputs.loadMoney();
        money = co_await loading;
    } catch (const std::exception&) {
        // A briefing without money shows no error: the money page says what went wrong.
    }
    // A false answer ends the coroutine before the digest, the page or the signal is touched.
    if (!pending.finish())
        co_return;
    // An empty result or a caught exception leaves m_digest empty, and the rebuild below then
    // draws the page without a money block.
    if (money)
        m_digest = QVNMoneyDigest::from(*money, m_inputs.now, m_inputs.calendar);
    rebuild();
    Q_EMIT moneySettled();
}

QWidget* QVNDailyBriefingView::moneyBlock(const QVNMoneyDigest& digest)
{
    auto* block = new QFrame;
    // The style rule below selects by this name, so the fill and the rounded corners apply to the
    // frame and not to the labels inside it.
    block->setObjectName(QStringLiteral("qvn_briefing_money"));
    QColor fill = palette().color(QPalette::PlaceholderText);
    fill.setAlphaF(0.1);
    // HexArgb writes the alpha into the colour text; the default form of name() would drop it and
    // paint the fill opaque.
    block->setStyleSheet(
        QStringLiteral("#qvn_briefing_money { background: %1; border-radius: 10px; }").arg(fill.name(QColor::HexArgb)));
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(12, 12, 12, 12);
    lines->setSpacing(4);
    const QStringList texts = QVNBriefingContent::moneyLines(digest);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QLabel* line = kitLook::label(kitLook::TextStyle::subheadline, block);
        line->setText(texts.at(i));
        line->setWordWrap(true);
        // The first line serves as the block's heading and is set in semi-bold; the others keep
        // the plain font.
        if (i == 0) {
            QFont font = line->font();
            font.setWeight(QFont::DemiBold);
            line->setFont(font);
        }
        lines->addWidget(line);
    }
    return block;
}

void QVNDailyBriefingView::rebuild()
{
    auto* page = new QWidget;
    // Points into the page being built, so it changes with each rebuild and must not be kept by
    // anyone across one.
    m_column = new QVBoxLayout(page);
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(10);

    QLabel* greeting = kitLook::label(kitLook::TextStyle::title, page);
    QFont bold = greeting->font();
    bold.setBold(true);
    greeting->setFont(bold);
    greeting->setText(QVNBriefingContent::greeting(m_inputs.handle));
    m_column->addWidget(greeting);

    if (m_loading) {
        QLabel* loading = kitLook::label(kitLook::TextStyle::body, page);
        loading->setText(QVNBriefingContent::loadingLine());
        kitLook::setSecondary(loading);
        m_column->addWidget(loading);
    }
    if (m_digest)
        m_column->addWidget(moneyBlock(*m_digest));
    const QVNBriefingContent& content = m_inputs.content;
    if (content.isQuiet(m_digest)) {
        QLabel* quiet = kitLook::label(kitLook::TextStyle::body, page);
        quiet->setText(QVNBriefingContent::quietLine());
        quiet->setWordWrap(true);
        m_column->addWidget(quiet);
    }
    int index = 0;
    for (const QVNBriefingContent::Row& row : content.rows(m_digest)) {
        auto* button = new QVNBriefingRow(row, page);
        // Numbering starts at 1 in each build, so the same name can stand for another row after
        // the money has come in.
        button->setObjectName(QStringLiteral("qvn_briefing_row_%1").arg(++index));
        // Copied out of the row, because the click comes long after the loop and its list are
        // gone.
        const QVNBriefingAction action = row.action;
        connect(button, &QAbstractButton::clicked, this, [this, action] { m_onPick(action); });
        m_column->addWidget(button);
    }
    auto* go = new QPushButton(QVNBriefingContent::goTitle(), page);
    go->setObjectName(QStringLiteral("qvn_briefing_go"));
    go->setDefault(true);
    go->setMinimumHeight(36);
    QFont goFont = go->font();
    goFont.setBold(true);
    go->setFont(goFont);
    kitLook::setProminent(go);
    QPalette tint = go->palette();
    tint.setColor(QPalette::Button, qvnPurple());
    tint.setColor(QPalette::ButtonText, Qt::white);
    go->setPalette(tint);
    connect(go, &QPushButton::clicked, this, [this] { m_onPick(QVNBriefingAction::go); });
    m_column->addSpacing(6);
    m_column->addWidget(go);
    // The scroll area stretches the page to its own height; this takes up the spare room so the
    // content stays at the top.
    m_column->addStretch(1);
    kitLook::pressOnReturn(page, go);
    setWidget(page); // the page before is deleted
    // The keyboard starts on the main button, not on the first row.
    go->setFocus();
}

} // namespace tavrin::quillon
