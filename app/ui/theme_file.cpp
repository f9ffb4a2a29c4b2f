#include "app/ui/theme_file.h"

#include <nlohmann/json.hpp>

#include "base/log.h"
#include "engine/res/resources.h"
#include "engine/scene/app.h"

namespace px {

namespace {

using Json = nlohmann::json;

bool ReadColor(const Json& v, Color& out) { return v.is_string() && Color::Parse(v.get<std::string>(), out); }

// [left, top, right, bottom] in the file; Borders names its fields.
bool ReadBorders(const Json& v, Borders& out) {
  if (!v.is_array() || v.size() != 4) return false;
  for (const auto& n : v)
    if (!n.is_number()) return false;
  out.left = v[0].get<float>();
  out.top = v[1].get<float>();
  out.right = v[2].get<float>();
  out.bottom = v[3].get<float>();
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
    else log.Warn(std::string("theme: ") + section + "." + key + " is not a colour; ignored");
  }
}

void ReadNumbers(const Json& root, const char* section, std::map<std::string, float>& out, Log& log) {
  auto it = root.find(section);
  if (it == root.end() || !it->is_object()) return;
  for (auto& [key, value] : it->items()) {
    if (IsDoc(key)) continue;
    if (value.is_number()) out[key] = value.get<float>();
    else log.Warn(std::string("theme: ") + section + "." + key + " is not a number; ignored");
  }
}

SliceSpec ReadSlice(const Json& v, const std::string& where, Log& log, bool& sliced) {
  SliceSpec s;
  sliced = false;
  if (auto it = v.find("slice"); it != v.end()) {
    if (ReadBorders(*it, s.slice)) sliced = true;
    else log.Warn("theme: " + where + ".slice is not [left, top, right, bottom]; ignored");
  }
  if (auto it = v.find("pad"); it != v.end() && !ReadBorders(*it, s.pad))
    log.Warn("theme: " + where + ".pad is not [left, top, right, bottom]; ignored");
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
  ReadNumbers(root, "radii", t.radii, log);
  ReadNumbers(root, "fontSizes", t.fontSizes, log);
  if (auto it = root.find("buttons"); it != root.end() && it->is_object()) {
    for (auto& [kind, v] : it->items()) {
      if (IsDoc(kind)) continue;
      if (!v.is_object()) {
        log.Warn("theme: buttons." + kind + " is not an object; ignored");
        continue;
      }
      ThemeButton b;
      if (auto img = v.find("image"); img != v.end() && img->is_string()) b.image = ResourcePath(img->get<std::string>());
      else log.Warn("theme: buttons." + kind + " has no image");
      ReadColor(v.value("fill", Json()), b.fill);
      ReadColor(v.value("lip", Json()), b.lip);
      ReadColor(v.value("text", Json()), b.text);
      ReadColor(v.value("content", Json()), b.content);
      b.slice = ReadSlice(v, "buttons." + kind, log, b.sliced);
      t.buttons[kind] = b;
    }
  }
  if (auto it = root.find("nineSlice"); it != root.end() && it->is_object()) {
    for (auto& [path, v] : it->items()) {
      if (IsDoc(path) || !v.is_object()) continue;
      bool sliced = false;
      SliceSpec s = ReadSlice(v, "nineSlice." + path, log, sliced);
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
