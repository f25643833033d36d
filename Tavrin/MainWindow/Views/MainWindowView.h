#pragma once

// The main window itself: the sidebar beside either the list and detail columns or, for the
// project table, the calendar and the tool pages, one full-width page. What it shows follows
// the store's mainList, mainSelection and mainTab alone. Its frame is kept in the view state and
// comes back when the window is built again, also after a restart. It is a window root of the
// interface text size; Ctrl+W closes it and Ctrl+Q quits the application.
//
// Each part re-reads only when what it reads changed: the route (wide page, list, detail page)
// on the navigation; a list's badge, subtitle and header actions once per turn of the event loop
// in which one of the signals its feature named fired (ShellTexts); the status bar by itself.

#include "Tavrin/Store/StoreAspect.h"

#include <QMainWindow>
#include <QPointer>

class QColor;
class QMenu;
class QSplitter;
class QToolBar;

class QScreen;

namespace tavrin {

class DetailColumn;
class ListColumn;
class MainRegistry;
class ShellTexts;
class WidePageHeader;
class Sidebar;
class WibbeltStore;

class MainWindowView final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowView)
public:
    explicit MainWindowView(const MainRegistry& registry, QWidget* parent = nullptr);
    ~MainWindowView() override;

    // Reads the store again, every part of the window.
    void refresh();

    // The badges and live subtitles of the lists.
    ShellTexts& texts() const { return *m_texts; }
    Sidebar& sidebar() const { return *m_sidebar; }
    ListColumn& listColumn() const { return *m_list; }
    DetailColumn& detailColumn() const { return *m_detail; }
    // True while a full-width page stands in place of the list and detail columns.
    bool isWide() const { return m_wideShown; }
    // The full-width page, nullptr when none is registered for the route.
    QWidget* widePage() const { return m_widePage; }
    WidePageHeader& wideHeader() const { return *m_wideHeader; }
    static QString frameKey();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void storeChanged(StoreAspects aspects);
    // The wide page or the list and detail columns; the list column only after `navigated`.
    void showRoute(bool navigated);
    void placeRoute(bool navigated);
    void buildToolbar();
    QMenu* buildToolsMenu(const QColor& ink);
    void addWindowKeys();
    QWidget* shownPage() const;
    void leaveSearchForPage();
    void showWide(bool wide);
    void placeColumns(int sidebar);
    void saveFrame() const;
    void restoreFrame();
    void fitInto(const QScreen* screen);
    void fitFrame();

    WibbeltStore& m_store;
    const MainRegistry& m_registry;
    ShellTexts* m_texts;
    QSplitter* m_splitter;
    Sidebar* m_sidebar;
    ListColumn* m_list;
    DetailColumn* m_detail;
    QWidget* m_wideHost;
    WidePageHeader* m_wideHeader;
    QWidget* m_wideBlank; // fills the room of a wide route that hosts no page
    QPointer<QWidget> m_widePage;
    QString m_wideRoute;
    bool m_wideShown = false;
    // The window's first placement on the screen waits for the window manager's frame: its size is
    // known only then.
    bool m_fitFrame = false;
};

} // namespace tavrin
