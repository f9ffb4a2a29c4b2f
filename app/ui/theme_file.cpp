#include "app/ui/theme_file.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "base/log.h"
#include "engine/res/resources.h"
#include "engine/scene/app.h"

namespace px {

namespace {

using Json = nlohmann::json;

// What the theme's numbers may be, in design units: beyond these the screen is unusable (a font
// of 1e30) or the number is no length at all. Out of range is a warning and the built-in value.
struct Range {
  double min, max;
};
constexpr Range FONT_SIZE_RANGE{4, 400};        // the screen is 1080 wide; a title is 72
constexpr Range RADIUS_RANGE{0, 540};           // half the screen's width
constexpr Range BORDER_RANGE{0, 1024};          // 9-slice borders and margins of a picture

std::string NumberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string RangeText(Range r) { return NumberText(r.min) + " to " + NumberText(r.max); }

bool InRange(double value, Range r) { return std::isfinite(value) && value >= r.min && value <= r.max; }

// Entry names come from the file: escaped before they reach a log line.
std::string Name(const std::string& key) { return Printable(key, 80); }

bool ReadColor(const Json& v, Color& out) { return v.is_string() && Color::Parse(v.get<std::string>(), out); }

// [left, top, right, bottom] in the file; Borders names its fields. `outOfRange` is set when
// the shape is right but a number is not a border.
bool ReadBorders(const Json& v, Borders& out, bool& outOfRange) {
  outOfRange = false;
  if (!v.is_array() || v.size() != 4) return false;
  double n[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!v[i].is_number()) return false;
    n[i] = v[i].get<double>();
    if (!InRange(n[i], BORDER_RANGE)) outOfRange = true;
  }
  if (outOfRange) return false;
  out.left = static_cast<float>(n[0]);
  out.top = static_cast<float>(n[1]);
  out.right = static_cast<float>(n[2]);
  out.bottom = static_cast<float>(n[3]);
  return true;
}

bool IsDoc(const std::string& key) { return !key.empty() && key[0] == '_'; }

void ReadColors(const Json& root, const char* section, std::map<std::string, Color>& out, Log& log) {
  auto it = root.find(section);
  if (it == root.end()) return;
  if (!it->is_object()) {
    log.Warn(std::string("theme: '") + section + "' is not an object; ignored");
    return;
  }
  for (auto& [key, value] : it->items()) {
    if (IsDoc(key)) continue;
    Color c;
    if (ReadColor(value, c)) out[key] = c;
    else log.Warn(std::string("theme: ") + section + "." + Name(key) + " is not a colour; ignored");
  }
}

void ReadNumbers(const Json& root, const char* section, Range range, std::map<std::string, float>& out,
                 Log& log) {
  auto it = root.find(section);
  if (it == root.end() || !it->is_object()) return;
  for (auto& [key, value] : it->items()) {
    if (IsDoc(key)) continue;
    const std::string where = std::string("theme: ") + section + "." + Name(key);
    if (!value.is_number()) {
      log.Warn(where + " is not a number; ignored");
      continue;
    }
    const double n = value.get<double>();
    if (InRange(n, range)) out[key] = static_cast<float>(n);
    else log.Warn(where + " is " + NumberText(n) + ", outside " + RangeText(range) + "; the built-in value is used");
  }
}

SliceSpec ReadSlice(const Json& v, const std::string& where, Log& log, bool& sliced) {
  SliceSpec s;
  sliced = false;
  const auto warn = [&](const char* field, bool outOfRange) {
    if (outOfRange) {
      log.Warn("theme: " + where + "." + field + " has a number outside " + RangeText(BORDER_RANGE) +
               "; the built-in value is used");
    } else {
      log.Warn("theme: " + where + "." + field + " is not [left, top, right, bottom]; ignored");
    }
  };
  bool outOfRange = false;
  if (auto it = v.find("slice"); it != v.end()) {
    if (ReadBorders(*it, s.slice, outOfRange)) sliced = true;
    else warn("slice", outOfRange);
  }
  if (auto it = v.find("pad"); it != v.end()) {
    Borders pad;
    if (ReadBorders(*it, pad, outOfRange)) s.pad = pad;
    else warn("pad", outOfRange);
  }
  return s;
}

}  // namespace

