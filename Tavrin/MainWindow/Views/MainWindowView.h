#pragma once

// The main window itself: the sidebar beside either the list and detail columns or, for the
// project table, the calendar and the tool pages, one full-width page. What it shows follows
// the store's mainList, mainSelection and mainTab alone. Its frame is kept in the view state and
// comes back when the window is built again, also after a restart. It is a window root of the
// interface text size; Ctrl+W closes it and Ctrl+Q quits the application.
//
// Each part re-reads only when what it reads changed: the route (wide page, list, detail page)
// on the navigation; the badges, subtitles and hints once per turn of the event loop in which
// one of their inputs changed (configuration, project cache, limits, search text and work
// days, steering rows, search documents, the doorman's findings); the status bar by itself.

#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/Store/StoreAspect.h"

#include <QMainWindow>
#include <QPointer>

class QSplitter;
class QToolBar;

namespace tavrin {

class DetailColumn;
class DetailEmptyState;
class ListColumn;
class PageRegistry;
class Sidebar;
class WibbeltStore;

class MainWindowView final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowView)
public:
    MainWindowView(WibbeltStore& store, const PageRegistry& registry, const ShellTexts& texts,
                   QWidget* parent = nullptr);
    ~MainWindowView() override;

    // Reads the store again, every part of the window.
    void refresh();

    Sidebar& sidebar() const { return *m_sidebar; }
    ListColumn& listColumn() const { return *m_list; }
    DetailColumn& detailColumn() const { return *m_detail; }
    // True while a full-width page stands in place of the list and detail columns.
    bool isWide() const { return m_wideShown; }
    // The full-width page, nullptr when none is registered for the route.
    QWidget* widePage() const { return m_widePage; }
    // The readable name of what the window shows.
    QString screenName() const;

    static QString frameKey();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void storeChanged(StoreAspects aspects);
    void connectTextInputs();
    // Reads the texts at the end of this turn of the event loop, once for every input that moved.
    void textsMayHaveChanged();
    void readTexts();
    // The wide page or the list and detail columns; the list column only after `navigated`.
    void showRoute(bool navigated);
    void placeRoute(bool navigated);
    void buildToolbar();
    void addWindowKeys();
    QWidget* shownPage() const;
    void leaveSearchForPage();
    void showWide(bool wide);
    void placeColumns(int sidebar);
    void saveFrame() const;
    void restoreFrame();

    WibbeltStore& m_store;
    const PageRegistry& m_registry;
    const ShellTexts& m_texts;
    QSplitter* m_splitter;
    Sidebar* m_sidebar;
    ListColumn* m_list;
    DetailColumn* m_detail;
    QWidget* m_wideHost;
    DetailEmptyState* m_wideEmpty;
    QPointer<QWidget> m_widePage;
    QString m_wideRoute;
    bool m_wideShown = false;
    // The search text and work days the texts were last read with.
    QString m_textsSearch;
    qint64 m_textsDays = 0;
    bool m_textsDue = false;
};

} // namespace tavrin
