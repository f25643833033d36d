/*
 * Shows what a ToolCheckSession knows about the tools and passes the user's wish to install one
 * back to it. The session owns the state and announces each change with one signal; refresh then
 * updates the spinner, the rows and the output together. A click on an install button goes through
 * offerInstall to the asker, and only the asker's confirmed callback starts the installation. Rows
 * and output are compared with what is already on display, so a signal that alters one leaves the
 * other untouched.
 */
#include "Tavrin/Settings/Views/ToolCheckBlock.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Settings/ToolCheckSession.h"
#include "common/PlatformText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tavrin {

using toolRows::ToolRow;

namespace {

// The lead and the command are escaped because the message is HTML: a command such as "a && b < c"
// would otherwise be read as markup instead of being shown character by character.
void askInBox(QWidget& parent, const toolRows::InstallQuestion& question, std::function<void()> confirmed)
{
    // The command on one unbroken line, so that it reads as it will run.
    Confirmation::askThen(parent,
                          {.title = PlatformText::shown(question.message),
                           .message = QStringLiteral("<p>") + question.lead.toHtmlEscaped()
                               + QStringLiteral("</p><pre>") + question.command.toHtmlEscaped()
                               + QStringLiteral("</pre>"),
                           .confirm = QStringLiteral("Install")},
                          std::move(confirmed));
}

// Returns an icon without a parent; the layout in makeRow takes it over. An optional tool that is
// missing leaves the switch and gets the plain circle, without a warning color.
SymbolIcon* markIcon(ToolRow::Mark mark)
{
    switch (mark) {
    case ToolRow::Mark::found: {
        auto* icon = new SymbolIcon(QStringLiteral("checkmark.circle.fill"), 16);
        icon->setColor(Color::systemGreen());
        return icon;
    }
    case ToolRow::Mark::missingNeeded: {
        auto* icon = new SymbolIcon(QStringLiteral("exclamationmark.circle.fill"), 16);
        icon->setColor(Color::systemOrange());
        return icon;
    }
    case ToolRow::Mark::missingOptional:
        break;
    }
    auto* icon = new SymbolIcon(QStringLiteral("circle"), 16);
    icon->setTone(KitLabel::Tone::secondary);
    return icon;
}

// The text can be selected with the mouse, so that a problem can be copied out.
KitLabel* orangeNote(const QString& text)
{
    auto* label = new KitLabel(text);
    label->style(TextStyle::caption).color(Color::systemOrange()).wrapping();
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// The session is a child of the block and lives as long as it does. The default asker opens a
// dialog over the block; setAsker replaces it, and offerInstall reads m_ask at each click, so the
// replacement counts from then on.
ToolCheckBlock::ToolCheckBlock(ToolCheck::Environment environment, QWidget* parent)
    : QWidget(parent),
      m_session(new ToolCheckSession(std::move(environment), this)),
      m_ask([this](const toolRows::InstallQuestion& question, std::function<void()> confirmed) {
          askInBox(*this, question, std::move(confirmed));
      }),
      m_scanning(paneParts::spinner(60)),
      m_rows(new QVBoxLayout),
      m_output(new QPlainTextEdit)
{
    auto* block = new QVBoxLayout(this);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(8);
    block->addWidget(
        paneParts::note(QStringLiteral("What Tavrin uses on this computer. Nothing is installed without your click.")));
    block->addWidget(m_scanning);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    block->addLayout(m_rows);

    m_output->setObjectName(QStringLiteral("installOutput"));
    m_output->setAccessibleName(QStringLiteral("Installation output"));
    m_output->setReadOnly(true);
    m_output->setLineWrapMode(QPlainTextEdit::WidgetWidth); // the command line is read whole
    m_output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_output->setMinimumHeight(120);
    m_output->setMaximumHeight(200);
    // Hidden until refresh finds output, so the empty field takes no room before the first
    // installation.
    m_output->hide();
    block->addWidget(m_output);

    // Connected before the scan starts, so that no change it reports can be missed.
    connect(m_session, &ToolCheckSession::changed, this, &ToolCheckBlock::refresh);
    m_session->scan();
}

// Looks the tool up by id in the session's present statuses, because the row that was clicked may
// be older than they are. An id that is no longer listed does nothing.
void ToolCheckBlock::offerInstall(const QString& id)
{
    for (const ToolCheck::Status& status : m_session->statuses()) {
        if (status.id() != id)
            continue;
        const ToolCheck::InstallCommand command = m_session->command(status.tool);
        // Without a complete command there is nothing to confirm, and while an installation runs
        // no second question is put.
        if (command.missing || m_session->running())
            return;
        // The session refuses a second install and a tool found meanwhile.
        m_ask(toolRows::installQuestion(status.tool, command), [this, id] { m_session->install(id); });
        return;
    }
}

// Runs on every change of the session. The spinner shows until the first scan is done, and the
// output field stays visible as long as the session holds any lines.
void ToolCheckBlock::refresh()
{
    m_scanning->setVisible(!m_session->scanned());
    showRows(m_session->rows());
    const QStringList& output = m_session->output();
    m_output->setVisible(!output.isEmpty());
    const QString text = output.join(QLatin1Char('\n'));
    // Setting the text resets the cursor and the scroll position, so an unchanged text is left
    // alone and the user can keep reading further up. New text scrolls to its end, where the
    // latest line is.
    if (m_output->toPlainText() != text) {
        m_output->setPlainText(text);
        m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
    }
}

// Rebuilt only when a row reads differently: output lines arrive far more often.
void ToolCheckBlock::showRows(const QList<ToolRow>& rows)
{
    if (rows == m_shownRows)
        return;
    // Kept as a copy for the next comparison; without it each output line would rebuild all rows,
    // and a button could vanish under the mouse.
    m_shownRows = rows;
    WidgetSwap::clear(*m_rows);
    for (const ToolRow& row : rows)
        m_rows->addWidget(makeRow(row));
}

QWidget* ToolCheckBlock::makeRow(const ToolRow& row)
{
    auto* widget = new QWidget;
    // The id makes the row findable by name: a row with the id "git" becomes "tool-git", and its
    // button "install-git".
    widget->setObjectName(QStringLiteral("tool-") + row.id);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(markIcon(row.mark), 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new KitLabel(row.title);
    title->points(13);
    texts->addWidget(title);
    texts->addWidget(paneParts::note(row.purpose));
    if (row.problem)
        texts->addWidget(orangeNote(*row.problem));
    line->addLayout(texts, 1);
    line->addSpacing(8);
    // A null control means the row ends after its texts.
    if (QWidget* control = makeControl(row))
        line->addWidget(control, 0, Qt::AlignTop);
    return widget;
}

// Gives each state of a row its right-hand side: nothing, a spinner, a text naming what is needed,
// or the button, which is the case that leaves the switch.
QWidget* ToolCheckBlock::makeControl(const ToolRow& row)
{
    switch (row.control) {
    case ToolRow::Control::none:
        return nullptr;
    case ToolRow::Control::progress:
        return paneParts::spinner(40);
    case ToolRow::Control::needsInstaller: {
        auto* needs = new KitLabel(row.needs);
        needs->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
        return needs;
    }
    case ToolRow::Control::install:
        break;
    }
    auto* install = new QPushButton(QStringLiteral("Install…"));
    install->setObjectName(QStringLiteral("install-") + row.id);
    install->setEnabled(row.installEnabled);
    // The id is copied into the handler, since the row is only a reference and may be gone by the
    // time of the click. The connection ends with the button when the rows are rebuilt.
    connect(install, &QPushButton::clicked, this, [this, id = row.id] { offerInstall(id); });
    return install;
}

} // namespace tavrin
