#pragma once
// Look-ups in the program's gettext catalogue (text domain "lumarix", UTF-8).

#include <initializer_list>
#include <string>

namespace texts {

// The translation of `english` (UTF-8), or `english` itself when the catalogue has none.
const char* Catalogue(const char* english);
// The same for a word that reads differently by where it stands: gettext's msgctxt.
// A null or empty context looks up the plain text.
const char* Catalogue(const char* context, const char* english);
// A translated text with its %1, %2 ... filled in.
std::string Fill(std::string text, std::initializer_list<std::string> values);

} // namespace texts
