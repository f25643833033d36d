#pragma once

// The agent answers in Markdown; the transcript's rows draw plain text. This reads an answer as
// a person would see it rendered: emphasis and code marks go, list items start with a bullet,
// headings and code fences lose their marks, and a link shows its text with its address in
// parentheses. Nothing is interpreted as markup beyond that, so no answer can style or script
// the page. Pure.

#include <QString>

namespace tavrin::chatMarkdown {

QString readable(const QString& markdown);

} // namespace tavrin::chatMarkdown
