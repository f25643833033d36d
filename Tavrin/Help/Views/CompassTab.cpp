/*
 * Shows a question field above a list of results that is rebuilt whenever the text or the
 * discoveries change. An empty question offers undiscovered features below a line on the
 * discoveries so far; any other shows what the search finds, or a line for no match. The field
 * lies in the outer layout and the results in a nested one, so clearing the results leaves the
 * field and its text in place.
 */
#include "Tavrin/Help/Views/CompassTab.h"

#include "PelorKit/PelorHelpText.h"
#include "PelorKit/PelorProgress.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QLabel* quietLine(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("compassLine"));
    label->setWordWrap(true);
    Color::setTextColor(label, Color::secondary(label->palette()));
    return label;
}

} // namespace

CompassTab::CompassTab(const PelorLibrary& library, const PelorProgress& progress, const QString& query,
                       FeatureRow::Navigate navigate, QWidget* parent)
    : QWidget(parent),
      m_library(library),
      m_progress(progress),
      m_navigate(std::move(navigate)),
      m_field(new QLineEdit(query)),
      m_results(new QVBoxLayout)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_field->setObjectName(QStringLiteral("compassQuestion"));
    m_field->setPlaceholderText(PelorHelpText::placeholder());
    m_field->setFont(bfont(this, TextStyle::title3));
    m_field->setClearButtonEnabled(true);
    layout->addWidget(m_field);
    m_results->setContentsMargins(0, 0, 0, 0);
    m_results->setSpacing(16);
    layout->addLayout(m_results);
    layout->addStretch();
    // The field already got its first text in the initializer list, before this connection, so the
    // refresh() below has to draw the results for it.
    connect(m_field, &QLineEdit::textChanged, this, &CompassTab::refresh);
    connect(&m_progress, &PelorProgress::discoveredChanged, this, &CompassTab::refresh);
    refresh();
}

QString CompassTab::query() const
{
    return m_field->text();
}

void CompassTab::refresh()
{
    WidgetSwap::clear(*m_results);
    // The branch depends on what question() makes of the text, not on the raw text in the field.
    const QString question = PelorHelpText::question(m_field->text());
    const QSet<QString>& discovered = m_progress.discovered();
    if (question.isEmpty()) {
        m_results->addWidget(quietLine(PelorHelpText::discoveryLine(m_library, discovered)));
        const auto offered = PelorHelpText::undiscovered(m_library, discovered);
        // Stops at discoveryRows or at the end of a shorter list. The rows get a fixed false for
        // discovered, since the list holds undiscovered features.
        for (size_t i = 0; i < offered.size() && qsizetype(i) < PelorHelpText::discoveryRows; ++i)
            m_results->addWidget(new FeatureRow(offered[i], m_library.isNew(offered[i]), false, m_navigate));
        return;
    }
    const auto found = m_library.search(question, PelorHelpText::resultLimit);
    if (found.empty()) {
        m_results->addWidget(quietLine(PelorHelpText::noMatchLine(m_library)));
        return;
    }
    for (const auto& feature : found)
        m_results->addWidget(
            new FeatureRow(feature, m_library.isNew(feature), discovered.contains(feature.id), m_navigate));
}

} // namespace tavrin
