// What the text shaper needs to know about characters: UTF-8 decoding, the writing system of a
// code point (HarfBuzz's four-letter script names) and which languages read right to left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace px {

enum class Script { Common, Latin, Arabic, Han, Kana, Hangul };

// ISO 15924 name as SDL_ttf takes it ("Latn", "Arab", "Hani", "Kana", "Hang"); Common: "Zyyy".
const char* ScriptTag(Script s);
Script ScriptOf(uint32_t codepoint);
// Arabic, Hebrew, Persian, Urdu: the line reads right to left.
bool LanguageIsRightToLeft(std::string_view language);
// Chinese and Japanese lines may break between any two characters.
bool BreaksAnywhere(uint32_t codepoint);
bool IsSpace(uint32_t codepoint);

// Decodes the next code point at `i` and advances it; malformed bytes yield U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, uint32_t codepoint);
std::vector<uint32_t> DecodeUtf8(std::string_view s);

}  // namespace px
