/*
 * Builds the pane for application-wide settings and keeps its controls in step with the store. An
 * edit is written through paneParts::write, and the store's changed signal leads to refresh() or
 * refreshScan(), so changes made elsewhere show up too. To keep a refresh from being taken for an
 * edit, the handlers listen to signals that only the user sets off, or the refresh compares texts
 * and blocks signals. Text size stands apart: it lives in Defaults and is read once, when the pane
 * is built.
 */
#include "Tavrin/Settings/Views/GeneralPane.h"

#include "Tavrin/Config/ConfigLog.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Settings/SettingsTexts.h"
#include "Tavrin/Settings/Views/AgentConnectionLines.h"
#include "Tavrin/Settings/Views/AppHotKeyRow.h"
#include "Tavrin/Settings/Views/LoginItemToggle.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Defaults.h"
#include "common/PlatformText.h"
#include "common/StatusText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

using namespace settingsTexts;

namespace {

QString textSizeLabel(BrummholtTextSize size)
{
    switch (size) {
    case BrummholtTextSize::standard:
        return QStringLiteral("Standard");
    case BrummholtTextSize::large:
        return QStringLiteral("Large");
    case BrummholtTextSize::extraLarge:
        return QStringLiteral("Extra Large");
    }
    // Reached only by a value that none of the cases names; its label is then empty.
    return {};
}

// The fixed size policy keeps the button at its natural size when its row or column has room to
// spare.
QPushButton* smallButton(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

// The controls exist before the body runs, because the build functions lay them out and refresh()
// writes to them. Those made without a parent get one when a layout takes them in.
GeneralPane::GeneralPane(WibbeltStore& store, Sections betaSections, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_betaSections(std::move(betaSections)),
      m_enabled(paneParts::configSwitch(store, QStringLiteral("Tavrin On"),
                                        [](WibbeltConfig& c, bool on) { c.isEnabled = on; })),
      m_interval(new QComboBox),
      m_loginItem(new LoginItemToggle(store)),
      m_maxActive(paneParts::configStepper(store, QStringLiteral("Max. active projects:"), maxActiveLow, maxActiveHigh,
                                           [](WibbeltConfig& c, qint64 n) { c.maxActiveProjects = n; })),
      m_workingStyle(new QPlainTextEdit),
      m_resetStyle(smallButton(QStringLiteral("Reset to Default"))),
      m_assistant(new QLineEdit),
      m_userName(new QLineEdit),
      m_resetAssistant(smallButton(QStringLiteral("Reset to Default"))),
      m_textSize(new QComboBox),
      m_lastScan(new KitLabel),
      m_scanNow(new QPushButton(QStringLiteral("Scan Now")))
{
    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(20);
    pane->addWidget(paneParts::title(settingsPanes::general()));
    buildHotKey(*pane);
    buildFirstGroup(*pane);
    pane->addWidget(paneParts::divider());
    QVBoxLayout* steering = paneParts::group(*pane, 8);
    steering->addWidget(paneParts::headline(QStringLiteral("Steering")));
    steering->addWidget(m_maxActive, 0, Qt::AlignLeft);
    steering->addWidget(paneParts::note(QStringLiteral(
        "This many projects may be on “Continue” at the same time. Above that, the “Active” slice offers to park the "
        "oldest.")));
    pane->addWidget(paneParts::divider());
    buildWorkingStyle(*pane);
    pane->addWidget(paneParts::divider());
    buildAssistant(*pane);
    pane->addWidget(paneParts::divider());
    pane->addWidget(new AgentConnectionLines);
    pane->addWidget(paneParts::divider());
    buildAppearance(*pane);
    pane->addWidget(paneParts::divider());
    buildLastScan(*pane);
    pane->addWidget(paneParts::divider());
    buildBetaTesting(*pane);
    pane->addWidget(paneParts::divider());
    buildAbout(*pane);
    pane->addStretch(1);

    // The aspects are flags and one signal may carry both, hence two separate tests and no else.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
        if (aspects.testFlag(StoreAspect::Scan))
            refreshScan();
    });
    // The signal reports changes only, so the first state has to be fetched here, once every
    // section has been built.
    refresh();
    refreshScan();
}

void GeneralPane::buildHotKey(QVBoxLayout& pane)
{
    pane.addWidget(new AppHotKeyRow(m_store));
}

void GeneralPane::buildFirstGroup(QVBoxLayout& pane)
{
    QVBoxLayout* group = paneParts::group(pane, 8);
    group->addWidget(m_enabled);
    group->addWidget(m_loginItem);
    // Each label carries its hours as item data: choosing "Every 2 Days" stores 48, and refresh()
    // finds the entry again by that 48. The labels can be reworded without touching stored values.
    for (const IntervalChoice& choice : scanIntervals())
        m_interval->addItem(choice.label, choice.hours);
    m_interval->setFixedWidth(160);
    m_interval->setAccessibleName(QStringLiteral("Scan interval"));
    // activated comes only from a choice by the user, unlike currentIndexChanged, so the index set
    // in refresh() is not written back.
    connect(m_interval, &QComboBox::activated, this, [this](int index) {
        const qint64 hours = m_interval->itemData(index).toLongLong();
        paneParts::write(m_store, [hours](WibbeltConfig& c) { c.scanIntervalHours = hours; });
    });
    group->addLayout(paneParts::labelled(QStringLiteral("Scan interval:"), m_interval));
}

void GeneralPane::buildWorkingStyle(QVBoxLayout& pane)
{
    QVBoxLayout* group = paneParts::group(pane, 8);
    group->addWidget(paneParts::headline(QStringLiteral("How You Work")));
    m_workingStyle->setMinimumHeight(90);
    m_workingStyle->setAccessibleName(QStringLiteral("How you work"));
    m_workingStyle->setFont(bfont(m_workingStyle, TextStyle::callout));
    group->addWidget(m_workingStyle);
    // QPlainTextEdit has no counterpart to QLineEdit's textEdited: textChanged also follows text
    // set by the program, which is why the handler compares with the store before it writes.
    connect(m_workingStyle, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_workingStyle->toPlainText();
        if (text == m_store.state().config.workingStyle)
            return; // shown from the store, not typed
        paneParts::write(m_store, [&text](WibbeltConfig& c) { c.workingStyle = text; });
    });
    // Writes to the store alone; the editor's text and this button's visibility follow through
    // refresh().
    connect(m_resetStyle, &QPushButton::clicked, this, [this] {
        paneParts::write(m_store, [](WibbeltConfig& c) { c.workingStyle = WibbeltConfig::defaultWorkingStyle(); });
    });
    auto* row = new QHBoxLayout;
    row->addWidget(
        paneParts::note(QStringLiteral(
            "Applies to every “Pick Up Here” suggestion and to missions — from a project’s next analysis on.")),
        1);
    row->addWidget(m_resetStyle);
    group->addLayout(row);
}

