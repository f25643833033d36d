#include "Tavrin/Settings/Views/AppHotKeyRow.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Settings/AppHotKeyCenter.h"
#include "Tavrin/Settings/AppHotKeyPress.h"
#include "Tavrin/Settings/SettingsTexts.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"
#include "common/ThreadHandOff.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The X11 platform hands over the keysym; synthetic events (and other platforms) carry only
// Qt's key, whose Latin-1 values are the keysyms of the same keys.
quint32 keysymOf(const QKeyEvent& event)
{
    if (event.nativeVirtualKey() != 0)
        return event.nativeVirtualKey();
    if (event.key() == Qt::Key_Escape)
        return 0xff1b;
    return event.key() < 0x100 ? quint32(event.key()) : 0;
}

} // namespace

AppHotKeyRow::AppHotKeyRow(WibbeltStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_on(new QCheckBox(PlatformText::onControl(QStringLiteral("Open Tavrin From Anywhere")))),
      m_keyLine(new QWidget),
      m_keys(new QPushButton),
      m_reset(new LinkButton(QStringLiteral("Reset"))),
      m_problem(paneParts::note({}))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_on);
    auto* line = new QHBoxLayout(m_keyLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    m_keys->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(m_keys, 0, Qt::AlignVCenter);
    line->addWidget(m_reset, 0, Qt::AlignVCenter);
    line->addStretch(1);
    column->addWidget(m_keyLine);
    column->addWidget(paneParts::note(appHotKeyPress::explanation()));
    m_problem->setObjectName(QStringLiteral("hotKeyProblem"));
    m_problem->color(Color::systemRed());
    m_problem->hide();
    column->addWidget(m_problem);

    connect(m_on, &QCheckBox::toggled, this, &AppHotKeyRow::switchTo);
    connect(m_keys, &QPushButton::clicked, this, [this] { m_recording ? stop() : start(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { set(AppHotKey{}); });
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
    });
    refresh();
}

// No key monitor outlives the row.
AppHotKeyRow::~AppHotKeyRow()
{
    stop();
}

void AppHotKeyRow::start()
{
    m_recording = true;
    showProblem(std::nullopt);
    qApp->installEventFilter(this);
    // An active grab of the whole keyboard: keys another program (or our own open-app
    // shortcut) holds on the display would otherwise go to that holder, never to the row.
    grabKeyboard();
    refresh();
}

void AppHotKeyRow::stop()
{
    if (!m_recording)
        return;
    m_recording = false;
    releaseKeyboard();
    qApp->removeEventFilter(this);
    refresh();
}

void AppHotKeyRow::set(const AppHotKey& key)
{
    paneParts::write(m_store, [&key](WibbeltConfig& config) { config.appHotKey = key; });
    applied(AppHotKeyCenter::shared().apply(key, m_store.state().config.appHotKeyOn));
}

void AppHotKeyRow::switchTo(bool on)
{
    if (!on)
        stop(); // the button goes away with its line
    paneParts::write(m_store, [on](WibbeltConfig& config) { config.appHotKeyOn = on; });
    applied(AppHotKeyCenter::shared().apply(m_store.state().config.appHotKey, on));
}

void AppHotKeyRow::applied(bool succeeded)
{
    showProblem(succeeded ? std::nullopt
                          : std::optional<QString>(appHotKeyPress::takenText(m_store.state().config.appHotKey)));
}

bool AppHotKeyRow::eventFilter(QObject* watched, QEvent* event)
{
    // An application filter also sees the events pool threads post (common/CallTarget.h).
    threadHandOff::acquired(event);
    // While recording every key goes to the row: no shortcut fires, no control types it.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    record(keysymOf(*key), key->modifiers());
    return true;
}

// A pane switched away from keeps its widgets: the keys must not stay with a row no one sees.
void AppHotKeyRow::hideEvent(QHideEvent* event)
{
    stop();
    QWidget::hideEvent(event);
}

void AppHotKeyRow::record(quint32 keysym, Qt::KeyboardModifiers modifiers)
{
    using Kind = appHotKeyPress::Reading::Kind;
    const appHotKeyPress::Reading reading = appHotKeyPress::read(keysym, modifiers);
    switch (reading.kind) {
    case Kind::cancel:
        stop();
        return;
    case Kind::modifierAlone:
        return;
    case Kind::needsModifier:
        showProblem(appHotKeyPress::needsModifierText());
        return;
    case Kind::capture:
        stop();
        showProblem(appHotKeyPress::captureText(reading.key));
        return;
    case Kind::shortcut:
        stop();
        set(reading.key);
        return;
    }
}

void AppHotKeyRow::showProblem(const std::optional<QString>& problem)
{
    m_problem->setText(problem.value_or(QString()));
    m_problem->setVisible(problem.has_value());
}

void AppHotKeyRow::refresh()
{
    const WibbeltConfig& config = m_store.state().config;
    paneParts::show(*m_on, config.appHotKeyOn);
    m_keyLine->setVisible(config.appHotKeyOn);
    m_keys->setText(m_recording ? QStringLiteral("Press the Keys…")
                                : PlatformText::literalOnControl(settingsTexts::hotKeyShown(config.appHotKey, true)));
    m_reset->setVisible(config.appHotKey != AppHotKey{});
}

} // namespace tavrin
