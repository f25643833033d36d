#include "Tavrin/Platform/DisplayFence.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <xcb/xcb.h>

namespace tavrin {

DisplayFence::DisplayFence(QObject* parent) : QObject(parent)
{
    // A test or tool may run on a QCoreApplication, which has no display.
    const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    m_connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    // Never mapped: a window only to be the messages' address.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(m_connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DisplayFence::~DisplayFence()
{
    if (!m_connection)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_destroy_window(m_connection, m_window);
    xcb_flush(m_connection);
}

void DisplayFence::after(std::function<void()> then)
{
    const quint32 mark = ++m_sent;
    m_waiting.emplace_back(mark, std::move(then));
    if (!m_connection) {
        QTimer::singleShot(0, this, [this, mark] { runPassed(mark); });
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_window;
    message.type = XCB_ATOM_INTEGER;
    message.data.data32[0] = mark;
    // No event mask: the display hands the message to the window's maker, the application.
    xcb_send_event(m_connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

bool DisplayFence::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->window != m_window)
        return false;
    // Run outside the application's event handling, which the closure may enter again (the
    // clipboard waits for the owner's answer there).
    const quint32 passed = client->data.data32[0];
    QTimer::singleShot(0, this, [this, passed] { runPassed(passed); });
    return true;
}

void DisplayFence::runPassed(quint32 passed)
{
    const QPointer self(this);
    while (self && !m_waiting.empty() && m_waiting.front().first <= passed) {
        const std::function<void()> then = std::move(m_waiting.front().second);
        m_waiting.pop_front();
        then();
    }
}

} // namespace tavrin
