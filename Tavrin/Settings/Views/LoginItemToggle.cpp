/*
 * Keeps a switch, a caption and a button in step with the autostart entry. A click goes through
 * LaunchAtLogin, its outcome lands in m_error, and refresh then redraws everything from the entry,
 * the saved choice and that error. The switch therefore ends on what LaunchAtLogin reports, which
 * need not be what was clicked.
 */
#include "Tavrin/Settings/Views/LoginItemToggle.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/Platform/LoginItem.h"
#include "Tavrin/Settings/LoginItemLine.h"
#include "Tavrin/Store/LaunchAtLogin.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavrin {

LoginItemToggle::LoginItemToggle(WibbeltStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_switch(new QCheckBox(QStringLiteral("Open at Login"))),
      m_line(new KitLabel),
      m_showEntry(new LinkButton(QStringLiteral("Show Entry")))
{
    liveReachArea::consent(m_switch); // starts the program with the session
    m_line->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    status->addWidget(m_line, 1);
    status->addWidget(m_showEntry);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    stack->addWidget(m_switch);
    stack->addLayout(status);

    // The clicked signal comes from a press and not from setChecked, so refresh cannot start
    // another change of the entry.
    connect(m_switch, &QCheckBox::clicked, this, &LoginItemToggle::switched);
    connect(m_showEntry, &QPushButton::clicked, this, [this] { m_store.desktop().showFile(LoginItem::entryPath()); });
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
    });
    refresh();
}

void LoginItemToggle::switched(bool on)
{
    const Result<void> synced = LaunchAtLogin(m_store).set(on);
    m_error = synced ? std::nullopt : std::optional(synced.error());
    refresh();
}

void LoginItemToggle::refresh()
{
    {
        // Without this, setChecked would send toggled to whatever else listens to the switch, as
        // if the user had moved it.
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(LaunchAtLogin(m_store).shown());
    }
    // A choice that was never saved counts as on here, through value_or(true).
    const loginItemLine::Line line = loginItemLine::of(LoginItem::applies(), LoginItem::status(),
                                                       m_store.state().config.launchAtLogin.value_or(true), m_error);
    m_line->setText(line.text);
    m_line->setVisible(line.kind != loginItemLine::Kind::none);
    m_showEntry->setVisible(line.kind == loginItemLine::Kind::switchedOff);
}

void LoginItemToggle::showEvent(QShowEvent* event)
{
    refresh(); // the desktop's settings may have changed the entry since
    QWidget::showEvent(event);
}

} // namespace tavrin
