#include "Tavrin/Projects/Views/DeepAnalyzingBanner.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Projects/DeepAnalysisTexts.h"
#include "Tavrin/Projects/Views/BoxWidget.h"
#include "Tavrin/Projects/Views/MaterialCard.h"
#include "Tavrin/ReadModel/AnalysisReading.h"

#include <QBoxLayout>

namespace tavrin {

DeepAnalyzingBanner::DeepAnalyzingBanner(std::optional<QUuid> projectId, QWidget* parent)
    : QWidget(parent), m_projectId(projectId), m_line(new KitLabel)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new MaterialCard({}, 16, 0);
    outer->addWidget(card);
    const BoxWidget row = BoxWidget::row(12);
    // The platform's spinner at 0.7 of its size.
    row.layout->addWidget(BusyMark::ring(14), 0, Qt::AlignVCenter);
    const BoxWidget texts = BoxWidget::column(2);
    auto* title = new KitLabel(QString::fromUtf16(DeepAnalysisTexts::bannerTitle));
    title->style(TextStyle::headline);
    m_line->setTextFormat(Qt::PlainText);
    m_line->style(TextStyle::caption).tone(KitLabel::Tone::secondary).maxLines(2);
    texts.layout->addWidget(title);
    texts.layout->addWidget(m_line);
    row.layout->addWidget(texts.widget, 1);
    card->column()->addWidget(row.widget);
    showLine();
}

void DeepAnalyzingBanner::setProjectId(std::optional<QUuid> projectId)
{
    m_projectId = projectId;
    showLine();
}

void DeepAnalyzingBanner::setProgress(const QHash<QUuid, QString>& progress)
{
    m_progress = progress;
    showLine();
}

void DeepAnalyzingBanner::follow(const AnalysisReading& analyses)
{
    analyses.watchRuns(this, [this, &analyses] { setProgress(analyses.state().acpProgress); });
    setProgress(analyses.state().acpProgress);
}

QString DeepAnalyzingBanner::liveLine() const
{
    return m_line->text();
}

void DeepAnalyzingBanner::showLine()
{
    const QString line = DeepAnalysisTexts::bannerLine(m_projectId, m_progress);
    if (line == m_line->text())
        return;
    m_line->setText(line);
    m_line->updateGeometry();
}

} // namespace tavrin
