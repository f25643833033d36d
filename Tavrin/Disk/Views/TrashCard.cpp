/*
 * Wraps a StorageCard whose texts and visibility follow the Trash's size and the disk map. Both
 * change signals lead to refresh(), which the constructor also runs once to set the first state.
 * The button hands over to emptyTrash::ask.
 */
#include "Tavrin/Disk/Views/TrashCard.h"

#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/Views/EmptyTrash.h"
#include "Tavrin/Disk/Views/StorageCard.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TrashCard::TrashCard(DiskStore& disk, QWidget* parent)
    : QWidget(parent), m_disk(disk), m_card(new StorageCard(QStringLiteral("trashCard"), QStringLiteral("trash")))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    connect(&m_card->button(), &QPushButton::clicked, this, [this] { emptyTrash::ask(*this, m_disk); });
    connect(&disk.extras(), &AdviceExtras::changed, this, &TrashCard::refresh);
    connect(&disk, &DiskStore::mapChanged, this, &TrashCard::refresh);
    refresh();
}

void TrashCard::refresh()
{
    const auto& map = m_disk.diskMap();
    // Having no map counts as having no full access. Without texts the card hides and keeps its
    // old ones.
    const auto texts = diskText::trashCard(m_disk.extras().trashBytes(), map && map->fullAccess);
    if (texts)
        m_card->setTexts(texts->title, texts->subtitle, texts->button);
    setVisible(texts.has_value());
}

} // namespace tavrin
