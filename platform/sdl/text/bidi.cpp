#include "platform/sdl/text/bidi.h"

#include <algorithm>
#include <iterator>

#include "platform/sdl/text/script.h"

namespace px {

namespace {

using C = BidiClass;

struct ClassRange {
  uint32_t first, last;
  BidiClass cls;
};

constexpr ClassRange kClasses[] = {
#include "platform/sdl/text/bidi_classes.inc"
};

bool IsStrong(C c) { return c == C::Left || c == C::Right || c == C::ArabicLetter; }
bool IsNeutral(C c) {
  return c == C::ParagraphSeparator || c == C::SegmentSeparator || c == C::Whitespace || c == C::OtherNeutral;
}
bool IsNumber(C c) { return c == C::EuropeanNumber || c == C::ArabicNumber; }

// Whitespace and zero-width controls just before `end` take the paragraph's level.
void ResetWhitespaceBefore(const std::vector<C>& classes, std::vector<int>& levels, size_t end, int base) {
  for (size_t i = end; i-- > 0;) {
    if (classes[i] != C::Whitespace && classes[i] != C::BoundaryNeutral) break;
    levels[i] = base;
  }
}

}  // namespace

BidiClass BidiClassOf(uint32_t c) {
  const ClassRange* end = std::end(kClasses);
  const ClassRange* it =
      std::upper_bound(std::begin(kClasses), end, c, [](uint32_t v, const ClassRange& r) { return v < r.first; });
  if (it == std::begin(kClasses)) return C::Left;
  --it;
  return c <= it->last ? it->cls : C::Left;
}

std::vector<BidiClass> BidiClassesOf(std::string_view s) {
  std::vector<BidiClass> out;
  for (size_t i = 0; i < s.size();) out.push_back(BidiClassOf(NextCodepoint(s, i)));
  return out;
}

bool ParagraphIsRtl(const std::vector<BidiClass>& classes, bool rtlLanguage) {
  if (rtlLanguage && std::any_of(classes.begin(), classes.end(), [](C c) { return IsStrong(c) && c != C::Left; }))
    return true;
  for (C c : classes)
    if (IsStrong(c)) return c != C::Left;
  return false;
}

std::vector<int> BidiLevels(const std::vector<BidiClass>& classes, bool paragraphRtl) {
  const int base = paragraphRtl ? 1 : 0;
  // The paragraph's own direction: what the text starts and ends next to, and what neutrals
  // fall back to.
  const C embedding = paragraphRtl ? C::Right : C::Left;

  // Zero-width controls take no part in the rules; each gets its neighbour's level at the end.
  std::vector<size_t> at;
  std::vector<C> t;
  for (size_t i = 0; i < classes.size(); ++i) {
    if (classes[i] == C::BoundaryNeutral) continue;
    at.push_back(i);
    t.push_back(classes[i]);
  }
  const size_t n = t.size();

  // W1: a combining mark is of the kind of the character it sits on.
  for (size_t k = 0; k < n; ++k)
    if (t[k] == C::NonspacingMark) t[k] = k > 0 ? t[k - 1] : embedding;
  // W2: digits after an Arabic letter are Arabic numbers; W3: Arabic letters read right to left.
  C lastStrong = embedding;
  for (C& c : t) {
    if (IsStrong(c)) lastStrong = c;
    else if (c == C::EuropeanNumber && lastStrong == C::ArabicLetter) c = C::ArabicNumber;
  }
  for (C& c : t)
    if (c == C::ArabicLetter) c = C::Right;
  // W4: one separator between two numbers of a kind joins them: "1+2", "1,024", "0/3", "07:04".
  for (size_t k = 1; k + 1 < n; ++k) {
    if (t[k] == C::EuropeanSeparator && t[k - 1] == C::EuropeanNumber && t[k + 1] == C::EuropeanNumber)
      t[k] = C::EuropeanNumber;
    else if (t[k] == C::CommonSeparator && IsNumber(t[k - 1]) && t[k + 1] == t[k - 1])
      t[k] = t[k - 1];
  }
  // W5: terminators next to a European number belong to it: "50%", "$5", "#3".
  for (size_t a = 0; a < n;) {
    if (t[a] != C::EuropeanTerminator) {
      ++a;
      continue;
    }
    size_t b = a;
    while (b < n && t[b] == C::EuropeanTerminator) ++b;
    if ((a > 0 && t[a - 1] == C::EuropeanNumber) || (b < n && t[b] == C::EuropeanNumber))
      std::fill(t.begin() + static_cast<long>(a), t.begin() + static_cast<long>(b), C::EuropeanNumber);
    a = b;
  }
  // W6: the separators and terminators left over are neutral.
  for (C& c : t)
    if (c == C::EuropeanSeparator || c == C::EuropeanTerminator || c == C::CommonSeparator) c = C::OtherNeutral;
  // W7: digits in left-to-right text are left-to-right letters.
  lastStrong = embedding;
  for (C& c : t) {
    if (c == C::Left || c == C::Right) lastStrong = c;
    else if (c == C::EuropeanNumber && lastStrong == C::Left) c = C::Left;
  }
  // N1, N2: neutrals between two ends of one direction take it (numbers count as right to
  // left here); otherwise the paragraph's direction.
  auto direction = [](C c) { return c == C::Left ? C::Left : C::Right; };
  for (size_t a = 0; a < n;) {
    if (!IsNeutral(t[a])) {
      ++a;
      continue;
    }
    size_t b = a;
    while (b < n && IsNeutral(t[b])) ++b;
    C before = a > 0 ? direction(t[a - 1]) : embedding;
    C after = b < n ? direction(t[b]) : embedding;
    std::fill(t.begin() + static_cast<long>(a), t.begin() + static_cast<long>(b), before == after ? before : embedding);
    a = b;
  }
  // I1, I2: levels from the resolved types.
  std::vector<int> levels(classes.size(), base);
  for (size_t k = 0; k < n; ++k) {
    int level;
    if (t[k] == C::Left) level = paragraphRtl ? 2 : 0;
    else if (t[k] == C::Right) level = 1;
    else level = 2;  // numbers
    levels[at[k]] = level;
  }
  for (size_t i = 0; i < classes.size(); ++i)
    if (classes[i] == C::BoundaryNeutral) levels[i] = i > 0 ? levels[i - 1] : base;
  // L1: separators, and whitespace before them or at the paragraph's end, at the paragraph's level.
  for (size_t i = 0; i < classes.size(); ++i) {
    if (classes[i] != C::SegmentSeparator && classes[i] != C::ParagraphSeparator) continue;
    levels[i] = base;
    ResetWhitespaceBefore(classes, levels, i, base);
  }
  ResetWhitespaceBefore(classes, levels, classes.size(), base);
  return levels;
}

void ResetLineEndWhitespace(const std::vector<BidiClass>& lineClasses, std::vector<int>& lineLevels,
                            bool paragraphRtl) {
  ResetWhitespaceBefore(lineClasses, lineLevels, std::min(lineClasses.size(), lineLevels.size()), paragraphRtl ? 1 : 0);
}

std::vector<size_t> VisualOrder(const std::vector<int>& levels) {
  std::vector<size_t> order(levels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<int> lv = levels;
  int top = 0;
  for (int l : lv) top = std::max(top, l);
  for (int k = top; k >= 1; --k) {
    for (size_t i = 0; i < lv.size();) {
      if (lv[i] < k) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < lv.size() && lv[j] >= k) ++j;
      std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
      std::reverse(lv.begin() + static_cast<long>(i), lv.begin() + static_cast<long>(j));
      i = j;
    }
  }
  return order;
}

}  // namespace px
