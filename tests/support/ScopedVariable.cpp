/*
 * Takes the old value down before overwriting it, so that the destructor can restore it; `name` is
 * kept as a bare pointer and must outlive the object.
 */
#include "tests/support/ScopedVariable.h"

#include <QtGlobal>

namespace tavrin::test {

ScopedVariable::ScopedVariable(const char* name, const QByteArray& value)
    : m_name(name), m_before(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
{
    qputenv(name, value);
}

ScopedVariable::~ScopedVariable()
{
    if (m_before)
        qputenv(m_name, *m_before);
    else
        qunsetenv(m_name);
}

} // namespace tavrin::test
