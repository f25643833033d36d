/*
 * Builds the card once from a set of texts and afterwards changes only the button and the spinner.
 * The constructor lays out heading, explanation, button row and footnote, then hands over to
 * setRunning(), which decides how the idle and the busy state look. A click goes out as
 * runRequested without changing the state here, so whoever handles it has to call setRunning() at
 * the start and the end of the run.
 */
#include "Tavrin/Projects/Views/AnalysisCallToAction.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolHeading.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Projects/Views/MaterialCard.h"
#include "Tavrin/Projects/Views/ProminentButton.h"

#include <QBoxLayout>

namespace tavrin {

AnalysisCallToAction::AnalysisCallToAction(const DemandLook::CallToAction& texts, bool running, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_button(new ProminentButton(texts.buttonLabel)), m_spinner(BusyMark::ring(12))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new MaterialCard({20, Color::systemPurple(), 0.06, 0.22, 1}, 16, 12);
    outer->addWidget(card);
    auto* icon = new SymbolIcon(texts.symbol, 17);
    icon->setColor(Color::systemPurple());
    card->column()->addWidget(symbolHeading(icon, texts.title));
    auto* explanation = new KitLabel(texts.explanation);
    explanation->style(TextStyle::subheadline).tone(KitLabel::Tone::secondary).wrapping();
    card->column()->addWidget(explanation);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    buttonRow->addWidget(m_button);
    buttonRow->addWidget(m_spinner);
    buttonRow->addStretch(1);
    card->column()->addLayout(buttonRow);
    auto* footnote = new KitLabel(texts.footnote);
    footnote->style(TextStyle::caption2).tone(KitLabel::Tone::tertiary).wrapping();
    card->column()->addWidget(footnote);
    connect(m_button, &QPushButton::clicked, this, &AnalysisCallToAction::runRequested);
    // Comes last because it needs the button and the spinner, and it replaces the plain label
    // given to the button above.
    setRunning(running);
}

void AnalysisCallToAction::setRunning(bool running)
{
    m_running = running;
    m_button->setEnabled(!running);
    m_button->setText(running ? m_texts.busyText : QStringLiteral("✨ ") + m_texts.buttonLabel);
    m_spinner->setVisible(running);
}

} // namespace tavrin
