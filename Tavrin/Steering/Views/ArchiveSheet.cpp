/*
 * Runs a dialog in two stages: a confirmation with the list of projects, then the outcome of the
 * run. Pressing the archive button starts a coroutine that locks both buttons, awaits the function
 * handed in and passes its balance to showBalance(), which swaps the stages. Cancel rejects the
 * dialog, while Done accepts it.
 */
#include "Tavrin/Steering/Views/ArchiveSheet.h"

#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Steering/SteeringTexts.h"
#include "common/PendingOperation.h"
#include "common/StatusText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The object name matters beyond lookup: texts() collects only labels that have one.
QLabel* label(const QString& text, const QString& name)
{
    auto* made = new QLabel(text);
    made->setObjectName(name);
    made->setWordWrap(true);
    return made;
}

} // namespace

ArchiveSheet::ArchiveSheet(std::vector<SteeringItem> items, Run run, QWidget* parent)
    : QDialog(parent), m_items(std::move(items)), m_run(std::move(run))
{
    setFixedWidth(600);
    setMinimumHeight(300);
    setMaximumHeight(560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    // The whole first stage sits in one widget, so showBalance() can take it away with a single
    // hide().
    m_confirm = new QWidget;
    auto* confirm = new QVBoxLayout(m_confirm);
    confirm->setSpacing(12);
    QLabel* title = label(SteeringTexts::archiveTitle(qsizetype(m_items.size())), QStringLiteral("title"));
    title->setFont(bfont(this, TextStyle::headline));
    confirm->addWidget(title);
    confirm->addWidget(label(QStringLiteral("The folders move to _Archive/ in the watch folder, the GitHub repos get "
                                            "archived. Nothing is deleted. To undo: move the folder back and run `gh "
                                            "repo unarchive`."),
                             QStringLiteral("explanation")));
    confirm->addWidget(label(ArchiveScope::scopeLine(m_items), QStringLiteral("scope")));
    m_list = new RowListView;
    m_list->setObjectName(QStringLiteral("archiveRows"));
    std::vector<ListRow> rows;
    for (const ArchiveScope::Row& project : ArchiveScope::rows(m_items)) {
        ListRow row = ListRow::item(project.key, project.name, project.repo, std::nullopt, QString());
        row.trailing = project.origin;
        row.titleWeight = QFont::Normal;
        row.markSpace = false;
        rows.push_back(std::move(row));
    }
    m_list->rows().setRows(std::move(rows));
    m_list->setMinimumHeight(120);
    m_list->setMaximumHeight(300);
    confirm->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    // The count comes from the items handed in, so three projects give "Archive 3".
    m_archive = new QPushButton(QStringLiteral("Archive ") + QString::number(m_items.size()));
    m_archive->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A QCoro task starts running when it is called, so the click handler can drop the returned
    // task.
    connect(m_archive, &QPushButton::clicked, this, [this] { start(); });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_archive);
    confirm->addLayout(buttons);
    layout->addWidget(m_confirm);
}

QCoro::Task<> ArchiveSheet::start()
{
    PendingOperation pending(*this, m_running);
    m_archive->setEnabled(false);
    m_cancel->setEnabled(false);
    m_archive->setText(QStringLiteral("Archiving…"));
    // Run takes its vector by value, so the run works on a copy and m_items stays with the sheet.
    QCoro::Task<ArchiveBalance> running = m_run(m_items);
    const ArchiveBalance balance = co_await running;
    // When finish() returns false the coroutine ends before it touches a widget, and no balance is
    // shown.
    if (!pending.finish())
        co_return;
    showBalance(balance);
}

void ArchiveSheet::showBalance(const ArchiveBalance& balance)
{
    // The first stage is hidden, not deleted. Its labels still exist, including another one named
    // "title", but texts() skips them because they are no longer visible.
    m_confirm->hide();
    auto* result = new QWidget;
    auto* column = new QVBoxLayout(result);
    column->setSpacing(10);
    QLabel* title = label(QStringLiteral("Archived"), QStringLiteral("title"));
    title->setFont(bfont(this, TextStyle::headline));
    column->addWidget(title);
    for (const ArchiveBalance::Line& line : balance.resultLines())
        column->addWidget(label(statusText::outcome(line.ok, line.text), QStringLiteral("line")));
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(done, 0, Qt::AlignRight);
    // Adding the widget to the layout gives it the sheet as parent, which then owns it.
    layout()->addWidget(result);
}

QStringList ArchiveSheet::texts() const
{
    QStringList out;
    // isVisibleTo() asks whether a label would show if the sheet did, so the result is also right
    // before the dialog is opened.
    for (QLabel* shown : findChildren<QLabel*>())
        if (!shown->objectName().isEmpty() && shown->isVisibleTo(this))
            out << shown->text();
    return out;
}

} // namespace tavrin
