/*
 * Shows the end-of-day entry of a project and starts the two ways to deal with it. update() keeps
 * the entry and shows its summary; the buttons read the kept entry when clicked and start the
 * agent or a terminal in its folder through the DesktopOpener.
 */
#include "Tavrin/Doorman/Views/UnsavedSection.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/PageSection.h"
#include "Tavrin/Doorman/DoormanPageTexts.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "common/PlatformText.h"

#include <QVBoxLayout>

namespace tavrin {

// Handed to the agent as its whole instruction, so the limits on what it may commit, push or
// discard stand in this text.
const QString UnsavedSection::savePrompt = QStringLiteral(
    "End of day: save the open work in this repo. Check git status and git diff, group related changes into "
    "sensible commits (no secrets, no build leftovers), and push the current branch if a remote exists. Ask "
    "before you discard anything.");

UnsavedSection::UnsavedSection(DesktopOpener& desktop, QWidget* parent)
    : QWidget(parent),
      m_desktop(desktop),
      m_summary(new KitLabel),
      m_save(new LinkButton(QStringLiteral("Save with Claude"), 13)),
      m_terminal(new LinkButton(QStringLiteral("Terminal"), 13))
{
    m_summary->points(13).wrapping();
    liveReachArea::sendsAtOnce(m_save); // the agent commits and pushes
    m_save->setToolTip(PlatformText::shown(
        QStringLiteral("Opens Claude Code in Terminal: creates commits and pushes — you see every step")));
    QVBoxLayout* layout = PageSection::titled(*this, QStringLiteral("Not saved yet"));
    layout->addWidget(m_summary);
    layout->addLayout(PageSection::buttonRow({m_save, m_terminal}));
    // The folder comes from the entry of the last update(), not from the time of connecting;
    // without an entry nothing starts.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_entry)
            m_desktop.startAgent(m_entry->path, savePrompt, QStringLiteral("claude"));
    });
    connect(m_terminal, &QPushButton::clicked, this, [this] {
        if (m_entry)
            m_desktop.openTerminal(m_entry->path);
    });
    hide();
}

void UnsavedSection::update(const std::optional<Feierabend::Entry>& entry)
{
    m_entry = entry;
    setVisible(entry.has_value());
    if (!entry)
        return;
    m_summary->setText(PlatformText::shown(entry->summary()));
    // The terminal is there for every entry, the save button only for those offersSave accepts.
    m_save->setVisible(DoormanPageTexts::offersSave(*entry));
}

QString UnsavedSection::summary() const
{
    return m_summary->text();
}

} // namespace tavrin
