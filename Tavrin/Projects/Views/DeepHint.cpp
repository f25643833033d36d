#include "Tavrin/Projects/Views/DeepHint.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Projects/DeepAnalysisTexts.h"
#include "Tavrin/Projects/Views/ProminentButton.h"

#include <QBoxLayout>

namespace tavrin {

DeepHint::DeepHint(QWidget* parent)
    : QWidget(parent), m_start(new ProminentButton(QString::fromUtf16(DeepAnalysisTexts::hintButton)))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 30, 0, 30);
    column->setSpacing(10);
    auto* icon = new SymbolIcon(QStringLiteral("sparkles"), 28, false);
    icon->setTone(KitLabel::Tone::secondary);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new KitLabel(QString::fromUtf16(DeepAnalysisTexts::hintTitle));
    title->style(TextStyle::headline);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* explanation = new KitLabel(QString::fromUtf16(DeepAnalysisTexts::hintExplanation));
    explanation->style(TextStyle::subheadline).tone(KitLabel::Tone::secondary).wrapping();
    explanation->setAlignment(Qt::AlignHCenter);
    column->addWidget(explanation);
    column->addWidget(m_start, 0, Qt::AlignHCenter);
    connect(m_start, &QPushButton::clicked, this, &DeepHint::startRequested);
}

} // namespace tavrin
