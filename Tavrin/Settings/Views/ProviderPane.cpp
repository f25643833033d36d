/*
 * Lets the user choose an AI provider and its models, shows the provider's status and lists what
 * is sent out. Every row is built once, except the endpoint settings, which exist only while the
 * chosen provider needs them. Edits go into the configuration, and the store's changed signal
 * brings them back: a Config change runs refresh, which decides from the provider which rows are
 * visible, and a Status change runs refreshStatus. Choosing a provider or moving the fallback
 * switch also calls setupProvider, and that must come after the write.
 */
#include "Tavrin/Settings/Views/ProviderPane.h"

#include "Tavrin/DesignKit/Panel.h"

#include "Tavrin/AI/Views/OpenAIEndpointSettings.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Settings/ProviderPaneRows.h"
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavrin {

using providerPane::Choice;

namespace {

// A picker as wide as `width` where there is room, narrower in a small window.
QComboBox* providerPanePicker(const std::vector<Choice>& choices, const QString& name, int width)
{
    auto* picker = new QComboBox;
    // Each item carries two strings: the label adapted for the platform, and the untouched value
    // that goes into the configuration. Readers of the choice must take the item data, not the
    // visible text.
    for (const Choice& choice : choices)
        picker->addItem(PlatformText::shown(choice.label), choice.value);
    picker->setAccessibleName(name);
    // The size hint comes from the 12 characters set below instead of the longest item, so a long
    // model name cannot force the window wider. The expanding policy then lets the picker grow, up
    // to the maximum width.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(12);
    picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    picker->setMaximumWidth(width);
    return picker;
}

// A label and its picker, the picker taking the room up to its own width.
QHBoxLayout* providerPaneRow(const QString& label, QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new KitLabel(PlatformText::shown(label)));
    row->addWidget(control, 1);
    // The control has the stretch and grows first; what is left once it reaches its maximum width
    // goes to this spacer, which keeps the row packed to the left.
    row->addStretch(0);
    return row;
}

// A stored value the choices lack leaves the picker without a selection.
void providerPaneShow(QComboBox& picker, const std::vector<Choice>& choices, const QString& value)
{
    // Showing a stored value is not a choice by the user, so the picker's signals stay off until
    // the function returns.
    const QSignalBlocker quiet(picker);
    picker.setCurrentIndex(providerPane::indexOf(choices, value));
    // With no selection currentText is empty, which also clears the tooltip of the previous
    // choice.
    picker.setToolTip(picker.currentText()); // whole where a small window cuts the picker short
}

// A grey caption whose back-ticked words appear in code style.
KitLabel* providerPaneCodeNote(const QString& text)
{
    KitLabel* label = paneParts::note(PlatformText::shown(text));
    // Markdown turns the back-ticked commands into code, but it also means that other Markdown
    // characters in such a note would be interpreted.
    label->setTextFormat(Qt::MarkdownText);
    return label;
}

} // namespace

