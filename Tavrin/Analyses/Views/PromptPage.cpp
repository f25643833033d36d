/*
 * Edits one prompt through a draft kept apart from the store. Typing goes from the fields into
 * m_draft and on to refresh(), which works out the header, buttons, message and link lines anew
 * from the draft, the store's listing and m_busy. Saving and deleting are coroutines that hand
 * m_busy to a PendingOperation while they wait, then put the store's answer into m_message. The
 * constructor leaves the fields empty; the first show event fills them, once.
 */
#include "Tavrin/Analyses/Views/PromptPage.h"

#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/Analyses/PromptTexts.h"
#include "Tavrin/Analyses/Views/DetailHeader.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PendingOperation.h"
#include "common/PlatformText.h"
#include "common/StatusText.h"
#include "portfolio-library/HandedText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QLineEdit* lineField(const QString& placeholder, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    return field;
}

} // namespace

PromptPage::PromptPage(WibbeltStore& store, QString name, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_prompts(store.slice<PromptLibraryStore>()),
      m_name(std::move(name)),
      m_header(new DetailHeader(this)),
      m_nameField(lineField(QStringLiteral("e.g. waterfall"), this)),
      m_descriptionField(lineField(QStringLiteral("Status, goal and finish date instead of tiny steps"), this)),
      m_bodyField(new QPlainTextEdit(this)),
      m_save(new QPushButton(QStringLiteral("Save"), this)),
      m_copy(new QPushButton(QStringLiteral("Copy Text"), this)),
      m_delete(new QPushButton(QStringLiteral("Delete…"), this)),
      m_messageLabel(new QLabel(this))
{
    m_bodyField->setMinimumHeight(240);
    m_bodyField->setObjectName(QStringLiteral("promptText"));
    // The selector names this one object, so the border and padding do not spread to the editor's
    // child widgets, such as its scroll bars.
    m_bodyField->setStyleSheet(QStringLiteral("#promptText { border: 1px solid rgba(128, 128, 128, 31); "
                                              "border-radius: 6px; padding: 6px; }"));
    m_save->setDefault(true);
    // A disabled button ignores its shortcut, so the save keys follow the same rule as the click.
    m_save->setShortcut(QKeySequence::Save);
    m_messageLabel->setObjectName(QStringLiteral("message"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setForegroundRole(QPalette::PlaceholderText);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_save);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_delete);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    layout->addWidget(m_header);
    layout->addWidget(labelled(QStringLiteral("Name"), m_nameField));
    layout->addWidget(
        labelled(QStringLiteral("What for (one line — both tools show it in their menu)"), m_descriptionField));
    layout->addWidget(labelled(QStringLiteral("Text"), m_bodyField), 1);
    layout->addLayout(buttons);
    layout->addWidget(m_messageLabel);
    // A new prompt has no file and no links yet: m_links stays null, which refresh() tests, and
    // Delete is hidden.
    if (m_name != promptTexts::newPromptName)
        layout->addWidget(linksBlock());
    else
        m_delete->hide();
    layout->addStretch();

    // labelled() and linksBlock() have added their own widgets to m_fonts by now, so this apply()
    // must stay below the calls that build the layout.
    m_fonts.add(m_bodyField, 13);
    m_fonts.add(m_messageLabel, 12);
    m_fonts.apply(this);

    // textEdited reports only the user's typing, not setText(), so filling the field from the
    // draft does not come back here.
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.name = text;
        refresh();
    });
    connect(m_descriptionField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.description = text;
        refresh();
    });
    // QPlainTextEdit has no signal for typing alone: textChanged also fires on setPlainText(),
    // hence the comparison with the draft.
    connect(m_bodyField, &QPlainTextEdit::textChanged, this, [this] {
        if (m_bodyField->toPlainText() == m_draft.body)
            return; // filled from the draft
        m_draft.body = m_bodyField->toPlainText();
        refresh();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_copy, &QPushButton::clicked, this, &PromptPage::copyText);
    connect(m_delete, &QPushButton::clicked, this, &PromptPage::askToDelete);
    // A change in the store renews the buttons and link lines but never the fields, so words being
    // typed survive it.
    connect(&m_prompts, &PromptLibraryStore::listingChanged, this, &PromptPage::refresh);
    refresh();
    ScaleFollower::follow(this, [this] { m_fonts.apply(this); });
}

