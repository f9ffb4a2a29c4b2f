// The order of mixed right-to-left and left-to-right text in a label: the Unicode bidirectional
// algorithm for paragraphs without explicit embeddings or isolates (their control characters are
// ignored, as are bracket pairs). What it does keep whole: the paragraph's direction from its
// first strong letter, the weak types (numbers with their signs, separators and terminators, so
// "+25", "0/3", "07:04", "50%" and "1,024" read left to right), the neutrals between them, the
// levels, and the visual order of a line.
//
// Use: classes of a paragraph's characters -> ParagraphIsRtl -> BidiLevels over the whole
// paragraph -> for each line, its slice of the levels -> ResetLineEndWhitespace -> VisualOrder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace px {

// The Unicode bidirectional character types (their long names; short names in the comments).
enum class BidiClass : uint8_t {
  Left,                // L: Latin, CJK, Korean and most other letters
  Right,               // R: Hebrew
  ArabicLetter,        // AL: Arabic letters, Arabic question mark and semicolon
  EuropeanNumber,      // EN: 0-9, Persian digits, superscript digits
  EuropeanSeparator,   // ES: + -
  EuropeanTerminator,  // ET: # $ % ° and currency signs
  ArabicNumber,        // AN: Arabic-Indic digits and separators
  CommonSeparator,     // CS: , . / : no-break space
  NonspacingMark,      // NSM: combining marks (Arabic vowel signs)
  BoundaryNeutral,     // BN: zero-width controls (and the ignored embedding controls)
  ParagraphSeparator,  // B: line feed
  SegmentSeparator,    // S: tab
  Whitespace,          // WS: space
  OtherNeutral,        // ON: other punctuation and symbols, × included
};

BidiClass BidiClassOf(uint32_t codepoint);
// The classes of a UTF-8 text, one per code point.
std::vector<BidiClass> BidiClassesOf(std::string_view utf8);

// The direction of a paragraph: right to left when the label's language reads so and the
// paragraph holds a right-to-left letter (an Arabic sentence that starts with a Latin name),
// else the direction of its first strong letter; left to right when it has none, so a label of
// only digits and signs ("+25", "×3", "07:04") reads as written in every language.
bool ParagraphIsRtl(const std::vector<BidiClass>& classes, bool rtlLanguage = false);
// The resolved embedding levels of one paragraph's characters (even: left to right, odd: right
// to left): weak types, neutrals and implicit levels, with separators and trailing whitespace
// back at the paragraph's level.
std::vector<int> BidiLevels(const std::vector<BidiClass>& classes, bool paragraphRtl);
// A line of a paragraph: whitespace (and zero-width controls) at its end go back to the
// paragraph's level, so a line's trailing space never sits between its runs.
void ResetLineEndWhitespace(const std::vector<BidiClass>& lineClasses, std::vector<int>& lineLevels,
                            bool paragraphRtl);
// The visual order of runs with these levels: from the highest level down to 1, every stretch of
// runs at that level or above is reversed. Returns the runs' indices, left to right.
std::vector<size_t> VisualOrder(const std::vector<int>& levels);

}  // namespace px
