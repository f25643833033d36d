/*
 * Shows how a project's note stands in the vault, from the content that VaultSectionTexts works
 * out of the vault's index. The constructor builds the fixed frame; update() fills it there and
 * again at each vaultChanged, and hides the whole section while there is no content. Button and
 * rows know their notes by relative path only, and open() joins that path with the index's root at
 * the click. m_rows never shrinks: rows that are not needed are hidden and used again later.
 */
#include "Tavrin/Callouts/Views/VaultSection.h"

#include "Tavrin/Platform/DesktopOpener.h"

#include "Tavrin/Callouts/ObsidianVault.h"
#include "Tavrin/Callouts/VaultSectionTexts.h"
#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {
namespace {

constexpr int kindColumn = 70;

} // namespace

VaultSection::VaultSection(VaultSync& vault, QString projectPath, bool titled, DesktopOpener& desktop, QWidget* parent)
    : QWidget(parent),
      m_vault(vault),
      m_path(std::move(projectPath)),
      m_desktop(desktop),
      m_openNote(new LinkButton(QStringLiteral("Open in Obsidian"), 12)),
      m_count(new KitLabel),
      m_rowList(new QVBoxLayout),
      m_more(new KitLabel)
{
    setObjectName(QStringLiteral("VaultSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    if (titled) {
        auto* title = new KitLabel(QStringLiteral("In the Vault"));
        title->points(15, QFont::Bold);
        header->addWidget(title, 0, Qt::AlignBaseline);
    }
    header->addWidget(m_openNote, 0, Qt::AlignBaseline);
    header->addStretch(1);
    column->addLayout(header);
    m_count->points(11).tone(KitLabel::Tone::secondary).wrapping();
    column->addWidget(m_count);
    m_rowList->setContentsMargins(0, 0, 0, 0);
    m_rowList->setSpacing(2);
    column->addLayout(m_rowList);
    m_more->points(11).tone(KitLabel::Tone::secondary).wrapping();
    column->addWidget(m_more);

    // The path is read at the click and not bound here, so the button opens the note that update()
    // found last.
    connect(m_openNote, &QPushButton::clicked, this, [this] { open(m_noteRelPath); });
    connect(&m_vault, &VaultSync::vaultChanged, this, &VaultSection::update);
    update();
}

// Asks for each row's own hidden flag. isVisible() would also be false for all rows while the
// section or its window is not on screen.
QList<HoverButton*> VaultSection::rows() const
{
    QList<HoverButton*> shown;
    for (HoverButton* row : m_rows)
        if (!row->isHidden())
            shown << row;
    return shown;
}

// The rows are made once and given new texts, so a new index never rebuilds the section.
void VaultSection::update()
{
    const std::optional<VaultSectionTexts::Content> content = VaultSectionTexts::content(m_vault.vaultIndex(), m_path);
    // Without content the texts and m_noteRelPath keep their last values, which does not show as
    // the whole section is hidden.
    setVisible(content.has_value());
    if (!content)
        return;
    m_noteRelPath = content->note.relPath;
    const bool linked = !content->rows.isEmpty();
    m_count->points(linked ? 11 : 12, linked ? QFont::DemiBold : QFont::Normal);
    m_count->setText(content->countLine);
    // With 2 rows made and 5 notes to show, three more are made. With 5 made and 2 to show, the
    // loop below hides rows 2 to 4.
    while (m_rows.size() < content->rows.size())
        m_rows << makeRow();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        HoverButton* row = m_rows[i];
        row->setVisible(i < content->rows.size());
        if (i >= content->rows.size())
            continue;
        const ObsidianVault::Note& note = content->rows[i];
        // The labels are told apart by their order alone: makeRow() adds the kind before the
        // title. Another KitLabel added ahead of them would shift both texts.
        const QList<KitLabel*> labels = row->content()->findChildren<KitLabel*>();
        labels[0]->setText(VaultSectionTexts::kind(note));
        labels[1]->setText(VaultSectionTexts::shownTitle(note.title));
        row->setToolTip(note.relPath);
        // The click handler from makeRow() reads this property, so a row used again opens its
        // present note.
        row->setProperty("relPath", note.relPath);
    }
    m_more->setVisible(content->moreLine.has_value());
    m_more->setText(content->moreLine.value_or(QString()));
}

// The handler is connected once per row and looks up the path at the click, so update() can give
// the row another note without connecting again.
HoverButton* VaultSection::makeRow()
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* kind = new KitLabel;
    kind->points(11).tone(KitLabel::Tone::secondary);
    kind->setFixedWidth(kindColumn);
    auto* title = new KitLabel;
    title->points(12);
    layout->addWidget(kind, 0, Qt::AlignVCenter);
    layout->addWidget(title, 1, Qt::AlignVCenter);
    auto* row = new HoverButton(line, 3);
    connect(row, &QAbstractButton::clicked, this, [this, row] { open(row->property("relPath").toString()); });
    m_rowList->addWidget(row);
    return row;
}

// Takes the index afresh, as it may have gone or have another root since the texts were filled.
// Without an index, or when openUrl() yields no link, the click does nothing.
void VaultSection::open(const QString& relPath)
{
    const std::optional<ObsidianVault::Index>& index = m_vault.vaultIndex();
    if (!index)
        return;
    if (const std::optional<QUrl> url = ObsidianVault::openUrl(index->root, ObsidianVault::Note{{}, relPath, {}}))
        m_desktop.openLink(*url);
}

} // namespace tavrin
