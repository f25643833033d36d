#include "Tavrin/Platform/GlobalHotKey.h"

#include "Tavrin/Platform/DisplayFence.h"
#include "Tavrin/Platform/HotKeyKeys.h"

#include <QSocketNotifier>

#include <array>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace tavrin {

namespace {

// Ids are never reused within a run; touched on the GUI thread only.
quint32 nextHotKeyId = 1;

// Caps Lock and Num Lock must not keep the shortcut from firing, so each shortcut is grabbed
// with every combination of the two.
constexpr std::array<quint16, 4> lockVariants{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr quint16 relevantModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

} // namespace

quint32 GlobalHotKey::nextId()
{
    return nextHotKeyId;
}

GlobalHotKey::GlobalHotKey(quint32 id, std::function<void()> onPress) : m_id(id), m_onPress(std::move(onPress))
{
}

Result<std::shared_ptr<GlobalHotKey>> GlobalHotKey::create(quint32 keyCode, quint32 modifiers,
                                                           std::function<void()> onPress)
{
    const quint32 id = nextHotKeyId++;
    std::shared_ptr<GlobalHotKey> hotKey(new GlobalHotKey(id, std::move(onPress)));
    const QString failure = hotKey->grab(keyCode, modifiers);
    if (!failure.isEmpty())
        return Result<std::shared_ptr<GlobalHotKey>>::failure(failure);
    return Result<std::shared_ptr<GlobalHotKey>>::success(std::move(hotKey));
}

QString GlobalHotKey::grab(quint32 keyCode, quint32 modifiers)
{
    const auto keysym = HotKeyKeys::keysymOf(keyCode);
    if (!keysym)
        return QStringLiteral("This key cannot be a global shortcut.");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("Global shortcuts need an X11 display, and there is none.");
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return QStringLiteral("Global shortcuts need an X11 display, and it cannot be reached.");
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;

    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, *keysym);
    m_keycode = keycodes && keycodes[0] != XCB_NO_SYMBOL ? keycodes[0] : 0;
    std::free(keycodes);
    xcb_key_symbols_free(symbols);
    if (m_keycode == 0)
        return QStringLiteral("This key is not on the keyboard.");

    m_modifiers = HotKeyKeys::x11ModifiersOf(modifiers);
    bool taken = false;
    for (const quint16 lock : lockVariants) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, m_root, m_modifiers | lock, m_keycode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            taken = true;
            std::free(error);
        }
    }
    if (taken) {
        m_keycode = 0; // nothing of ours to release: the destructor ungrabs only a held key
        return QStringLiteral("Another program already uses this shortcut.");
    }

    m_fence = new DisplayFence(this);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &GlobalHotKey::readEvents);
    xcb_flush(m_connection);
    return {};
}

void GlobalHotKey::readEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        const bool pressed = (event->response_type & ~0x80) == XCB_KEY_PRESS;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        const bool ours = pressed && key->detail == m_keycode && (key->state & relevantModifiers) == m_modifiers;
        std::free(event);
        // The press takes effect once the application has seen what came before it (a copy just
        // made in another program). The closure may drop this very shortcut, and the fence with it.
        if (ours)
            m_fence->after([this] { m_onPress(); });
    }
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false); // the display went away
}

GlobalHotKey::~GlobalHotKey()
{
    if (!m_connection)
        return;
    if (m_keycode != 0 && !xcb_connection_has_error(m_connection)) {
        for (const quint16 lock : lockVariants)
            xcb_ungrab_key(m_connection, m_keycode, m_root, m_modifiers | lock);
        // A round trip: once answered, the server has released the key, so that a shortcut
        // registered right after this one is gone can take it.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    delete m_notifier;
    xcb_disconnect(m_connection);
}

} // namespace tavrin
