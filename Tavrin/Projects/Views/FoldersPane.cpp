#include "Tavrin/Projects/Views/FoldersPane.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/MiddleCutLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/TextStyle.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Projects/Views/FolderRowView.h"
#include "Tavrin/Projects/WatchedFolderRows.h"
#include "Tavrin/Store/Views/FolderPicker.h"
#include "Tavrin/Store/WatchFolders.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int folderIdRole = Qt::UserRole + 1;

// The vault's link buttons are as small as the lines around them.
double captionPoints()
{
    return TextStyles::metrics(TextStyle::caption).pointSize;
}

// A block's label: a symbol and a text in medium weight.
QWidget* blockLabel(const QString& symbol, const QString& text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolIcon(symbol, 16));
    auto* label = new KitLabel(PlatformText::shown(text));
    label->style(TextStyle::body, QFont::Medium);
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}

KitLabel* smallNote(TextStyle style)
{
    auto* label = new KitLabel;
    label->style(style).tone(KitLabel::Tone::secondary).wrapping();
    return label;
}

QVBoxLayout* block(QWidget* host, int spacing)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The vault controls reach the vault through the feature that keeps it.
FoldersPane::Services vaultServices(const VaultWriteBack& vault)
{
    FoldersPane::Services services;
    services.refreshAndSyncVault = vault.refreshAndSync;
    services.vaultSummary = vault.summary;
    services.watchVault = vault.watch;
    return services;
}

} // namespace

void registerFoldersPane(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.settingsPanes().add(watchedFolders::section(), [&store, &registry] {
        return new FoldersPane(store, vaultServices(registry.ports().vaultWriteBack()));
    });
}

FoldersPane::FoldersPane(WibbeltStore& store, Services services, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_services(std::move(services)),
      m_empty(emptyState()),
      m_list(new QListWidget),
      m_vaultPath(new MiddleCutLabel(QString(), TextStyle::caption)),
      m_vaultWrite(new QCheckBox(QStringLiteral("Write Status into Project Notes and Put Callouts into the Inbox"))),
      m_vaultNote(smallNote(TextStyle::caption2)),
      m_lastWriteBack(smallNote(TextStyle::caption2)),
      m_resetVault(new LinkButton(QStringLiteral("Clear Vault Folder"), captionPoints()))
{
    auto* heading = new QHBoxLayout;
    heading->addWidget(paneParts::title(watchedFolders::section()), 1);
    auto* add = new QPushButton(QStringLiteral("Add"));
    add->setIcon(QIcon(Icons::pixmap(QStringLiteral("plus"), 14, palette().color(QPalette::ButtonText), 2.0)));
    heading->addWidget(add);

    m_list->setMinimumHeight(260);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->installEventFilter(this);
    // A light tint marks the selected rows, so that their symbol and grey lines stay legible.
    QPalette tinted = m_list->palette();
    tinted.setColor(QPalette::Highlight, Color::withOpacity(palette().color(QPalette::Highlight), 0.18));
    m_list->setPalette(tinted);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAccessibleName(QStringLiteral("Watched folders"));
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* remove = new QAction(QStringLiteral("Remove from Watched Folders"), m_list);
    remove->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_list->addAction(remove);

    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(12);
    pane->addLayout(heading);
    pane->addWidget(m_empty, 1);
    pane->addWidget(m_list, 1);
    pane->addSpacing(4);
    pane->addWidget(paneParts::divider());
    pane->addSpacing(4);
    pane->addWidget(phoneBlock());
    pane->addSpacing(4);
    pane->addWidget(paneParts::divider());
    pane->addSpacing(4);
    pane->addWidget(vaultBlock());

    connect(add, &QPushButton::clicked, this, &FoldersPane::addFolder);
    connect(remove, &QAction::triggered, this, &FoldersPane::removeSelected);
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects & (StoreAspect::Config | StoreAspect::Projects))
            refreshFolders();
        refreshVault(); // the write-back's result may come with any change
    });
    if (m_services.watchVault)
        m_services.watchVault(this, [this] { refreshVault(); });
    refreshFolders();
    refreshVault();
}

