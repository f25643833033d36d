#pragma once

// An environment variable of the test process set for one scope (a fake tool folder, say) and as
// it was again when the scope ends: its old value, or unset when it was unset.

#include <QByteArray>

#include <optional>

namespace tavrin::test {

class ScopedVariable final {
public:
    ScopedVariable(const char* name, const QByteArray& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_before;
};

} // namespace tavrin::test
