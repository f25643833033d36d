#include "Tavrin/Callouts/Views/ProjectCalloutsSection.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/ProjectCallouts.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/RelativeWhen.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

#include <QBoxLayout>

namespace tavrin {

ProjectCalloutsSection::ProjectCalloutsSection(WibbeltStore& store, QString path, bool titled, QWidget* parent)
    : QWidget(parent), m_store(store), m_path(std::move(path)), m_titled(titled), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("projectCallouts"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    CalloutStore& callouts = store.slice<CalloutStore>();
    connect(&callouts, &CalloutStore::calloutsChanged, this, &ProjectCalloutsSection::refresh);
    connect(&callouts, &CalloutStore::paraChanged, this, &ProjectCalloutsSection::refresh);
    refresh();
}

bool ProjectCalloutsSection::hasContent(const CalloutStore& callouts, const QString& path)
{
    return callouts.para().vocab.contains(path) || !ProjectCallouts::listed(callouts.zurufeForProject(path)).empty();
}

void ProjectCalloutsSection::refresh()
{
    WidgetSwap::clear(*m_layout);
    const CalloutStore& callouts = m_store.slice<CalloutStore>();
    const std::vector<Find> listed = ProjectCallouts::listed(callouts.zurufeForProject(m_path));
    const QMap<QString, ParaBook::Vocab>& vocabulary = callouts.para().vocab;
    const std::optional<ParaBook::Vocab> vocab = vocabulary.contains(m_path) ? std::optional(vocabulary.value(m_path))
                                                                             : std::nullopt;
    setVisible(hasContent(callouts, m_path));
    if (m_titled) {
        auto* heading = new KitLabel(ProjectCallouts::heading(listed.size()));
        heading->points(15, QFont::Bold);
        heading->setContentsMargins(0, 0, 0, 4);
        m_layout->addWidget(heading);
    }
    if (const auto line = ProjectCallouts::recognizedLine(callouts.projectName(m_path).value_or(m_path), vocab)) {
        auto* recognized = new KitLabel(*line);
        recognized->points(12).tone(KitLabel::Tone::secondary).wrapping();
        recognized->setContentsMargins(0, 0, 0, 6);
        m_layout->addWidget(recognized);
    }
    const QDateTime now = dates::now();
    for (const Find& find : listed) {
        m_layout->addWidget(
            new PageLine({ProjectCallouts::lineText(find), relativeWhen({}, find.capturedAt, now).trimmed(), false,
                          QStringLiteral("Open"),
                          [this, route = CalloutText::route(find.id)] { m_store.setMainSelection(route); }}));
    }
}

QStringList ProjectCalloutsSection::texts() const
{
    QStringList texts;
    for (const KitLabel* label : findChildren<KitLabel*>())
        texts << label->text();
    return texts;
}

} // namespace tavrin
