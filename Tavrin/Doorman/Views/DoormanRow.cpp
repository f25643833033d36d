/*
 * Lays out one look-alike match in three lines, names, reason and answers, and turns its four
 * buttons into calls on the doorman. The row keeps its own copy of the match because the clicks
 * come after the constructor has ended. A click on a name goes through the `showProject` peer, an
 * answer to the look-alikes; the row itself doesn't change after either.
 */
#include "Tavrin/Doorman/Views/DoormanRow.h"

#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int answerSpacing = 8;
constexpr int lineSpacing = 2;

// A button drawn as its text alone.
QPushButton* plainButton(const QString& title, const QString& help, const QFont& font, QWidget* parent)
{
    // Qt reads "&" in a button's text as a shortcut mark, so a project called "R&D" would lose the
    // sign if its name were set as it is.
    auto* button = new QPushButton(PlatformText::literalOnControl(title), parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(help);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; }"));
    return button;
}

QPushButton* linkButton(const QString& title, const QString& help, QWidget* parent)
{
    QPushButton* button = plainButton(title, help, bfont(parent, TextStyle::caption), parent);
    // This replaces the style set by plainButton() as a whole, so the border and padding rules
    // have to be repeated.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); }"));
    return button;
}

QLabel* secondary(const QString& text, TextStyle style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(bfont(parent, style));
    // A palette role instead of a fixed colour lets the text follow the light or dark theme.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

DoormanRow::DoormanRow(DoormanStore& doorman, Doorman::Match match, QWidget* parent)
    : QWidget(parent), m_doorman(doorman), m_match(std::move(match))
{
    // `match` has been moved from by now; everything below must read `m_match`.
    const QFont medium = bfont(this, TextStyles::metrics(TextStyle::body).pointSize, QFont::Medium);
    auto* openNew = plainButton(m_match.newName, QStringLiteral("Open the new project"), medium, this);
    auto* openOther = plainButton(m_match.otherName, QStringLiteral("Open the older project"), medium, this);
    liveReachArea::shows(openNew); // each opens the project's page
    liveReachArea::shows(openOther);
    auto* names = new QHBoxLayout;
    names->addWidget(openNew);
    names->addWidget(secondary(QStringLiteral("resembles"), TextStyle::callout, this));
    names->addWidget(openOther);
    // The stretch takes the spare width, so the names stay together at the left edge.
    names->addStretch();

    auto* merge = linkButton(QStringLiteral("Merge into ") + m_match.otherName,
                             QStringLiteral("Decision “Merge” — can be undone in Steering"), this);
    auto* standAlone = linkButton(QStringLiteral("Stands Alone"),
                                  QStringLiteral("It is an idea of its own — do not ask again"), this);
    auto* answers = new QHBoxLayout;
    answers->setSpacing(answerSpacing);
    answers->addWidget(merge);
    answers->addWidget(standAlone);
    answers->addStretch();

    auto* column = new QVBoxLayout(this);
    // No margins of its own, so the row lines up with whatever surrounds it.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(lineSpacing);
    column->addLayout(names);
    column->addWidget(secondary(m_match.reason, TextStyle::caption, this));
    column->addLayout(answers);

    // The peer is tested at the click, not when the row is built, so it may be set later; until
    // then a click does nothing.
    const auto show = [this](const QUuid& id) {
        if (m_doorman.peers().showProject)
            m_doorman.peers().showProject(id);
    };
    // `show` is local to the constructor and is captured by copy, while the ids are read from
    // `m_match` at the click. With the row as context, the connection ends when the row is
    // destroyed.
    connect(openNew, &QPushButton::clicked, this, [this, show] { show(m_match.newId); });
    connect(openOther, &QPushButton::clicked, this, [this, show] { show(m_match.otherId); });
    // The new project goes into the older one, as the button's title says. The whole match is
    // passed, so the look-alikes know both sides.
    connect(merge, &QPushButton::clicked, this, [this] { m_doorman.lookAlikes().doormanMerge(m_match); }); // detached
    connect(standAlone, &QPushButton::clicked, this, [this] { m_doorman.lookAlikes().doormanDismiss(m_match); });
}

} // namespace tavrin
