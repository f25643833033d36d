#pragma once

// The middle column: the list's title in its colour, its header actions or (without any) its
// hint, one sentence of subtitle, and below them the list widget registered for the list,
// filling the rest of the column's height. A list widget is its own scroll area (an item view);
// one that is not gets a scroll area here, so that no scroll area ever stands in another.

#include "Tavrin/Store/MainList.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace tavrin {

class KitLabel;
class MainRegistry;
class RowListView;
class ShellTexts;
class WibbeltStore;

class ListColumn final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListColumn)
public:
    ListColumn(WibbeltStore& store, const MainRegistry& registry, const ShellTexts& texts, QWidget* parent = nullptr);

    // Reads the store again; a change of list builds the new list's widget.
    void refresh();

    MainList list() const { return m_list; }
    QString title() const;
    QString hint() const;
    QString subtitle() const;
    // The labels of the header actions shown, in order.
    QStringList actionLabels() const { return m_actionLabels; }
    // Clicks the header action with this label; false when none is shown.
    bool trigger(const QString& label);
    // The registered list widget, nullptr when the list has none yet.
    QWidget* listWidget() const { return m_listWidget; }
    // What stands below the header: the list widget, or the scroll area that holds it, or the
    // empty line of a list without a widget.
    QWidget* listArea() const { return m_listArea; }
    // The empty line shown for a list without a widget; empty when none is shown.
    QString emptyLine() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static QWidget* scrolling(QWidget* list);
    void showList(MainList list);
    void showHeader();
    void fitTitleRow();
    void showEmptyLine();

    WibbeltStore& m_store;
    const MainRegistry& m_registry;
    const ShellTexts& m_texts;
    MainList m_list;
    KitLabel* m_title;
    KitLabel* m_hint;
    QWidget* m_actions;
    QHBoxLayout* m_actionRow;
    QBoxLayout* m_titleRow = nullptr;
    KitLabel* m_subtitle;
    QVBoxLayout* m_body;
    QPointer<QWidget> m_listWidget;
    QPointer<QWidget> m_listArea;
    QPointer<RowListView> m_emptyList;
    QStringList m_actionLabels;
};

} // namespace tavrin