// The widgets start without a parent and are adopted as the layouts take them in. Signals are
// connected after the rows are built, and the two refresh calls come last because they touch
// nearly every one of these widgets.
ProviderPane::ProviderPane(WibbeltStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_host(store),
      m_provider(providerPanePicker(providerPane::providers(), QStringLiteral("Provider"), 420)),
      m_fallbackGroup(new QWidget),
      m_fallback(paneParts::configSwitch(store, QStringLiteral("Switch subscription when the usage limit is reached"),
                                         [](WibbeltConfig& c, bool on) { c.subscriptionFallback = on; })),
      m_endpointSlot(new QVBoxLayout),
      m_jcodeRow(new QWidget),
      m_jcodeModel(new QLineEdit),
      m_claudeModels(new QWidget),
      m_triageModel(providerPanePicker(providerPane::triageModels(), QStringLiteral("Triage model"), 340)),
      m_analysisModel(providerPanePicker(providerPane::analysisModels(), QStringLiteral("Analysis model"), 340)),
      m_agentBox(new Panel(Panel::Look::quiet)),
      m_statusIcon(new SymbolIcon(QStringLiteral("checkmark.circle.fill"), 12)),
      m_statusText(new KitLabel),
      m_endpointLine(paneParts::note(QString()))
{
    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(16);
    pane->addWidget(paneParts::title(settingsPanes::provider()));
    addChoices(*pane);

    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    status->addWidget(m_statusIcon, 0, Qt::AlignVCenter);
    status->addWidget(m_statusText, 1, Qt::AlignVCenter);
    m_statusText->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    // Left to guess, a label could take a status line containing something like a tag for rich
    // text and hide part of it.
    m_statusText->setTextFormat(Qt::PlainText); // status lines carry names and paths
    pane->addLayout(status);
    pane->addWidget(paneParts::divider());
    addWhatLeaves(*pane);
    pane->addStretch(1);

    connect(m_provider, &QComboBox::activated, this, &ProviderPane::providerChosen);
    liveReachArea::consent(m_fallback); // spends the second subscription once the first is used up
    // Qt calls directly connected slots in the order they were connected. The switch got its write
    // when it was made in the initialiser list, so setupProvider runs with the new value already
    // in the configuration.
    connect(m_fallback, &QCheckBox::toggled, this, [this] { m_store.setupProvider(); }); // after its write
    // Sent for typing only, not for the setText in refresh, so showing a stored model name does
    // not write it again. Each keystroke is written.
    connect(m_jcodeModel, &QLineEdit::textEdited, this, [this](const QString& text) {
        paneParts::write(m_store, [&text](WibbeltConfig& c) { c.jcodeModel = text; });
    });
    // The activated signal follows a choice by the user and is not sent when refresh sets the
    // index, so reading the configuration never leads back to a write.
    connect(m_triageModel, &QComboBox::activated, this, [this](int index) {
        const QString model = m_triageModel->itemData(index).toString();
        paneParts::write(m_store, [&model](WibbeltConfig& c) { c.claudeModelFast = model; });
    });
    connect(m_analysisModel, &QComboBox::activated, this, [this](int index) {
        const QString model = m_analysisModel->itemData(index).toString();
        paneParts::write(m_store, [&model](WibbeltConfig& c) { c.claudeModelDeep = model; });
    });
    // A single change may carry both aspects, hence two separate tests rather than an else. Status
    // changes alone leave the input rows untouched.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
        if (aspects.testFlag(StoreAspect::Status))
            refreshStatus();
    });
    refresh();
    refreshStatus();
}

