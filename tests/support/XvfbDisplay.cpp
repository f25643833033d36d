#include "tests/support/XvfbDisplay.h"

#include <QtTest>

namespace tavrin::test {

XvfbDisplay::XvfbDisplay(QSize size) : m_previous(qgetenv("DISPLAY"))
{
    // Xvfb picks a free display and writes its number to the given descriptor (standard output);
    // without -noreset it would restart, refusing connections, whenever its last client leaves.
    const QString screen = QString::number(size.width()) + u'x' + QString::number(size.height()) + u"x24"_qs;
    m_server.emplace(u"Xvfb"_qs,
                     QStringList{u"-displayfd"_qs, u"1"_qs, u"-screen"_qs, u"0"_qs, screen, u"-nolisten"_qs, u"tcp"_qs,
                                 u"-noreset"_qs},
                     15000);
    if (m_server->firstLine().isEmpty()) {
        QTest::qFail(qPrintable(m_server->error()), __FILE__, __LINE__);
        return;
    }
    m_display = u':' + QString::fromUtf8(m_server->firstLine());
    qputenv("DISPLAY", m_display.toUtf8());
}

XvfbDisplay::~XvfbDisplay()
{
    m_server.reset();
    if (m_previous.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", m_previous);
}

bool XvfbDisplay::running() const
{
    return m_server->running() && !m_display.isEmpty();
}

bool XvfbDisplay::xdotool(const QStringList& arguments)
{
    return runTool(u"xdotool"_qs, arguments).has_value();
}

} // namespace tavrin::test
