#pragma once

// The helper's lines to the application: one compact JSON object each, members in ascending
// key order, then "\n". The sink writes one whole line and flushes.

#include "keypad-helper/src/InputEvent.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace tavrin::keypad {

class OutputLines {
public:
    using Sink = std::function<void(const QByteArray& line)>;

    explicit OutputLines(Sink sink) : m_sink(std::move(sink)) {}

    void connected();
    void input(const InputEvent& event);
    void rendered();
    void error(const QString& message);

private:
    Sink m_sink;
};

} // namespace tavrin::keypad
