/*
 * Connects the prompt, calibration and analysis features to the main window. It first attaches
 * their stores as slices of the main store, then registers the sidebar list, the pages, the
 * calibration tool and the bridge commands that work with them. The widget factories are closures
 * that create a view when called and hold the main store by reference, so that store has to
 * outlive them. confirmSetup() is handed to the analysis store, which gets its question to the
 * user that way without knowing the window.
 */
#include "Tavrin/Analyses/Views/AnalysesViews.h"

#include "Tavrin/Analyses/AnalysisBridge.h"
#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Analyses/CalibrationStore.h"
#include "Tavrin/Analyses/PromptBridge.h"
#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/Analyses/Views/CalibrationView.h"
#include "Tavrin/Analyses/Views/CommandPage.h"
#include "Tavrin/Analyses/Views/PromptPage.h"
#include "Tavrin/Analyses/Views/PromptsList.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// A question over the main window stands before the first agent run that may install and build
// inside a project. The run waits for the answer without a nested event loop; a box that goes
// unanswered with its window reads as no.
QCoro::Task<bool> confirmSetup(AnalysisStore::DiscoveredProject project)
{
    // The window is shown before it is asked for, because the question needs it as its parent.
    // Without a window nobody can answer, which counts as no.
    MainWindow::show();
    QWidget* window = MainWindow::window();
    if (!window)
        co_return false;
    Confirmation::Question question{
        .title = QStringLiteral("Setup check"),
        .message = QStringLiteral("Let the AI agent install dependencies and run builds inside “") + project.name
            + QStringLiteral("”?\n\nIt works in ") + project.path
            + QStringLiteral(" and may change files there. You are asked once per project."),
        .confirm = QStringLiteral("Yes"),
        .cancel = QStringLiteral("No")};
    const Confirmation::Choice choice = co_await Confirmation::answer(*window, std::move(question));
    // Every outcome other than an explicit confirmation is a no.
    co_return choice == Confirmation::Choice::confirmed;
}

} // namespace

void registerAnalysesViews(MainRegistry& registry)
{
    // The closures below capture this reference and not the registry, which they do not need once
    // registration is over.
    WibbeltStore& store = registry.store();
    registry.attachSlice<PromptLibraryStore>(PromptLibrary::standard());
    registry.attachSlice<CalibrationStore>();
    // The confirmation is set in the same step as the slice is attached, so the store has its
    // question before registration goes on.
    registry.attachSlice<AnalysisStore>().setSetupConfirmation(confirmSetup);

    MainListEntry prompts{.section = SidebarSection::Tools};
    prompts.widget = [&store]() -> QWidget* { return new PromptsList(store); };
    // "+" is the page name of a prompt not saved yet, so this action opens the prompt page through
    // the same route as an existing prompt.
    prompts.headerActions = [&store] {
        return std::vector{HeaderAction::selecting(store, QStringLiteral("New Prompt"),
                                                   PromptLibraryStore::routeOf(QStringLiteral("+")))};
    };
    // The library's prompts and then the commands Claude Code already had, one row each.
    prompts.rowCount = [&store](const QDateTime&) {
        // Looked up on each call rather than captured, so the count follows the current listings
        // and a missing slice is noticed.
        const PromptLibraryStore* library = store.findSlice<PromptLibraryStore>();
        // 12 prompts and 3 commands give 15 rows. Without the slice the result is -1, which stays
        // distinct from an empty library's 0.
        return library ? library->prompts().size() + library->claudeCommands().size() : qsizetype(-1);
    };
    // Moves the entry away, so its members have to be set before this line.
    registry.lists().add(MainList::Prompts, std::move(prompts));

    registry.pages().add(RouteKind::Prompt,
                         [&store](const QString& name) -> QWidget* { return new PromptPage(store, name); });
    registry.pages().add(RouteKind::Command,
                         [&store](const QString& name) -> QWidget* { return new CommandPage(store, name); });

    registry.tools().add(MainTool::Calibrate,
                         {.symbol = QStringLiteral("scalemass"),
                          .tip = QStringLiteral("Compare pairs: Tavrin learns your standard"),
                          .toolsMenu = true,
                          .page = [&store]() -> QWidget* { return new CalibrationView(store); }});

    // Captures nothing and goes through the window's static function, so it depends on no store;
    // it reports success as soon as the tool has been asked for.
    registry.bridge().addNavigation(QStringLiteral("calibration"), [](const auto&) {
        MainWindow::showTool(MainTool::Calibrate);
        return NavigationResult{true, QStringLiteral("opened calibration")};
    });

    registry.bridge().add(promptBridge);
    registry.bridge().add(analysisBridge);
}

} // namespace tavrin