void ProviderPane::addChoices(QVBoxLayout& pane)
{
    pane.addLayout(providerPaneRow(QStringLiteral("Provider:"), m_provider));

    // The switch and both notes share one container, so a single setVisible in refresh hides them
    // together and the gap around them closes.
    auto* fallback = new QVBoxLayout(m_fallbackGroup);
    fallback->setContentsMargins(0, 0, 0, 0);
    fallback->setSpacing(4);
    fallback->addLayout(paneParts::wrappingSwitch(m_fallback));
    fallback->addWidget(paneParts::note(
        QStringLiteral("Requests may be sent to the other provider. Both CLIs need to be installed and signed in. "
                       "Missions switch between confirmed steps; interrupted work waits for a state check. Claude "
                       "session controls stay with Claude Code.")));
    fallback->addWidget(
        paneParts::note(QStringLiteral("If your provider account is set to use paid credits after the included "
                                       "allowance, those settings still apply. Limit information can arrive late.")));
    pane.addWidget(m_fallbackGroup);

    // An empty layout that holds the place between the fallback group and the model row. The
    // endpoint settings are created later and would otherwise end up at the bottom of the pane.
    m_endpointSlot->setContentsMargins(0, 0, 0, 0);
    pane.addLayout(m_endpointSlot);

    auto* jcode = new QHBoxLayout(m_jcodeRow);
    jcode->setContentsMargins(0, 0, 0, 0);
    auto* modelLabel = new KitLabel(QStringLiteral("Model:"));
    modelLabel->setFixedWidth(100);
    m_jcodeModel->setPlaceholderText(QStringLiteral("deepseek-v4-flash"));
    m_jcodeModel->setAccessibleName(QStringLiteral("Jcode model"));
    // As wide as 220 where there is room, narrower in a small window.
    m_jcodeModel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_jcodeModel->setMinimumWidth(120);
    m_jcodeModel->setMaximumWidth(220);
    jcode->addWidget(modelLabel);
    jcode->addWidget(m_jcodeModel, 1);
    jcode->addStretch(0);
    pane.addWidget(m_jcodeRow);

    auto* models = new QVBoxLayout(m_claudeModels);
    models->setContentsMargins(0, 0, 0, 0);
    models->setSpacing(16);
    // The two pickers line up under each other, whatever the text size.
    auto* pickers = new QGridLayout;
    pickers->setContentsMargins(0, 0, 0, 0);
    pickers->setVerticalSpacing(16);
    pickers->addWidget(new KitLabel(QStringLiteral("Triage model:")), 0, 0);
    pickers->addWidget(m_triageModel, 0, 1);
    pickers->addWidget(new KitLabel(QStringLiteral("Analysis model:")), 1, 0);
    pickers->addWidget(m_analysisModel, 1, 1);
    // Room beyond the pickers' own width stays to their right.
    pickers->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    // Only the picker column has a stretch factor, so it widens before the empty third column
    // does.
    pickers->setColumnStretch(1, 1);
    models->addLayout(pickers);
    auto* modelsBox = new Panel(Panel::Look::quiet);
    modelsBox->column()->addWidget(
        paneParts::note(QStringLiteral("Deep analysis, chat, missions and the like use the analysis model; the quick "
                                       "triage uses the triage model.")));
    modelsBox->column()->addWidget(providerPaneCodeNote(
        QStringLiteral("Tavrin starts your installed Claude Code with your own login (`claude -p`) and reads no "
                       "credentials. Needed once: start `claude` in Terminal and sign in.")));
    models->addWidget(modelsBox);
    pane.addWidget(m_claudeModels);

    auto* agentLine = new QHBoxLayout;
    agentLine->setSpacing(6);
    agentLine->addWidget(new SymbolIcon(QStringLiteral("bolt.horizontal.circle"), 12), 0, Qt::AlignVCenter);
    auto* agentText = new KitLabel(
        PlatformText::shown(QStringLiteral("ACP mode: real agent sessions with streaming (JSON-RPC over stdio).")));
    agentText->style(TextStyle::caption).wrapping();
    agentLine->addWidget(agentText, 1);
    m_agentBox->column()->addLayout(agentLine);
    m_agentBox->column()->addWidget(
        providerPaneCodeNote(QStringLiteral("Needed once: a running `jcode serve` server.")));
    pane.addWidget(m_agentBox);
}

void ProviderPane::addWhatLeaves(QVBoxLayout& pane)
{
    QVBoxLayout* leaves = paneParts::group(pane, 6);
    leaves->addWidget(paneParts::headline(QStringLiteral("What Leaves Your Mac")));
    // Still empty at this point: its text depends on the provider and the fallback switch, so
    // refresh fills it in. The lines after it are fixed and read the same for every provider.
    leaves->addWidget(m_endpointLine);
    for (const QString& line :
         {QStringLiteral(
              "• Triage, deep analysis, market check, mission plan: README (120 lines), manifest (80 lines), "
              "file tree (depth 2), the last 10 commits and selected config files — without CI workflows, "
              "compose files and the Fastlane Appfile; values behind token, key and password keys are "
              "masked."),
          QStringLiteral("• Code audit: Claude can read the repo. Codex receives a limited sample of tracked source "
                         "files; its audit identifies this limit."),
          QStringLiteral("• Missions and setup checks: file contents and changes in the repo. Claude uses the repo’s "
                         "Claude Code settings; Codex uses its workspace sandbox and execution rules. An interrupted "
                         "work run is not repeated automatically."),
          QStringLiteral("• Rovivo chat: name, stage, key figures and short vision of all local projects plus the "
                         "names of your GitHub repos. Resonances: one line per rated project.")})
        leaves->addWidget(paneParts::note(line));
}

