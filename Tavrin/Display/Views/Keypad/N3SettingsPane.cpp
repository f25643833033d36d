/*
 * Edits the keypad's preferences and mirrors the state of its service. The constructor loads one
 * working copy, sets the controls from it and only then connects them, so that filling them in
 * saves nothing. Each handler changes the copy and goes through saveAndRender(), which stores it
 * and has the keys drawn anew. In the other direction the service's changed signal runs
 * showService(), the single place that fills the status lines and the preview.
 */
#include "Tavrin/Display/Views/Keypad/N3SettingsPane.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/Display/Keypad/N3Service.h"
#include "Tavrin/Display/Views/Keypad/KeypadViews.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "common/Formatters.h"
#include "common/PlatformText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

KitLabel* caption(const QString& text = {})
{
    auto* label = paneParts::note(text);
    return label;
}

// One cell of the preview: the label's title above its value on a faint rounded tile.
QFrame* previewCell(KitLabel*& title, KitLabel*& value)
{
    auto* cell = new QFrame;
    cell->setObjectName(QStringLiteral("n3PreviewCell"));
    cell->setMinimumHeight(62);
    // The selector by object name keeps the tile's background and corners off the labels inside.
    cell->setStyleSheet(QStringLiteral("#n3PreviewCell { background: palette(midlight); border-radius: 8px; }"));
    auto* stack = new QVBoxLayout(cell);
    stack->setAlignment(Qt::AlignCenter);
    title = &(new KitLabel)->style(TextStyle::caption);
    value = &(new KitLabel)->style(TextStyle::headline);
    title->setAlignment(Qt::AlignHCenter);
    value->setAlignment(Qt::AlignHCenter);
    stack->addWidget(title);
    stack->addWidget(value);
    return cell;
}

} // namespace

N3SettingsPane::N3SettingsPane(N3Service& service, QWidget* parent)
    : QWidget(parent),
      m_service(service),
      m_prefs(N3Preferences::load()),
      m_connect(new QCheckBox(QStringLiteral("Connect the N3"))),
      m_state(&(new KitLabel)->style(TextStyle::caption)),
      m_reconnect(new QPushButton(QStringLiteral("Reconnect"))),
      m_lastPush(caption()),
      m_lastInput(caption()),
      m_quick(new QComboBox)
{
    // Marked before the box is placed in the pane and before any handler is connected to it.
    liveReachArea::consent(m_connect); // pushes the day's figures to the display
    auto* pane = new QVBoxLayout(this);
    pane->setSpacing(14);
    pane->addWidget(paneParts::title(keypadSettingsSection()));
    pane->addWidget(paneParts::note(QStringLiteral(
        "Choose the six radar keys and the right round button. Clean up storage opens the review; it never "
        "deletes anything on a button press.")));
    m_connect->setChecked(m_prefs.enabled);
    pane->addWidget(m_connect);
    m_state->setObjectName(QStringLiteral("n3State"));
    auto* status = new QHBoxLayout;
    status->addWidget(m_state);
    status->addWidget(m_reconnect);
    status->addStretch(1);
    pane->addLayout(status);
    m_lastPush->setObjectName(QStringLiteral("n3LastPush"));
    m_lastInput->setObjectName(QStringLiteral("n3LastInput"));
    pane->addWidget(m_lastPush);
    pane->addWidget(m_lastInput);
    pane->addWidget(paneParts::headline(QStringLiteral("Radar keys")));
    addKeyRows(*pane);
    // Items are added in the order of n3Quicks::all, and setQuick() relies on this when it takes
    // the row's index as the position in that list.
    for (const N3Quick quick : n3Quicks::all)
        m_quick->addItem(PlatformText::onControl(n3Quicks::title(quick)));
    m_quick->setCurrentIndex(n3Quicks::position(m_prefs.quick));
    m_quick->setAccessibleName(QStringLiteral("Right round button"));
    pane->addLayout(paneParts::labelled(QStringLiteral("Right round button"), m_quick));
    pane->addWidget(paneParts::note(QStringLiteral(
        "Left round button: back. Middle: radar. Large dial: focus. Small dials: area and quick action.")));
    pane->addWidget(paneParts::headline(QStringLiteral("Preview")));
    addPreview(*pane);
    pane->addStretch(1);

    connect(m_connect, &QCheckBox::toggled, this, &N3SettingsPane::setEnabled);
    connect(m_reconnect, &QPushButton::clicked, this, &N3SettingsPane::reconnect);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, unlike
    // toggled, which also fires when code changes a box.
    connect(m_quick, &QComboBox::activated, this, &N3SettingsPane::setQuick);
    connect(&m_service, &N3Service::changed, this, &N3SettingsPane::showService);
    // The signal reports later changes only, so the present state has to be fetched once here.
    showService();
}

