/*
 * Turns clicks and plain confirming keys into one signal with the row's key; both go through
 * choose(), which ignores invalid and unselectable rows.
 */
#include "Tavrin/DesignKit/ChoiceList.h"

#include <QKeyEvent>

namespace tavrin {

ChoiceList::ChoiceList(QWidget* parent) : RowListView(parent)
{
    connect(this, &QAbstractItemView::clicked, this, &ChoiceList::choose);
}

ListRow ChoiceList::choice(const QString& key, const QString& title)
{
    ListRow row = ListRow::item(key, title, QString(), std::nullopt, key);
    row.titleWeight = QFont::Normal;
    row.markSpace = false;
    return row;
}

// The choice takes the key: the sheet around the list does not also take Return as its own.
void ChoiceList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The number pad's Enter carries the keypad modifier, so that one is masked out; with Ctrl or
    // Shift held the key goes to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
    const bool chooses = plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
    if (chooses && currentIndex().isValid()) {
        // The key is consumed even when choose() then turns the row down.
        event->accept();
        choose(currentIndex());
        return;
    }
    RowListView::keyPressEvent(event);
}

void ChoiceList::choose(const QModelIndex& index)
{
    if (!index.isValid() || !index.data(RowListModel::SelectableRole).toBool())
        return;
    Q_EMIT chosen(index.data(RowListModel::KeyRole).toString());
}

} // namespace tavrin
