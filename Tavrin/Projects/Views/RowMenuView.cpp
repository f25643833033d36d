/*
 * Turns menu entries into QAction objects and opens them as a context menu. popup() asks the row
 * actions for the entries, fill() adds them to the menu, and a triggered action goes back to
 * RowActions::perform() with its entry.
 */
#include "Tavrin/Projects/Views/RowMenuView.h"

#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/Projects/RowActions.h"
#include "common/PlatformText.h"

#include <QAction>
#include <QMenu>

namespace tavrin::RowMenuView {

void fill(QMenu& menu, const std::vector<RowMenuEntry>& entries, RowActions& actions)
{
    for (const RowMenuEntry& entry : entries) {
        if (entry.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(PlatformText::literalOnControl(entry.title));
        action->setEnabled(entry.enabled);
        action->setData(entry.payload);
        // The style draws a checked entry's icon only as a sunken frame, so the check mark
        // takes the symbol's place where it must be seen.
        const QString symbol = entry.checked ? QStringLiteral("checkmark") : entry.symbol;
        if (!symbol.isEmpty())
            action->setIcon(
                QIcon(Icons::pixmap(symbol, 16, menu.palette().color(QPalette::Text), menu.devicePixelRatioF())));
        action->setToolTip(entry.symbolText);
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        // The entry is captured by value because popup()'s list is gone by the time the user
        // chooses, while actions is held by reference and must outlive the menu. With the menu as
        // context, the connection ends when the menu is destroyed.
        if (entry.action != RowMenuEntry::Action::None)
            QObject::connect(action, &QAction::triggered, &menu, [&actions, entry] { actions.perform(entry); });
    }
}

void popup(RowActions& actions, const QString& idPayload, const QPoint& globalPos, QWidget* parent)
{
    const std::vector<RowMenuEntry> entries = actions.menuFor(idPayload);
    if (entries.empty())
        return;
    auto* menu = new QMenu(parent);
    // QMenu::popup() returns at once, so the menu cannot be a local variable here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fill(*menu, entries, actions);
    menu->popup(globalPos);
}

} // namespace tavrin::RowMenuView