QWidget* FoldersPane::emptyState()
{
    auto* host = new QWidget;
    auto* outer = block(host, 8);
    outer->addStretch(1);
    auto* symbol = new SymbolIcon(QStringLiteral("folder.badge.questionmark"), 32);
    symbol->setTone(KitLabel::Tone::secondary);
    outer->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = new KitLabel(QStringLiteral("No folders added yet."));
    title->style(TextStyle::body, QFont::Medium);
    outer->addWidget(title, 0, Qt::AlignHCenter);
    auto* hint = new KitLabel(QStringLiteral("Choose the folders Tavrin should watch."));
    hint->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    outer->addWidget(hint, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    host->setMinimumHeight(160);
    return host;
}

QWidget* FoldersPane::phoneBlock()
{
    auto* host = new QWidget;
    QVBoxLayout* layout = block(host, 6);
    layout->addWidget(blockLabel(QStringLiteral("applewatch"), QStringLiteral("iPhone and Watch")));
    KitLabel* note = smallNote(TextStyle::caption2);
    note->setText(PlatformText::shown(watchedFolders::phoneExchangeNote()));
    layout->addWidget(note);
    return host;
}

QWidget* FoldersPane::vaultBlock()
{
    auto* host = new QWidget;
    QVBoxLayout* layout = block(host, 6);
    layout->addWidget(blockLabel(QStringLiteral("books.vertical"), QStringLiteral("Obsidian Vault")));
    Color::setTextColor(m_vaultPath, Color::secondary(m_vaultPath->palette()));
    layout->addWidget(m_vaultPath);
    layout->addLayout(paneParts::wrappingSwitch(m_vaultWrite, TextStyle::caption));
    layout->addWidget(m_vaultNote);
    layout->addWidget(m_lastWriteBack);
    auto* links = new QHBoxLayout;
    links->setSpacing(12);
    auto* choose = new LinkButton(QStringLiteral("Choose Folder…"), captionPoints());
    links->addWidget(choose);
    links->addWidget(m_resetVault);
    links->addStretch(1);
    layout->addLayout(links);

    liveReachArea::consent(m_vaultWrite); // writes into the user's notes vault
    connect(m_vaultWrite, &QCheckBox::toggled, this, &FoldersPane::writeVault);
    connect(choose, &QPushButton::clicked, this, &FoldersPane::chooseVault);
    connect(m_resetVault, &QPushButton::clicked, this, &FoldersPane::resetVault);
    return host;
}

void FoldersPane::refreshFolders()
{
    const StoreState& state = m_store.state();
    const std::vector<watchedFolders::FolderRow> rows = watchedFolders::rows(state.config.watchedFolders,
                                                                             state.cachedFolders);
    m_empty->setVisible(rows.empty());
    m_list->setVisible(!rows.empty());
    bool sameFolders = m_list->count() == int(rows.size());
    for (int index = 0; sameFolders && index < m_list->count(); ++index)
        sameFolders = m_list->item(index)->data(folderIdRole).toUuid() == rows[size_t(index)].id;
    if (sameFolders) {
        for (int index = 0; index < m_list->count(); ++index)
            static_cast<FolderRowView*>(m_list->itemWidget(m_list->item(index)))->display(rows[size_t(index)]);
        return; // a row whose height changes asks for a new layout, which fits it again
    }
    m_list->clear();
    for (const watchedFolders::FolderRow& row : rows) {
        auto* view = new FolderRowView(row, palette().color(QPalette::Highlight));
        auto* item = new QListWidgetItem(m_list);
        item->setData(folderIdRole, row.id);
        item->setData(Qt::AccessibleTextRole, row.path);
        m_list->setItemWidget(item, view);
        view->installEventFilter(this);
        connect(view, &FolderRowView::switchFlipped, this, [this](const QUuid& folder) {
            m_store.folders().toggleFolder(folder); // runs on; the list follows the store
        });
        connect(view, &FolderRowView::removeRequested, this, &FoldersPane::removeFolder);
        connect(view, &FolderRowView::advisorChanged, this, [this](const QUuid& folder, bool allowed) {
            paneParts::write(m_store,
                             [&](WibbeltConfig& config) { watchedFolders::setAdvisor(config, folder, allowed); });
        });
    }
    fitRows();
}

bool FoldersPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fitRows();
    else if (event->type() == QEvent::LayoutRequest && qobject_cast<FolderRowView*>(watched))
        QMetaObject::invokeMethod(this, &FoldersPane::fitRows, Qt::QueuedConnection); // once it is laid out
    return QWidget::eventFilter(watched, event);
}

