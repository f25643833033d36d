/*
 * Shows one of two centred children: an icon with title, text and AI button, or the prompt for
 * choosing a folder. The constructor builds both once; show() then switches between them and fills
 * in the texts. The AI button searches for the string given to the latest show(), and the prompt's
 * request opens the folder picker.
 */
#include "Tavrin/Projects/Views/ProjectListEmptyState.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Projects/AISearchStore.h"
#include "Tavrin/Store/Views/ChooseFolderPrompt.h"
#include "Tavrin/Store/Views/FolderPicker.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

ProjectListEmptyState::ProjectListEmptyState(WibbeltStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_placeholder(new QWidget(this)),
      m_icon(new SymbolIcon(QStringLiteral("tray"), 34, true, m_placeholder)),
      m_title(new QLabel(m_placeholder)),
      m_text(new QLabel(m_placeholder)),
      m_ask(new QPushButton(m_placeholder)),
      m_prompt(new ChooseFolderPrompt(this))
{
    setObjectName(QStringLiteral("projectListEmpty"));
    m_icon->setTone(KitLabel::Tone::secondary);
    m_title->setFont(bfont(this, TextStyle::title3));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_text->setFont(bfont(this, TextStyle::callout));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    Color::setTextColor(m_text, Color::secondary(palette()));
    // Fixed widths, so that the wrapped texts are laid out at their full height.
    m_title->setFixedWidth(440);
    m_text->setFixedWidth(440);
    auto* column = new QVBoxLayout(m_placeholder);
    column->setSpacing(8);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addWidget(m_text);
    column->addWidget(m_ask, 0, Qt::AlignHCenter);
    m_prompt->setMaximumWidth(460);

    auto* outer = new QVBoxLayout(this);
    // Equal stretches above and below centre whichever child is visible, as a hidden one takes no
    // room.
    outer->addStretch();
    outer->addWidget(m_placeholder, 0, Qt::AlignHCenter);
    outer->addWidget(m_prompt, 0, Qt::AlignHCenter);
    outer->addStretch();
    // m_search is read at the click, not when connecting, so the latest search is sent.
    connect(m_ask, &QPushButton::clicked, this, [this] { m_store.attachOnce<AISearchStore>().aiSearch(m_search); });
    connect(m_prompt, &ChooseFolderPrompt::chooseFolderRequested, this, [this] { folderPicker::choose(m_store); });
}

// Fills in the contents and doesn't make the widget itself visible. It hides QWidget::show() for
// callers of this class, who need setVisible(true) for that.
void ProjectListEmptyState::show(const ListTexts::EmptyState& state, const QString& search, bool aiSearching)
{
    using Kind = ListTexts::EmptyState::Kind;
    m_search = search;
    // Exactly one child is visible. The placeholder's texts are set in either case, which does no
    // harm while it is hidden.
    const bool prompt = state.kind == Kind::ChooseFolder;
    m_prompt->setVisible(prompt);
    m_placeholder->setVisible(!prompt);
    m_icon->setSymbol(state.symbol);
    m_title->setText(state.title);
    m_text->setText(state.description);
    // A wrapped label's size hint guesses its width; at the fixed width it needs this height.
    m_title->setMinimumHeight(m_title->heightForWidth(m_title->width()));
    m_text->setMinimumHeight(m_text->heightForWidth(m_text->width()));
    // The offer belongs to a search without hits only. During an AI search it shows "…" without an
    // icon, but whether it can be clicked is decided by the state alone.
    m_ask->setVisible(state.kind == Kind::Search);
    m_ask->setText(aiSearching ? QStringLiteral("…") : QStringLiteral("Search with AI"));
    m_ask->setIcon(aiSearching ? QIcon()
                               : QIcon(Icons::pixmap(QStringLiteral("sparkles"), 14, Color::secondary(palette()))));
    m_ask->setEnabled(state.searchEnabled);
}

QString ProjectListEmptyState::title() const
{
    return m_title->text();
}

} // namespace tavrin
