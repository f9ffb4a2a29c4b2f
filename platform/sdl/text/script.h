// What the text shaper needs to know about characters: UTF-8 decoding, the writing system of a
// code point (HarfBuzz's four-letter script names) and which languages read right to left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace px {

enum class Script { Common, Latin, Arabic, Han, Kana, Hangul };

// How a character takes part in the order of mixed right-to-left and left-to-right text.
enum class BidiClass { Left, Right, Number, Neutral };
BidiClass BidiClassOf(uint32_t codepoint);
// Embedding levels of a line's characters (a small form of the Unicode bidirectional algorithm):
// right-to-left letters take an odd level, left-to-right letters and numbers an even one (numbers
// always read left to right, also inside Arabic), neutral characters (spaces, punctuation) the
// direction of their neighbours when both agree, else the label's direction.
std::vector<int> BidiLevels(const std::vector<BidiClass>& classes, bool paragraphRtl);
// The visual order of runs with these levels: from the highest level down to 1, every stretch of
// runs at that level or above is reversed. Returns the runs' indices, left to right.
std::vector<size_t> VisualOrder(const std::vector<int>& levels);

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
