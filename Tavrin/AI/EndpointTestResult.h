#pragma once

#include <QString>
#include <QStringList>

namespace tavrin::EndpointTestResult {

// The line a successful connection test shows, from the models the endpoint offers and the
// configured model (compared exactly, blanks included).
QString line(const QStringList& offered, const QString& model);

} // namespace tavrin::EndpointTestResult
