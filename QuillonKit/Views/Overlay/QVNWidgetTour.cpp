/*
 * Steps through a fixed set of cards in one widget. The constructor builds the labels, buttons and
 * page marks once, without text; showCard() fills them for the card at m_page, and mainPressed()
 * moves m_page on and calls it again. Skip and the press on the last card both run the callback;
 * the tour does not close itself.
 */
#include "QuillonKit/Views/Overlay/QVNWidgetTour.h"

#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/KitLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

// The texts are already in one language; QVNL10n::text() picks it when cards() builds the array.
struct Card {
    QString emoji;
    QString title;
    QString body;
};

// Built anew each time, in the language of the moment.
std::array<Card, QVNWidgetTour::cardCount> cards()
{
    // Raising cardCount without adding a card here still compiles and yields a card with empty
    // strings; more cards than cardCount do not compile.
    return {{
        {QStringLiteral("\U0001F44B"), QVNL10n::text(u"Your tester button", u"Dein Tester-Knopf"),
         QVNL10n::text(u"Click here whenever something catches your eye — a bug, something confusing or an idea. "
                       u"Your feedback goes straight to the team.",
                       u"Klicke hier, sobald dir etwas auffällt — ein Bug, etwas Verwirrendes oder eine Idee. "
                       u"Dein Feedback geht direkt ans Team.")},
        {QStringLiteral("\U0001F399"), QVNL10n::text(u"Speak the bug", u"Sprich den Bug"),
         QVNL10n::text(u"Don't feel like typing? Long-press the button and just say what's going wrong — we turn it "
                       u"into a clean bug report automatically. Nothing's faster.",
                       u"Keine Lust zu tippen? Halte den Knopf gedrückt und erzähl einfach, was schiefläuft — wir "
                       u"machen daraus automatisch einen sauberen Bug-Report. Schneller geht's nicht.")},
        {QStringLiteral("\U0001F4F8"), QVNL10n::text(u"Screenshot included", u"Screenshot inklusive"),
         QVNL10n::text(u"Every report comes with a screenshot you can mark up. Ready?",
                       u"Bei jedem Report ist automatisch ein Screenshot dabei, den du markieren kannst. Bereit?")},
    }};
}

} // namespace

// onDone must be callable: both ways out call it without a test, and an empty std::function would
// throw.
QVNWidgetTour::QVNWidgetTour(std::function<void()> onDone, QWidget* parent)
    : QWidget(parent),
      m_onDone(std::move(onDone)),
      m_skip(new QPushButton),
      m_emoji(new QLabel),
      m_title(kitLook::label(kitLook::TextStyle::headline)),
      m_body(kitLook::label(kitLook::TextStyle::body)),
      m_main(new QPushButton)
{
    setObjectName(QStringLiteral("qvn_widget_tour"));
    setMinimumSize(320, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* top = new QHBoxLayout;
    top->addStretch();
    m_skip->setObjectName(QStringLiteral("qvn_tour_skip"));
    QFont caption = m_skip->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_skip->setFont(caption);
    top->addWidget(m_skip);
    layout->addLayout(top);

    QFont emojiFont = m_emoji->font();
    emojiFont.setPixelSize(48);
    m_emoji->setFont(emojiFont);
    m_emoji->setObjectName(QStringLiteral("qvn_tour_emoji"));
    m_title->setObjectName(QStringLiteral("qvn_tour_title"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_body->setObjectName(QStringLiteral("qvn_tour_body"));
    m_body->setWordWrap(true);
    kitLook::setSecondary(m_body);
    for (QLabel* label : {m_emoji, m_title, m_body}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }

    // One mark per card in card order, since showCard() finds a mark by the card's index. The
    // stretches on both sides centre the row.
    auto* marks = new QHBoxLayout;
    marks->setSpacing(6);
    marks->addStretch();
    for (int index = 0; index < cardCount; ++index) {
        auto* mark = new QWidget;
        mark->setObjectName(u"qvn_tour_mark_"_qs + QString::number(index));
        mark->setFixedHeight(6);
        marks->addWidget(mark);
        m_marks << mark;
    }
    marks->addStretch();
    layout->addLayout(marks);
    layout->addStretch();

    m_main->setObjectName(QStringLiteral("qvn_tour_next"));
    kitLook::setProminent(m_main);
    layout->addWidget(m_main);

    connect(m_skip, &QPushButton::clicked, this, [this] { m_onDone(); });
    connect(m_main, &QPushButton::clicked, this, &QVNWidgetTour::mainPressed);
    // Has to come after the marks exist, because showCard() reads m_marks for every index.
    showCard();
}

void QVNWidgetTour::mainPressed()
{
    // With three cards the presses lead from page 0 to 1 to 2; there 2 + 1 equals cardCount, so
    // the callback runs and m_page stays at 2, within the array.
    if (m_page + 1 == cardCount) {
        m_onDone();
        return;
    }
    ++m_page;
    showCard();
}

void QVNWidgetTour::showCard()
{
    // Builds the array again for each card, so a language changed during the tour shows from the
    // next card on, buttons included.
    const Card card = cards()[std::size_t(m_page)];
    m_emoji->setText(card.emoji);
    m_title->setText(card.title);
    m_body->setText(card.body);
    m_skip->setText(QVNL10n::text(u"Skip", u"Überspringen"));
    m_main->setText(m_page + 1 == cardCount ? QVNL10n::text(u"Let's go", u"Los geht's")
                                            : QVNL10n::text(u"Next", u"Weiter"));
    for (int index = 0; index < cardCount; ++index) {
        QWidget* mark = m_marks[index];
        const bool current = index == m_page;
        // The widths add up to 18 + 6 + 6 = 30 pixels on every card, or 42 with the two gaps of 6,
        // so the row keeps its length while the highlight moves along.
        mark->setFixedWidth(current ? 18 : 6);
        mark->setStyleSheet(current ? u"background: palette(highlight); border-radius: 3px;"_qs
                                    : u"background: rgba(128, 128, 128, 77); border-radius: 3px;"_qs);
    }
}

} // namespace tavrin::quillon
