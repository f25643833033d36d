/*
 * Lets the user edit the GitHub account and organisations kept in the store's configuration, and
 * shows how the loaded inventory stands. A keystroke is written to the configuration first and
 * then reported to the reload timer, so a delayed load finds the new names. Results come back the
 * other way: the store and the lifecycle slice signal a change, and the two refresh methods copy
 * their state into the widgets. The lifecycle slice may be absent, so code that reaches for it
 * checks the pointer first.
 */
#include "Tavrin/Lifecycle/Views/GitHubPane.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Lifecycle/GitHubSettings.h"
#include "Tavrin/Lifecycle/InventoryReload.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

using namespace gitHubSettings;

namespace {

// A labelled field; `width` where there is room, narrower in a small window.
struct GitHubField {
    QString label;
    // Not owned here; the field gets its parent when the finished grid is added to the pane's
    // layout.
    QLineEdit* field;
    // An upper limit in pixels, not a fixed size.
    int width;
};

// The fields under each other, their labels in a column of their own.
QGridLayout* fieldRows(std::initializer_list<GitHubField> fields)
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    int row = 0;
    for (const GitHubField& field : fields) {
        field.field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // With 200 here, a column 300 wide gives the field 200 and leaves 100 empty, while a
        // column 150 wide shrinks the field to fit.
        field.field->setMaximumWidth(field.width);
        auto* cell = new QHBoxLayout; // the room past the field's width stays empty
        cell->addWidget(field.field, 1);
        cell->addStretch(0);
        grid->addWidget(new KitLabel(field.label), row, 0);
        grid->addLayout(cell, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

// The reload helper receives two callbacks that read m_lifecycle when they run, so both cope with
// an absent slice: the first then reports that no load is running, the second does nothing.
GitHubPane::GitHubPane(WibbeltStore& store, int pauseMs, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_lifecycle(store.findSlice<LifecycleStore>()),
      m_reload(new InventoryReload([this] { return m_lifecycle && m_lifecycle->state().inventoryLoading; },
                                   [this] {
                                       if (m_lifecycle)
                                           m_lifecycle->refreshGitHubInventory(true); // runs on by itself
                                   },
                                   pauseMs, this)),
      m_username(new QLineEdit),
      m_organizations(new QLineEdit),
      m_status(new KitLabel),
      m_show(new QPushButton(QStringLiteral("Show in Project List"))),
      m_load(new QPushButton(QStringLiteral("Load Now"))),
      m_loading(paneParts::spinner(60))
{
    m_username->setPlaceholderText(QStringLiteral("octocat"));
    m_username->setAccessibleName(QStringLiteral("Username"));
    m_organizations->setPlaceholderText(QStringLiteral("harnisk-dev, another-org"));
    m_organizations->setAccessibleName(QStringLiteral("Organizations"));
    m_status->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    m_show->setToolTip(
        QStringLiteral("Opens the project list on “All”: local projects and the repos that live only on GitHub"));
    m_load->setIcon(QIcon(Icons::pixmap(QStringLiteral("icloud.and.arrow.down"), 14,
                                        m_load->palette().color(QPalette::ButtonText), devicePixelRatioF())));

    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(16);
    pane->addWidget(paneParts::title(gitHubSettings::section()));
    pane->addWidget(paneParts::note(
        QStringLiteral("Tavrin uses the gh CLI to read which repos you own on GitHub — in your account and in your "
                       "organizations. That way the project list tells your own repos from others and also shows "
                       "repos that are not on this computer.")));
    pane->addLayout(fieldRows(
        {{QStringLiteral("Username"), m_username, 200}, {QStringLiteral("Organizations"), m_organizations, 280}}));
    pane->addWidget(paneParts::divider());

    QVBoxLayout* inventory = paneParts::group(*pane, 8);
    QVBoxLayout* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(paneParts::headline(QStringLiteral("Your Repos on GitHub")));
    heading->addWidget(m_status);
    inventory->addLayout(heading);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addWidget(m_show);
    actions->addWidget(m_load);
    actions->addWidget(m_loading);
    actions->addStretch(1);
    inventory->addLayout(actions);
    pane->addStretch(1);

    // textEdited fires for the user's typing but not for setText, so refreshFields can fill the
    // fields without writing the configuration again or starting another reload.
    connect(m_username, &QLineEdit::textEdited, this, &GitHubPane::usernameEdited);
    connect(m_organizations, &QLineEdit::textEdited, this, &GitHubPane::organizationsEdited);
    connect(m_load, &QPushButton::clicked, this, &GitHubPane::loadNow);
    connect(m_show, &QPushButton::clicked, this, &GitHubPane::showInProjectList);
    // One change can carry both flags, hence two separate tests rather than an either-or.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refreshFields();
        if (aspects.testFlag(StoreAspect::Projects))
            refreshInventory(); // the count without a local copy follows the projects
    });
    // The reload helper hears of an end only once inventoryLoading is clear; a signal that arrives
    // while the flag is still set just updates the widgets.
    if (m_lifecycle)
        connect(m_lifecycle, &LifecycleStore::inventoryChanged, this, [this] {
            refreshInventory();
            if (!m_lifecycle->state().inventoryLoading)
                m_reload->loadEnded();
        });
    // The first fill comes after the layouts have adopted the widgets. Making a button visible
    // while it still had no parent would open it as a window of its own.
    refreshFields();
    refreshInventory();
}

// The name is asked for on each showing as long as the stored one is empty; a stored name is left
// alone.
void GitHubPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_lifecycle && m_store.state().config.githubUsername.isEmpty())
        m_lifecycle->learnGitHubName(); // detached: the configuration's change fills the field
}

