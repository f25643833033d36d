#pragma once

// Fills the "{name}" placeholders of a hint's text. A placeholder without a value fails the
// whole text: a hint is better not shown than shown with a hole in it.

#include <QMap>
#include <QString>

#include <optional>

namespace tavrin::PelorHintText {

std::optional<QString> fill(const QString& text, const QMap<QString, QString>& values);

} // namespace tavrin::PelorHintText