void GeneralPane::buildAssistant(QVBoxLayout& pane)
{
    QVBoxLayout* group = paneParts::group(pane, 8);
    group->addWidget(paneParts::headline(QStringLiteral("Chat Assistant")));
    m_assistant->setMaximumWidth(240);
    m_assistant->setAccessibleName(QStringLiteral("Name of the chat assistant"));
    // textEdited is not emitted by setText, so no comparison with the store is needed here as it
    // is for the working style.
    connect(m_assistant, &QLineEdit::textEdited, this, [this](const QString& text) {
        paneParts::write(m_store, [&text](WibbeltConfig& c) { c.assistantName = text; });
    });
    connect(m_resetAssistant, &QPushButton::clicked, this,
            [this] { paneParts::write(m_store, [](WibbeltConfig& c) { c.assistantName = defaultAssistantName(); }); });
    auto* row = new QHBoxLayout;
    row->addWidget(new KitLabel(QStringLiteral("Name:")));
    row->addWidget(m_assistant, 1);
    row->addWidget(m_resetAssistant);
    row->addStretch(1);
    group->addLayout(row);
    group->addWidget(paneParts::note(
        QStringLiteral("What the assistant in Chat is called. A new name applies from the next chat.")));

    // What the prompts call the user: left empty, the account's full name stands in its place.
    m_userName->setObjectName(QStringLiteral("userName"));
    m_userName->setMaximumWidth(240);
    m_userName->setAccessibleName(QStringLiteral("Your name"));
    // Asked of a newly built configuration and not of the store's, so the hint is the name that
    // applies when none is chosen, even while the field holds one.
    m_userName->setPlaceholderText(WibbeltConfig().userNameOrAccount());
    connect(m_userName, &QLineEdit::textEdited, this, [this](const QString& text) {
        paneParts::write(m_store, [&text](WibbeltConfig& c) {
            // Blank input counts as no name, so three spaces store nullopt. Any other text is
            // stored untrimmed on purpose of typing: if "Ada " were stored as "Ada", refresh()
            // would see a difference and take away the space before a second word could follow.
            c.userName = text.trimmed().isEmpty() ? std::nullopt : std::optional(text);
        });
    });
    auto* you = new QHBoxLayout;
    you->addWidget(new KitLabel(QStringLiteral("Your name:")));
    you->addWidget(m_userName, 1);
    you->addStretch(1);
    group->addLayout(you);
    group->addWidget(paneParts::note(
        QStringLiteral("What the assistant and the agents call you. Left empty, the name of your account is used.")));
}