// Builds one row per key. Keys count from 0 in the preferences and handlers and from 1 on the
// screen, so key 0 is announced as "Key 1".
void N3SettingsPane::addKeyRows(QVBoxLayout& pane)
{
    for (int key = 0; key < 6; ++key) {
        auto* row = new QHBoxLayout;
        auto* number = new KitLabel(QString::number(key + 1));
        number->setFixedWidth(25);
        number->setAlignment(Qt::AlignCenter);
        auto* tile = new QComboBox;
        for (const N3Tile each : n3Tiles::all)
            tile->addItem(PlatformText::onControl(n3Tiles::title(each)));
        // The distance from the start of the list is the row to select: a tile found at the third
        // place gives 2, as the rows were added in the same order.
        tile->setCurrentIndex(int(std::find(n3Tiles::all.begin(), n3Tiles::all.end(), m_prefs.tiles[std::size_t(key)])
                                  - n3Tiles::all.begin()));
        tile->setAccessibleName(QStringLiteral("Key %1").arg(key + 1));
        auto* discreet = new QCheckBox(QStringLiteral("No names"));
        discreet->setChecked(m_prefs.discreet.contains(key));
        discreet->setAccessibleName(QStringLiteral("No names on key %1").arg(key + 1));
        row->addWidget(number);
        row->addWidget(tile);
        row->addWidget(discreet);
        row->addStretch(1);
        pane.addLayout(row);
        // The key is captured by value, since the loop variable is gone when the handler runs.
        connect(tile, &QComboBox::activated, this, [this, key](int index) { setTile(key, index); });
        connect(discreet, &QCheckBox::toggled, this, [this, key](bool on) { setDiscreet(key, on); });
    }
}

void N3SettingsPane::addPreview(QVBoxLayout& pane)
{
    auto* grid = new QGridLayout;
    for (int key = 0; key < 6; ++key) {
        QFrame* cell = previewCell(m_previewTitles[std::size_t(key)], m_previewValues[std::size_t(key)]);
        // Three cells to a row, as on the keypad's numbering here: key 4 lands in row 1, column 1,
        // and key 2 in row 0, column 2.
        grid->addWidget(cell, key / 3, key % 3);
    }
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    pane.addLayout(grid);
}

// Hides QWidget::setEnabled within this class: it switches the connection to the keypad, not
// whether the pane takes input. The choice is stored before the service is started or stopped.
void N3SettingsPane::setEnabled(bool on)
{
    m_prefs.enabled = on;
    saveAndRender();
    if (on)
        m_service.start();
    else
        m_service.stop();
}

// Stops before starting, so that the service begins anew instead of being asked to start while it
// may still be running. The preferences stay as they are.
void N3SettingsPane::reconnect()
{
    m_service.stop();
    m_service.start();
}

// The index is a position in n3Tiles::all. The check keeps -1, Qt's index for no selection, and
// anything past the end from reaching the array; such a call changes and saves nothing.
void N3SettingsPane::setTile(int key, int index)
{
    if (index < 0 || index >= int(n3Tiles::all.size()))
        return;
    m_prefs.tiles[std::size_t(key)] = n3Tiles::all[std::size_t(index)];
    saveAndRender();
}

// The set holds only the keys without names, so switching a box off removes the key instead of
// storing a false.
void N3SettingsPane::setDiscreet(int key, bool on)
{
    if (on)
        m_prefs.discreet.insert(key);
    else
        m_prefs.discreet.remove(key);
    saveAndRender();
}

void N3SettingsPane::setQuick(int index)
{
    if (index < 0 || index >= int(n3Quicks::all.size()))
        return;
    m_prefs.quick = n3Quicks::all[std::size_t(index)];
    // The service gets the new action directly, besides the stored preferences, before its keys
    // are drawn.
    m_service.setQuick(m_prefs.quick);
    saveAndRender();
}

void N3SettingsPane::saveAndRender()
{
    m_prefs.save();
    m_service.render();
}

void N3SettingsPane::showService()
{
    const QString& state = m_service.state();
    m_state->setText(PlatformText::shown(state));
    // Reconnecting is offered only while the keypad is wanted but not connected. With the box off,
    // a missing connection is the expected state.
    m_reconnect->setVisible(m_prefs.enabled && state != N3Service::connected);
    const std::optional<QDateTime>& rendered = m_service.lastRendered();
    m_lastPush->setVisible(rendered.has_value());
    if (rendered)
        m_lastPush->setText(QStringLiteral("Display updated ") + formatters::shortTime(*rendered));
    const N3PageState& page = m_service.page();
    m_lastInput->setText(QStringLiteral("Last input: ") + page.lastControl + QStringLiteral(" · ")
                         + (page.followsAttention ? QStringLiteral("Follow") : QStringLiteral("Pinned")));
    const std::vector<N3Label> labels = m_service.labels();
    // The labels may be fewer than six, for example none; the remaining cells are then emptied so
    // that no old text stays. The bound keeps extra labels from running past the preview arrays.
    for (std::size_t key = 0; key < 6; ++key) {
        const bool shown = key < labels.size();
        m_previewTitles[key]->setText(shown ? PlatformText::shown(labels[key].title) : QString());
        m_previewValues[key]->setText(shown ? PlatformText::shown(labels[key].value) : QString());
    }
}

} // namespace tavrin