void FoldersPane::fitRows()
{
    const int width = m_list->viewport()->width();
    for (int index = 0; index < m_list->count(); ++index) {
        QListWidgetItem* item = m_list->item(index);
        const QWidget* row = m_list->itemWidget(item);
        const int height = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
        if (item->sizeHint() != QSize(width, height))
            item->setSizeHint(QSize(width, height));
    }
}

void FoldersPane::refreshVault()
{
    const WibbeltConfig& config = m_store.state().config;
    const QString path = watchedFolders::vaultPathLine(watchedFolders::vaultRoot(config));
    m_vaultPath->setText(path);
    paneParts::show(*m_vaultWrite, config.vaultWriteEnabled);
    m_vaultNote->setText(watchedFolders::vaultWriteNote(config.vaultWriteEnabled));
    const std::optional<QString> last = watchedFolders::lastWriteBack(
        config.vaultWriteEnabled, m_services.vaultSummary ? m_services.vaultSummary() : std::nullopt);
    m_lastWriteBack->setText(last.value_or(QString()));
    m_lastWriteBack->setVisible(last.has_value());
    m_resetVault->setVisible(watchedFolders::offersVaultReset(config));
}

QString FoldersPane::pick(const QString& acceptLabel)
{
    return m_services.pickFolder ? m_services.pickFolder(this, acceptLabel) : folderPicker::ask(this, acceptLabel);
}

void FoldersPane::addFolder()
{
    const QString path = pick(QStringLiteral("Add Folder"));
    if (!path.isEmpty())
        m_store.folders().addFolder(path); // runs on; an already watched folder is left as it is
}

void FoldersPane::removeSelected()
{
    QList<qsizetype> positions;
    for (const QListWidgetItem* item : m_list->selectedItems())
        positions << m_list->row(item);
    if (!positions.isEmpty())
        m_store.folders().removeFolder(positions); // runs on
}

void FoldersPane::removeFolder(const QUuid& folder)
{
    for (int index = 0; index < m_list->count(); ++index)
        if (m_list->item(index)->data(folderIdRole).toUuid() == folder)
            m_store.folders().removeFolder({qsizetype(index)}); // runs on
}

void FoldersPane::writeVault(bool on)
{
    paneParts::write(m_store, [on](WibbeltConfig& config) { config.vaultWriteEnabled = on; });
    if (on)
        vaultChanged();
}

void FoldersPane::chooseVault()
{
    const QString path = pick(QStringLiteral("Choose Vault"));
    if (path.isEmpty())
        return;
    paneParts::write(m_store, [&](WibbeltConfig& config) { config.vaultPath = path; });
    vaultChanged();
}

void FoldersPane::resetVault()
{
    paneParts::write(m_store, [](WibbeltConfig& config) { config.vaultPath.reset(); });
    vaultChanged();
}

void FoldersPane::vaultChanged()
{
    if (m_services.refreshAndSyncVault)
        m_services.refreshAndSyncVault();
}

} // namespace tavrin