void GeneralPane::buildAppearance(QVBoxLayout& pane)
{
    QVBoxLayout* group = paneParts::group(pane, 8);
    group->addWidget(paneParts::headline(QStringLiteral("Appearance")));
    // The text form of the size is the item data, the same form that is stored, so the stored
    // value can be looked up directly.
    for (BrummholtTextSize size : TextSize::all)
        m_textSize->addItem(textSizeLabel(size), TextSize::toString(size));
    m_textSize->setAccessibleName(QStringLiteral("Text size"));
    // Never chosen reads as the standard size; a stored value that is none of the choices picks
    // nothing and stays as it is.
    const QString stored =
        Defaults::standard().value(TextSize::settingKey()).toString(TextSize::toString(BrummholtTextSize::standard));
    m_textSize->setCurrentIndex(m_textSize->findData(stored));
    // This value is not part of WibbeltConfig, so the pane's refresh() does not cover it and the
    // new scale has to be applied from here. A failed save is reported through the store, and the
    // scale is applied after that all the same.
    connect(m_textSize, &QComboBox::activated, this, [this](int index) {
        const Result<void> stored = Defaults::standard().store(TextSize::settingKey(),
                                                               m_textSize->itemData(index).toString());
        if (!stored)
            m_store.reportFailure(lcConfig(), statusText::notSavedPhrase(QStringLiteral("Text size"), stored.error()));
        Typography::applyStoredScaleEverywhere();
    });
    group->addLayout(paneParts::labelled(QStringLiteral("Text size:"), m_textSize));
    group->addWidget(paneParts::note(QStringLiteral("Applies right away to all Tavrin windows and the menu.")));
}

void GeneralPane::buildLastScan(QVBoxLayout& pane)
{
    QVBoxLayout* group = paneParts::group(pane, 8);
    group->addWidget(paneParts::headline(QStringLiteral("Last Scan")));
    m_lastScan->tone(KitLabel::Tone::secondary);
    group->addWidget(m_lastScan);
    m_scanNow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The click only asks for the scan. The button is greyed out by refreshScan(), once the store
    // reports the Scan aspect, and so also during scans that were started elsewhere.
    connect(m_scanNow, &QPushButton::clicked, this, [this] { m_store.scans().gitScan(); });
    group->addWidget(m_scanNow);
}

void GeneralPane::buildBetaTesting(QVBoxLayout& pane)
{
    QVBoxLayout* group = paneParts::group(pane, 8);
    // An unset function and one that returns no widgets lead to the same placeholder below. It is
    // called once, while the pane is built, and the layout then makes the returned widgets
    // children of the pane.
    const std::vector<QWidget*> sections = m_betaSections ? m_betaSections() : std::vector<QWidget*>();
    if (!sections.empty()) {
        for (QWidget* section : sections)
            group->addWidget(section);
        // Leaves out the headline and the note below, which belong to the placeholder alone.
        return;
    }
    group->addWidget(paneParts::headline(QStringLiteral("Beta Testing")));
    group->addWidget(paneParts::note(QStringLiteral(
        "Beta testing is not there yet: this version of Tavrin sends no reports and has no beta access to set up.")));
}

void GeneralPane::buildAbout(QVBoxLayout& pane)
{
    QVBoxLayout* group = paneParts::group(pane, 4);
    group->addWidget(paneParts::headline(QStringLiteral("About Tavrin")));
    auto* version = new KitLabel(versionLine(QCoreApplication::applicationVersion()));
    version->tone(KitLabel::Tone::secondary);
    group->addWidget(version);
    auto* motto = new KitLabel(QStringLiteral("Your little rovivo for the project graveyard."));
    motto->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    group->addWidget(motto);
}

// Runs on every configuration change, including those the user's own typing causes. Texts are
// therefore set only when they differ: setText moves the cursor to the end and setPlainText to the
// start, and both drop the undo history, so a name edited in the middle would otherwise lose its
// place after each character.
void GeneralPane::refresh()
{
    const WibbeltConfig& config = m_store.state().config;
    paneParts::show(*m_enabled, config.isEnabled);
    {
        // The block ends with these braces, so only this update is silent. A stored 36 matches
        // none of 12, 24 and 48: the picker shows no entry, and the 36 stays until the user
        // chooses one.
        const QSignalBlocker quiet(m_interval);
        m_interval->setCurrentIndex(m_interval->findData(config.scanIntervalHours)); // −1 for a hand-edited value
    }
    paneParts::show(*m_maxActive, config.maxActiveProjects);
    if (m_workingStyle->toPlainText() != config.workingStyle) {
        // Keeps the textChanged handler from running for a text that comes from the store.
        const QSignalBlocker quiet(m_workingStyle);
        m_workingStyle->setPlainText(config.workingStyle);
    }
    // The reset buttons are there only while the value differs from its default, so pressing one
    // also makes it disappear.
    m_resetStyle->setVisible(config.workingStyle != WibbeltConfig::defaultWorkingStyle());
    if (m_assistant->text() != config.assistantName)
        m_assistant->setText(config.assistantName);
    m_resetAssistant->setVisible(config.assistantName != defaultAssistantName());
    // No chosen name and an empty field count as equal, which leaves the placeholder visible.
    if (m_userName->text() != config.userName.value_or(QString()))
        m_userName->setText(config.userName.value_or(QString()));
    // The date of the last scan is part of the configuration, so it is updated here and not in
    // refreshScan().
    m_lastScan->setText(lastScan(config.lastScanDate));
}

// Kept apart from refresh() because whether a scan is running is store state outside the
// configuration and is reported under its own aspect.
void GeneralPane::refreshScan()
{
    m_scanNow->setEnabled(!m_store.state().isScanning);
}

} // namespace tavrin