// Runs after the pane's own writes too. A field is set only when it differs from the
// configuration, because setText would move the cursor to the end in the middle of typing.
void GitHubPane::refreshFields()
{
    const WibbeltConfig& config = m_store.state().config;
    if (m_username->text() != config.githubUsername)
        m_username->setText(config.githubUsername);
    // The field keeps what is being typed ("a, ") as long as it means the stored list.
    if (organizations(m_organizations->text()) != config.githubOrgs)
        m_organizations->setText(organizationsField(config.githubOrgs));
}

void GitHubPane::refreshInventory()
{
    // Without the slice the status reads as zero repos with no load date, and the load button
    // stays visible but disabled.
    if (!m_lifecycle) {
        m_status->setText(inventoryStatus(0, 0, std::nullopt));
        m_show->hide();
        m_load->setEnabled(false);
        m_loading->hide();
        return;
    }
    const LifecycleState& state = m_lifecycle->state();
    m_status->setText(
        PlatformText::shown(inventoryStatus(qsizetype(state.githubInventory.size()),
                                            qsizetype(m_lifecycle->remoteOnlyRepos().size()), state.inventoryDate)));
    m_show->setVisible(!state.githubInventory.empty());
    // The load button and the spinner take turns: while a load runs the button is hidden and the
    // spinner stands in the row instead.
    m_load->setVisible(!state.inventoryLoading);
    m_load->setEnabled(!state.inventoryLoading);
    m_loading->setVisible(state.inventoryLoading);
}

// The text is stored as typed. The write comes before edited(), which starts the pause again, so
// the load that follows it uses this name.
void GitHubPane::usernameEdited(const QString& text)
{
    paneParts::write(m_store, [&](WibbeltConfig& config) { config.githubUsername = text; });
    m_reload->edited();
}

void GitHubPane::organizationsEdited(const QString& text)
{
    // The parsed list is stored, not the raw text; refreshFields compares in the same parsed form.
    const QStringList names = organizations(text);
    paneParts::write(m_store, [&](WibbeltConfig& config) { config.githubOrgs = names; });
    m_reload->edited();
}

void GitHubPane::loadNow()
{
    if (m_lifecycle)
        m_lifecycle->refreshGitHubInventory(true); // runs on by itself
}

void GitHubPane::showInProjectList()
{
    // The whole table request is replaced, so filters left from earlier use cannot hide repos. It
    // is stored before the window is shown, so the table opens with it.
    MainTableRequest everything; // no slice, search or verdict
    everything.source = SourceFilter::All;
    m_store.set(&StoreState::mainTable, everything);
    MainWindow::show(MainList::Alle, MainRoute::of(RouteKind::Table));
}

} // namespace tavrin
