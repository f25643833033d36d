#include "Tavrin/Callouts/Views/AssignPicker.h"

#include "Tavrin/Callouts/AssignChoices.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace tavrin {

namespace {

KitLabel* choiceHeading(const QString& text)
{
    auto* label = new KitLabel(text);
    label->points(11, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    return label;
}

} // namespace

AssignPicker::AssignPicker(WibbeltStore& store, QUuid id, std::function<void()> done, QWidget* parent)
    : QFrame(parent),
      m_store(store),
      m_id(id),
      m_done(std::move(done)),
      m_field(new QLineEdit),
      m_choices(new QVBoxLayout)
{
    setObjectName(QStringLiteral("assignPicker"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(300);
    m_field->setObjectName(QStringLiteral("assignSearch"));
    m_field->setPlaceholderText(QStringLiteral("Search project or area"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    column->addWidget(m_field);
    m_choices->setContentsMargins(0, 0, 0, 0);
    m_choices->setSpacing(6);
    column->addLayout(m_choices);
    column->addStretch();
    connect(m_field, &QLineEdit::textChanged, this, &AssignPicker::redraw);
    CalloutStore& callouts = store.slice<CalloutStore>();
    connect(&callouts, &CalloutStore::paraChanged, this, &AssignPicker::redraw);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Projects))
            redraw();
    });
    redraw();
}

void AssignPicker::setQuery(const QString& query)
{
    m_field->setText(query);
}

void AssignPicker::redraw()
{
    WidgetSwap::clear(*m_choices);
    CalloutStore& callouts = m_store.slice<CalloutStore>();
    const AssignChoices choices = AssignChoices::of(m_field->text(), m_store.state().cachedFolders, callouts.para());
    if (!choices.areas.empty())
        m_choices->addWidget(choiceHeading(QStringLiteral("Areas")));
    for (const ParaBook::Area& area : choices.areas) {
        auto* button = new LinkButton(area.name, 13);
        connect(button, &QPushButton::clicked, this, [this, &callouts, area = area.id] {
            chosen([&callouts, id = m_id, area] { callouts.assignZurufToArea(id, area); });
        });
        m_choices->addWidget(button, 0, Qt::AlignLeft);
    }
    m_choices->addWidget(choiceHeading(choices.projectHeading));
    for (const FolderCache& project : choices.projects) {
        auto* button = new LinkButton(project.displayName, 13);
        connect(button, &QPushButton::clicked, this, [this, &callouts, path = project.path] {
            chosen([&callouts, id = m_id, path] { callouts.assignZurufToProject(id, path); });
        });
        m_choices->addWidget(button, 0, Qt::AlignLeft);
    }
}

void AssignPicker::chosen(const std::function<void()>& assign)
{
    assign(); // lands by itself; the page follows the store
    if (m_done)
        m_done();
}

QStringList AssignPicker::texts() const
{
    QStringList texts;
    for (int index = 0; index < m_choices->count(); ++index) {
        QWidget* widget = m_choices->itemAt(index)->widget();
        if (auto* label = qobject_cast<KitLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<LinkButton*>(widget))
            texts << button->text();
    }
    return texts;
}

} // namespace tavrin