std::string ResourcePath(std::string_view file) {
  std::string p(file);
  if (p.size() > 4 && p.compare(p.size() - 4, 4, ".png") == 0) p.resize(p.size() - 4);
  return p;
}

Color Theme::Palette(const std::string& name, Color fallback) const {
  auto it = palette.find(name);
  return it == palette.end() ? fallback : it->second;
}

Color Theme::TextColor(const std::string& name, Color fallback) const {
  auto it = text.find(name);
  return it == text.end() ? fallback : it->second;
}

float Theme::Radius(const std::string& name, float fallback) const {
  auto it = radii.find(name);
  return it == radii.end() ? fallback : it->second;
}

float Theme::FontSize(const std::string& role, float fallback) const {
  auto it = fontSizes.find(role);
  return it == fontSizes.end() ? fallback : it->second;
}

const ThemeButton& Theme::Button(const std::string& kind) const {
  static const ThemeButton kPlain{};
  auto it = buttons.find(kind);
  return it == buttons.end() ? kPlain : it->second;
}

Theme ParseTheme(std::string_view json, Log& log) {
  Theme t;
  Json root = Json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log.Warn("theme: not a JSON object; using the default look");
    return t;
  }
  ReadColors(root, "palette", t.palette, log);
  ReadColors(root, "text", t.text, log);
  ReadNumbers(root, "radii", RADIUS_RANGE, t.radii, log);
  ReadNumbers(root, "fontSizes", FONT_SIZE_RANGE, t.fontSizes, log);
  if (auto it = root.find("buttons"); it != root.end() && it->is_object()) {
    for (auto& [kind, v] : it->items()) {
      if (IsDoc(kind)) continue;
      if (!v.is_object()) {
        log.Warn("theme: buttons." + Name(kind) + " is not an object; ignored");
        continue;
      }
      ThemeButton b;
      if (auto img = v.find("image"); img != v.end() && img->is_string()) b.image = ResourcePath(img->get<std::string>());
      else log.Warn("theme: buttons." + Name(kind) + " has no image");
      ReadColor(v.value("fill", Json()), b.fill);
      ReadColor(v.value("lip", Json()), b.lip);
      ReadColor(v.value("text", Json()), b.text);
      ReadColor(v.value("content", Json()), b.content);
      b.slice = ReadSlice(v, "buttons." + Name(kind), log, b.sliced);
      t.buttons[kind] = b;
    }
  }
  if (auto it = root.find("nineSlice"); it != root.end() && it->is_object()) {
    for (auto& [path, v] : it->items()) {
      if (IsDoc(path) || !v.is_object()) continue;
      bool sliced = false;
      SliceSpec s = ReadSlice(v, "nineSlice." + Name(path), log, sliced);
      if (sliced) t.nineSlice[ResourcePath(path)] = s;
    }
  }
  if (auto it = root.find("scenes"); it != root.end() && it->is_object()) {
    for (auto& [scene, v] : it->items()) {
      if (IsDoc(scene) || !v.is_object()) continue;
      if (auto bg = v.find("background"); bg != v.end() && bg->is_string())
        t.sceneBackground[scene] = ResourcePath(bg->get<std::string>());
      Color c;
      if (ReadColor(v.value("text", Json()), c)) t.sceneText[scene] = c;
    }
  }
  return t;
}

Theme LoadTheme(App& app) {
  auto text = app.resources().LoadText("theme.json");
  if (!text) {
    app.log().Warn("theme: resources/theme.json not found; using the default look");
    return {};
  }
  return ParseTheme(*text, app.log());
}

}  // namespace px
