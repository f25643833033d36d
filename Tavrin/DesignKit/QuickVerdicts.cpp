#include "Tavrin/DesignKit/QuickVerdicts.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/PlatformText.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/VerdictLook.h"

#include <QBoxLayout>
#include <QPushButton>

namespace tavrin {

namespace {

QuickVerdicts::Choice choiceFor(QuickVerdicts::Verdict verdict, const std::optional<QString>& mergeTarget,
                                bool proposed)
{
    QuickVerdicts::Choice choice;
    choice.verdict = verdict;
    choice.tinted = proposed;
    if (verdict == QuickVerdicts::Verdict::Merge) {
        const QString target = mergeTarget.value_or(QStringLiteral("?"));
        choice.title = QStringLiteral("Merge into ") + target;
        choice.tooltip = QStringLiteral("Merge → ") + target;
        choice.mergeInto = mergeTarget;
    } else {
        choice.title = VerdictLook::label(verdict);
        choice.tooltip = choice.title;
    }
    return choice;
}

} // namespace

std::vector<QuickVerdicts::Choice> QuickVerdicts::offered(Verdict proposed, const std::optional<QString>& mergeTarget)
{
    std::vector<Choice> choices{choiceFor(proposed, mergeTarget, true)};
    for (const Verdict other : {Verdict::Weiter, Verdict::Park, Verdict::Stopp, Verdict::Merge}) {
        if (other == proposed || (other == Verdict::Merge && !mergeTarget))
            continue;
        choices.push_back(choiceFor(other, mergeTarget, false));
    }
    return choices;
}

QuickVerdicts::QuickVerdicts(Verdict proposed, const std::optional<QString>& mergeTarget, QWidget* parent)
    : QWidget(parent), m_choices(offered(proposed, mergeTarget))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 0);
    layout->setSpacing(4);
    for (const Choice& choice : m_choices) {
        auto* button = new QPushButton(PlatformText::literalOnControl(choice.title));
        button->setToolTip(choice.tooltip);
        button->setAccessibleName(choice.title);
        button->setFont(Typography::resized(button->font(), 0.85));
        // As wide as its word: the platform's minimum push-button width would crowd the row's text.
        button->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 8px; }"));
        if (choice.tinted) {
            QPalette tinted = button->palette();
            tinted.setColor(QPalette::Button, VerdictLook::color(choice.verdict));
            tinted.setColor(QPalette::ButtonText, Color::onFill(VerdictLook::color(choice.verdict)));
            button->setPalette(tinted);
        }
        connect(button, &QPushButton::clicked, this,
                [this, verdict = choice.verdict, mergeInto = choice.mergeInto] { Q_EMIT chosen(verdict, mergeInto); });
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
}

} // namespace tavrin