// setupProvider takes no argument, so the choice has to be in the configuration before the call;
// in the reverse order it would be started with the previous provider still stored.
void ProviderPane::providerChosen(int index)
{
    const QString choice = m_provider->itemData(index).toString();
    paneParts::write(m_store, [&choice](WibbeltConfig& c) { c.aiProvider = choice; });
    m_store.setupProvider(); // runs on; its outcome shows on the status row
}

// Copies the configuration into the widgets and is run again after any Config change, including
// those this pane causes. It must therefore be harmless to repeat, even while the user is typing.
// Which rows are visible follows from aiProvider alone, while the endpoint line also depends on
// the fallback switch.
void ProviderPane::refresh()
{
    const WibbeltConfig& config = m_store.state().config;
    const providerPane::Rows shown = providerPane::rows(config.aiProvider);
    providerPaneShow(*m_provider, providerPane::providers(), config.aiProvider);
    m_fallbackGroup->setVisible(shown.subscriptionFallback);
    paneParts::show(*m_fallback, config.subscriptionFallback);
    showEndpoint(shown.endpoint);
    m_jcodeRow->setVisible(shown.jcodeModel);
    // Typing writes the field, and the resulting change comes back here while the user is still in
    // it. Setting the same text again would move the cursor to the end and drop the undo history,
    // so the text is set only when it differs.
    if (m_jcodeModel->text() != config.jcodeModel)
        m_jcodeModel->setText(config.jcodeModel);
    m_claudeModels->setVisible(shown.claudeModels);
    providerPaneShow(*m_triageModel, providerPane::triageModels(), config.claudeModelFast);
    providerPaneShow(*m_analysisModel, providerPane::analysisModels(), config.claudeModelDeep);
    m_agentBox->setVisible(shown.agentMode);
    m_endpointLine->setText(
        PlatformText::shown(providerPane::endpointLine(config.aiProvider, config.subscriptionFallback)));
}

void ProviderPane::refreshStatus()
{
    const providerPane::StatusRow row = providerPane::statusRow(m_store.state().status);
    // Symbol and colour are both taken from row.warning and have to change together, so that a
    // warning can be told by its shape as well as its colour.
    m_statusIcon->setSymbol(row.warning ? QStringLiteral("exclamationmark.triangle.fill")
                                        : QStringLiteral("checkmark.circle.fill"));
    m_statusIcon->setColor(row.warning ? Color::systemOrange() : Color::systemGreen());
    m_statusText->setText(row.text);
}

// Creates or removes the endpoint settings so that they exist exactly when they are shown.
void ProviderPane::showEndpoint(bool shown)
{
    // Nothing to do when the wish matches the present state. With no widget, a call with true
    // compares true with false and goes on to build one; the next call with true compares true
    // with true and returns, so repeated refreshes do not stack up copies.
    if (shown == (m_endpoint != nullptr))
        return;
    if (shown) {
        m_endpoint = new OpenAIEndpointSettings(m_host, this);
        m_endpointSlot->addWidget(m_endpoint);
    } else {
        // Its view state goes with it; it may be the one reporting this change.
        m_endpoint->hide();
        // The object lives on until control returns to the event loop, so a signal handler of its
        // own that led here can still finish. Hiding it first takes it off the screen in the
        // meantime.
        m_endpoint->deleteLater();
        // Cleared at once, though the object still exists: if the settings are wanted again before
        // it is gone, the test above then leads to a new widget instead of keeping the one about
        // to be deleted.
        m_endpoint = nullptr;
    }
}

} // namespace tavrin
