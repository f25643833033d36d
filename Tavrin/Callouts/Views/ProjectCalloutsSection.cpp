/*
 * Shows how one project is recognised and which of its callouts are open. refresh() derives
 * everything shown from the store anew: visibility, both labels, m_lines and the list's rows. The
 * constructor runs it once and ties it to the callout slice's two change signals. In the other
 * direction the list reports a key, and open() finds its line in m_lines and selects that line's
 * route, so m_lines and the rows must always be set together.
 */
#include "Tavrin/Callouts/Views/ProjectCalloutsSection.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/PageBlocks.h"
#include "Tavrin/DesignKit/ChoiceList.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageList.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

#include <QBoxLayout>

namespace tavrin {

namespace {

const QString openCaption = QStringLiteral("Open");

} // namespace

ProjectCalloutsSection::ProjectCalloutsSection(WibbeltStore& store, QString path, bool titled, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_path(std::move(path)),
      m_heading(new KitLabel),
      m_recognized(new KitLabel),
      m_list(pageList(QStringLiteral("projectCalloutLines")))
{
    setObjectName(QStringLiteral("projectCallouts"));
    QVBoxLayout* layout = pageBlocks::column(this, 0);
    m_heading->points(15, QFont::Bold);
    m_heading->setContentsMargins(0, 0, 0, 4);
    // Set only here. refresh() writes the heading's text even when it is hidden, and texts() then
    // leaves it out.
    m_heading->setVisible(titled);
    m_recognized->points(12).tone(KitLabel::Tone::secondary).wrapping();
    m_recognized->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(m_heading);
    layout->addWidget(m_recognized);
    layout->addWidget(m_list);
    // The action's name is dropped because each row carries only the one action.
    connect(m_list, &RowListView::actionChosen, this, [this](const QString& key, const QString&) { open(key); });
    CalloutStore& callouts = store.slice<CalloutStore>();
    connect(&callouts, &CalloutStore::calloutsChanged, this, &ProjectCalloutsSection::refresh);
    connect(&callouts, &CalloutStore::paraChanged, this, &ProjectCalloutsSection::refresh);
    refresh();
}

// Static, so it can be asked before a section is built; refresh() uses it too, which keeps both
// answers the same. A vocabulary entry counts by its presence alone, whatever it contains.
bool ProjectCalloutsSection::hasContent(const CalloutStore& callouts, const QString& path)
{
    return callouts.para().book().vocab.contains(path)
        || !ProjectCallouts::listed(callouts.findsForProject(path)).empty();
}

void ProjectCalloutsSection::refresh()
{
    const CalloutStore& callouts = m_store.slice<CalloutStore>();
    const std::vector<Find> listed = ProjectCallouts::listed(callouts.findsForProject(m_path));
    const QMap<QString, ParaBook::Vocab>& vocabulary = callouts.para().book().vocab;
    // value() returns a default entry for a missing key, so contains() is asked first to keep "no
    // entry" apart from an entry with nothing in it.
    const std::optional<ParaBook::Vocab> vocab = vocabulary.contains(m_path) ? std::optional(vocabulary.value(m_path))
                                                                             : std::nullopt;
    // A hidden section stays connected and goes on refreshing, so it comes back by itself with the
    // first callout or vocabulary entry.
    setVisible(hasContent(callouts, m_path));
    m_heading->setText(ProjectCallouts::heading(listed.size()));
    // A project without a known name is called by its path.
    const auto line = ProjectCallouts::recognizedLine(callouts.routing().projectName(m_path).value_or(m_path), vocab);
    m_recognized->setText(line.value_or(QString()));
    m_recognized->setVisible(line.has_value());
    m_lines = ProjectCallouts::lines(listed, m_store.now());
    std::vector<ListRow> rows;
    for (const ProjectCallouts::Line& shown : m_lines)
        rows.push_back(pageRow(shown.key, shown.text, shown.when, openCaption));
    m_list->rows().setRows(std::move(rows));
}

void ProjectCalloutsSection::open(const QString& key)
{
    // A key without a line in m_lines leaves the selection alone.
    if (const ProjectCallouts::Line* line = lineWithKey(m_lines, key))
        m_store.setMainSelection(line->route);
}

QStringList ProjectCalloutsSection::texts() const
{
    QStringList texts;
    // isHidden() tells only whether the label itself was hidden. isVisible() would also be false
    // while a parent is not shown, and the result would be empty then.
    for (const KitLabel* label : {m_heading, m_recognized})
        if (!label->isHidden())
            texts << label->text();
    return texts;
}

} // namespace tavrin