// Looks the prompt up by the name in the route, not the one in the name field, and returns a copy.
// Empty for a new prompt, and also when the listing no longer holds the name.
std::optional<PromptLibrary::Prompt> PromptPage::original() const
{
    if (m_name == promptTexts::newPromptName)
        return std::nullopt;
    for (const auto& prompt : m_prompts.prompts())
        if (prompt.name == m_name)
            return prompt;
    return std::nullopt;
}

bool PromptPage::dirty() const
{
    return promptTexts::dirty(m_name, m_draft, original());
}

QCoro::Task<> PromptPage::save()
{
    // Checked here as well as on the button, since save() is public and can be called without it.
    if (m_busy || !promptTexts::canSave(dirty(), m_draft))
        co_return;
    // Refused whole before the file; the words stay in the editor.
    if (!handedText::fits(m_draft.body)) {
        m_message = statusText::failure(handedText::refusedWhole(QStringLiteral("Not saved"), m_draft.body.size()));
        refresh();
        co_return;
    }
    // Comes after the checks above, so a refused save never touches m_busy. The refresh() that
    // follows shows the buttons for the running operation.
    PendingOperation pending(*this, m_busy);
    refresh();
    // Tells the store which prompt is being replaced. On the page of "waterfall" with the name
    // edited to "cascade", the draft says "cascade" and previous says "waterfall"; for a new
    // prompt previous is empty.
    const std::optional<QString> previous = m_name == promptTexts::newPromptName ? std::nullopt
                                                                                 : std::optional<QString>(m_name);
    auto saving = m_prompts.savePrompt(promptTexts::normalised(m_draft), previous);
    std::optional<QString> result = co_await saving;
    if (!pending.finish()) // the main window shows the saved prompt's own page
        co_return;
    // An empty result also clears the message of an earlier attempt, and refresh() then hides the
    // label.
    m_message = std::move(result);
    refresh();
}

// Copies the draft, so edits not yet saved are included; the name and the description are not.
void PromptPage::copyText()
{
    if (m_draft.body.isEmpty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_draft.body);
    m_message = QStringLiteral("Copied — paste it with ⌘V wherever you like.");
    refresh();
}

void PromptPage::askToDelete()
{
    // Needs a stored prompt, and lets one confirmation be open at a time. m_confirmation is a
    // QPointer, so it turns null by itself when the dialog is destroyed and the question can be
    // asked again.
    if (!original() || m_confirmation)
        return;
    m_confirmation = Confirmation::askThen(*this,
                                           {.title = QStringLiteral("Delete “") + m_name + QStringLiteral("”?"),
                                            .message = QStringLiteral("The commands /") + m_name
                                                + QStringLiteral(" and $") + m_name
                                                + QStringLiteral(" disappear; the folder goes to the Trash."),
                                            .confirm = QStringLiteral("Move to Trash"),
                                            .destructive = true},
                                           [this] { deleteConfirmed(); });
}

QCoro::Task<> PromptPage::deleteConfirmed()
{
    // Gives nothing when the operation cannot start, and the call then ends without a message.
    // Otherwise it lives in the coroutine across the wait, until finish() says whether the page
    // may still be updated.
    std::optional<PendingOperation> pending = PendingOperation::start(*this, m_busy);
    if (!pending)
        co_return;
    auto deleting = m_prompts.deletePrompt(m_name);
    std::optional<QString> result = co_await deleting;
    if (!pending->finish())
        co_return;
    m_message = std::move(result);
    refresh();
}

void PromptPage::showEvent(QShowEvent* event)
{
    fillFromStore();
    QWidget::showEvent(event);
}

