#include "common/DestructiveCommands.h"

namespace tavrin::destructiveCommands {

// Each rule matches captions written in the features' buttons, menus and confirmations: a caption
// changed there must still match a rule, or the live link would press it. Where they stand:
//   move to trash: Analyses/PromptPage, Disk/DiskAreaPage, Mail/MailConversationAction
//   delete: Analyses/CalibrationTexts, PromptPage; Callouts/AreaPage, CalloutPage; Goals/TodoPage;
//     Lifecycle/DeleteWarning; Mail/MailPage, MailRows, MailSettingsPane; Projects/ProjectMenu, RowMenu,
//     RemoteRepoTexts, TableCells, ProjectPage, RemoteDeleteDialog
//   archive: Callouts/CalloutEdits, CalloutPage; Projects/ProjectMenu, RemoteRepoTexts, TableCells,
//     RemoteConfirmations; Lifecycle/RemoteProposal; Steering/SteeringTexts, ArchiveSheet, SteeringBar
//   empty trash: Disk/DiskText, EmptyTrash
//   apply: Cloudflare/CloudflareAdviceText
//   stop: Disk/BrowserStopQuestion, AdvicePage, ProjectLinks; Doorman/DoormanPageTexts, RunningSection;
//     Hygiene/HygieneViews, MacPage, ProcessRow; Projects/RowMenu; Steering/SteeringViews
//   trash: DevSpace/DiskOffer; Disk/StorageSection; Lifecycle/TrashSheet
//   remove: Callouts/AreaPage; Display/TrmnlSettingsPane; Goals/GoalEditor; Hygiene/AgentRightsPage,
//     CleanupPage; Ideas/MirevoPage; Mail/MailSettingsPane; Projects/FolderRowView, FoldersPane;
//     Steering/WorkStepButtons; the beta kit's QVNBugReportWizard
//   discard: Callouts/CalloutPage, Ideas/MirevoPage, Missions/MissionTabText
//   free up: Disk/DiskText, FreeConfirm, DiskAreaPage, FreePicker, FreeQueuePage, LeftoverPage, VolumePage
//   clean up: Leftovers/AttachmentsTexts, AttachmentsPackageView, AttachmentsSection; MainWindow/SidebarGroups
//   forget: Callouts/CalloutFollowUp; revoke: Hygiene/FreigabenPage; uninstall: none yet
//   retire: Lifecycle/ResonancePage, Projects/ProjectMenu
//   merge: Doorman/DoormanRow, TwinSection; Lifecycle/ResonancePage; Projects/RowMenu;
//     Steering/SteeringTexts, DecisionBlock, QuickVerdicts; Brain/BrainInspector
//   reset: Settings/AppHotKeyRow, GeneralPane; fresh settings: App/AppDelegate
//   replace, write again: Ideas/MirevoPage
//   undo: Cloudflare/CloudflareAdviceText; Mail/MailActionLine, MailProposalSection, MailRunsPage,
//     MailSortPage; Phone/RemoteOrderRow; Projects/RowMenu; Steering/DecisionBlock, SteeringBar;
//     the beta kit's QVNScreenshotAnnotationEditor
//   install: Hygiene/Autostart; Settings/ToolRows, ToolCheckBlock
//   quit: App/AppDelegate, MainWindow/MainWindowView, MenuBar/MenuBarPanel
//   shut down: Hygiene/SimulatorPage, StillRunningRows
//   turn off: Cloudflare/CloudflareZoneText; Hygiene/AutostartPage, AutostartRows
const QStringList& patternSources()
{
    static const QStringList sources{
        QStringLiteral(R"(\bmove\s+to\s+trash\b)"),
        QStringLiteral(R"(\bdelete\b)"),
        QStringLiteral(R"(\barchive\b)"),
        QStringLiteral(R"(\bempty\s+trash\b)"),
        QStringLiteral(R"(\bapply\b)"),
        QStringLiteral(R"(\bstop\b)"),
        // Removal and its kin: files, rows, rules, keys, drafts.
        QStringLiteral(R"(\btrash\b)"),
        QStringLiteral(R"(\bremove\b)"),
        QStringLiteral(R"(\bdiscard\b)"),
        QStringLiteral(R"(\bfree\s+up\b)"),
        QStringLiteral(R"(\bclean\s*up\b)"),
        QStringLiteral(R"(\bforget\b)"),
        QStringLiteral(R"(\brevoke\b)"),
        QStringLiteral(R"(\buninstall\b)"),
        // Projects leave the list or merge into another.
        QStringLiteral(R"(\bretire\b)"),
        QStringLiteral(R"(\bmerge\b)"),
        // Overwriting what is kept.
        QStringLiteral(R"(\breset\b)"),
        QStringLiteral(R"(\bfresh\s+settings\b)"),
        QStringLiteral(R"(\breplace\b)"),
        QStringLiteral(R"(\bwrite\s+again\b)"),
        QStringLiteral(R"(\bundo\b)"),
        QStringLiteral(R"(\binstall\b)"),
        // Ending what runs: the program itself, machines, jobs, agents.
        QStringLiteral(R"(\bquit\b)"),
        QStringLiteral(R"(\bshut\s*down\b)"),
        QStringLiteral(R"(\bturn\s+off\b)"),
    };
    return sources;
}

} // namespace tavrin::destructiveCommands
