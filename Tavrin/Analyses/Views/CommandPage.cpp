/*
 * Shows one command's text in an editor and writes it back through the prompt store. The page
 * keeps only the command's name and looks the command up again whenever it needs it, so status,
 * path and the Save button follow the store's current listing. The text goes into the editor once,
 * by fillFromStore(), when the page is visible and the command is found; from then on m_text
 * mirrors the editor. Each change of text, listing, message or busy state ends in refresh(), which
 * derives the widgets' state from the members.
 */
#include "Tavrin/Analyses/Views/CommandPage.h"

#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/Analyses/PromptTexts.h"
#include "Tavrin/Analyses/Views/DetailHeader.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PendingOperation.h"
#include "common/PlatformText.h"
#include "common/StatusText.h"
#include "portfolio-library/HandedText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

CommandPage::CommandPage(WibbeltStore& store, QString name, QWidget* parent)
    : QWidget(parent),
      m_prompts(store.slice<PromptLibraryStore>()),
      m_desktop(store.desktop()),
      m_name(std::move(name)),
      m_header(new DetailHeader(this)),
      m_editor(new QPlainTextEdit(this)),
      m_save(new QPushButton(QStringLiteral("Save"), this)),
      m_reveal(new QPushButton(PlatformText::onControl(QStringLiteral("Show in Finder")), this)),
      m_messageLabel(new QLabel(this))
{
    m_editor->setMinimumHeight(320);
    // The style sheet selects by this name, which keeps the border and padding off the editor's
    // child widgets.
    m_editor->setObjectName(QStringLiteral("commandText"));
    m_editor->setStyleSheet(QStringLiteral("#commandText { border: 1px solid rgba(128, 128, 128, 31); "
                                           "border-radius: 6px; padding: 6px; }"));
    m_save->setDefault(true);
    // A disabled button does not answer its shortcut, so refresh() governs the key together with
    // the click.
    m_save->setShortcut(QKeySequence::Save);
    m_messageLabel->setObjectName(QStringLiteral("message"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setForegroundRole(QPalette::PlaceholderText);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_save);
    buttons->addWidget(m_reveal);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    layout->addWidget(m_header);
    layout->addWidget(m_editor, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_messageLabel);
    layout->addWidget(prose(QStringLiteral("A command Claude Code already knew — it stays where it is and is "
                                           "edited here directly. Codex doesn’t see it; for that, create it "
                                           "as a new prompt."),
                            this));
    layout->addStretch();
    m_fonts.add(m_editor, 12, QFont::Normal, FontDesign::monospaced);
    m_fonts.add(m_messageLabel, 12);
    m_fonts.apply(this);

    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // fillFromStore() sets m_text before it fills the editor, so the signal caused by filling
        // stops here and only a real difference counts as an edit.
        if (m_editor->toPlainText() == m_text)
            return;
        m_text = m_editor->toPlainText();
        refresh();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_reveal, &QPushButton::clicked, this, [this] {
        if (const auto found = command())
            m_desktop.showFile(found->path);
    });
    connect(&m_prompts, &PromptLibraryStore::listingChanged, this, [this] {
        fillFromStore(); // a command not found at first is tried again
        refresh();
    });
    refresh();
    ScaleFollower::follow(this, [this] { m_fonts.apply(this); });
}

// Gives a copy of the first command with this name, or nothing while the listing has none. The
// copy stays valid if the listing changes during a save.
std::optional<PromptLibrary::Command> CommandPage::command() const
{
    for (const auto& command : m_prompts.claudeCommands())
        if (command.name == m_name)
            return command;
    return std::nullopt;
}

QCoro::Task<> CommandPage::save()
{
    const auto found = command();
    // The shortcut and other callers can ask at any time: a save under way, a missing command or
    // an unchanged text ends the call without a message.
    if (m_busy || !found || m_text == found->text)
        co_return;
    // Refused whole before the file; the words stay in the editor.
    if (!handedText::fits(m_text)) {
        m_message = statusText::failure(handedText::refusedWhole(QStringLiteral("Not saved"), m_text.size()));
        refresh();
        co_return;
    }
    PendingOperation pending(*this, m_busy);
    refresh();
    auto saving = m_prompts.saveCommand(*found, m_text);
    std::optional<QString> result = co_await saving;
    // When finish() says no, the coroutine leaves without touching the page's members again.
    if (!pending.finish())
        co_return;
    // An empty result also clears the message of an earlier failure, and refresh() then hides the
    // label.
    m_message = std::move(result);
    refresh();
}

void CommandPage::showEvent(QShowEvent* event)
{
    fillFromStore();
    QWidget::showEvent(event);
}

void CommandPage::fillFromStore()
{
    // Fills once only, so a later listing cannot overwrite what has been typed. A hidden page
    // waits for its show event, during which isVisible() is already true.
    if (m_loaded || !isVisible())
        return;
    const auto found = command();
    if (!found)
        return;
    m_loaded = true;
    m_text = found->text;
    m_editor->setPlainText(m_text);
    refresh();
}

void CommandPage::refresh()
{
    const auto found = command();
    m_header->set(promptTexts::commandStatusWord(found, m_text), u'/' + m_name,
                  found ? std::optional<QString>(found->path) : std::nullopt);
    // The comparison is with the store's text and not with the text first loaded: once the listing
    // carries the saved words, the button goes grey.
    m_save->setEnabled(!m_busy && found && m_text != found->text);
    m_reveal->setVisible(found.has_value());
    m_messageLabel->setText(m_message.value_or(QString()));
    m_messageLabel->setVisible(m_message.has_value());
}

} // namespace tavrin