// Puts a small title above the input and registers its font. The layout makes the input a child of
// the block, whatever parent it had before.
QWidget* PromptPage::labelled(const QString& label, QWidget* input)
{
    auto* block = new QWidget(this);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* title = new QLabel(label, block);
    title->setWordWrap(true); // a long label takes a second line in a narrow column
    title->setForegroundRole(QPalette::PlaceholderText);
    m_fonts.add(title, 11, QFont::DemiBold);
    layout->addWidget(title);
    layout->addWidget(input);
    return block;
}

QWidget* PromptPage::linksBlock()
{
    m_links = new QWidget(this);
    auto* layout = new QVBoxLayout(m_links);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* heading = new PageHeading(QStringLiteral("Linked"), std::nullopt, {}, m_links);
    m_claudeLine = new QLabel(m_links);
    m_codexLine = new QLabel(m_links);
    for (QLabel* line : {m_claudeLine, m_codexLine}) {
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        line->setForegroundRole(QPalette::PlaceholderText);
    }
    auto* reveal = new QPushButton(PlatformText::onControl(QStringLiteral("Show in Finder")), m_links);
    reveal->setFlat(true);
    reveal->setCursor(Qt::PointingHandCursor);
    m_fonts.add(reveal, 12);
    // Uses the name in the route, so the stored file is shown even while the name field holds
    // another name.
    connect(reveal, &QPushButton::clicked, this,
            [this] { m_store.desktop().showFile(m_prompts.promptLibrary().skillFile(m_name)); });
    layout->addWidget(heading);
    layout->addWidget(m_claudeLine);
    layout->addWidget(m_codexLine);
    layout->addWidget(reveal, 0, Qt::AlignLeft);
    layout->addWidget(prose(QStringLiteral("The file lives once in Tavrin; Claude Code and Codex only see a "
                                           "link to it. Changes here apply right away in new sessions — "
                                           "Codex loads skills at start."),
                            m_links));
    return m_links;
}

void PromptPage::fillFromStore()
{
    // Later showings keep the draft as it is; filling again would throw away unsaved edits when
    // the user comes back to the page.
    if (m_loaded)
        return;
    m_loaded = true;
    // With nothing stored, the draft keeps its initial value and the fields show that.
    if (const auto stored = original())
        m_draft = *stored;
    m_nameField->setText(m_draft.name);
    m_descriptionField->setText(m_draft.description);
    m_bodyField->setPlainText(m_draft.body);
    refresh();
}

// Safe to repeat after any change: it reads the state and writes only to widgets. Whoever changes
// the draft, m_message or m_busy calls it afterwards.
void PromptPage::refresh()
{
    const bool isDirty = dirty();
    m_header->set(promptTexts::statusWord(m_name, isDirty), promptTexts::title(m_name), promptTexts::meta(m_name));
    // Save depends on the draft and Delete on the stored prompt; m_busy blocks both. Copy stays
    // usable during an operation, as it only reads the draft.
    m_save->setEnabled(!m_busy && promptTexts::canSave(isDirty, m_draft));
    m_copy->setEnabled(!m_draft.body.isEmpty());
    m_delete->setEnabled(!m_busy && original().has_value());
    m_messageLabel->setText(PlatformText::shown(m_message.value_or(QString())));
    m_messageLabel->setVisible(m_message.has_value());
    if (!m_links)
        return;
    const PromptLibrary& library = m_prompts.promptLibrary();
    // The links belong to the stored name. For "waterfall" the two lines get "/waterfall" for
    // Claude Code and "$waterfall" for Codex.
    const PromptLinks links = m_prompts.linksOf(m_name);
    const auto claude = promptTexts::linkLine(QStringLiteral("Claude Code"), u'/' + m_name, links.claude,
                                              library.claudeLink(m_name));
    const auto codex = promptTexts::linkLine(QStringLiteral("Codex"), u'$' + m_name, links.codex,
                                             library.codexLink(m_name));
    // The weight depends on the state of the link, so these fonts are set here and not registered
    // with m_fonts.
    for (const auto& [label, line] : {std::pair{m_claudeLine, claude}, std::pair{m_codexLine, codex}}) {
        label->setText(line.text);
        label->setFont(bfont(this, 12, line.emphasised ? QFont::DemiBold : QFont::Normal));
    }
}

} // namespace tavrin
