#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include "engine/res/resources.h"
#include "engine/scene/app.h"

namespace ui {

namespace {

struct State {
  bool loaded = false;
  Theme theme;
};

px::Borders BordersFrom(const nlohmann::json& a) {
  // The theme lists [left, top, right, bottom].
  if (!a.is_array() || a.size() != 4) return {};
  for (const auto& v : a)
    if (!v.is_number()) return {};
  return {a[0].get<float>(), a[3].get<float>(), a[2].get<float>(), a[1].get<float>()};
}

px::Color ColorFrom(const nlohmann::json& j, px::Color fallback) {
  px::Color c;
  if (j.is_string() && px::Color::Parse(j.get<std::string>(), c)) return c;
  return fallback;
}

}  // namespace

std::string ResourcePath(std::string_view picture) {
  std::string p(picture);
  if (p.size() > 4 && p.compare(p.size() - 4, 4, ".png") == 0) p.resize(p.size() - 4);
  return p;
}

Theme Theme::Parse(const std::string& text, std::string& error) {
  Theme t;
  // Built-in values, so a missing file still gives a readable game.
  t.palette_ = {{"ink", px::Color::FromHex(0x2E3057)}, {"white", px::Color::White()},
                {"primary", px::Color::FromHex(0x35C76F)}, {"secondary", px::Color::FromHex(0x4A8DF8)},
                {"danger", px::Color::FromHex(0xF2545B)}, {"accent", px::Color::FromHex(0xFFB627)},
                {"dim", px::Color::FromHex(0x0B0D24, 0.65f)}, {"toast", px::Color::FromHex(0x1E2042, 0.88f)},
                {"surface", px::Color::White()}, {"inkSoft", px::Color::FromHex(0x6C7096)}};
  t.fontSizes_ = {{"title", 72}, {"heading", 56}, {"button", 52}, {"body", 42}, {"small", 32}, {"number", 64}, {"counter", 48}};
  t.radii_ = {{"small", 16}, {"medium", 24}, {"large", 44}, {"button", 40}};
  error.clear();
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return t;
  }
  if (j.contains("palette") && j["palette"].is_object())
    for (auto& [k, v] : j["palette"].items()) t.palette_[k] = ColorFrom(v, px::Color::White());
  if (j.contains("text") && j["text"].is_object())
    for (auto& [k, v] : j["text"].items()) t.palette_["text." + k] = ColorFrom(v, px::Color::White());
  if (j.contains("fontSizes") && j["fontSizes"].is_object())
    for (auto& [k, v] : j["fontSizes"].items())
      if (v.is_number()) t.fontSizes_[k] = v.get<float>();
  if (j.contains("radii") && j["radii"].is_object())
    for (auto& [k, v] : j["radii"].items())
      if (v.is_number()) t.radii_[k] = v.get<float>();
  if (j.contains("buttons") && j["buttons"].is_object()) {
    for (auto& [k, v] : j["buttons"].items()) {
      if (!v.is_object()) continue;
      ButtonStyle b;
      if (v.contains("image") && v["image"].is_string()) b.image = ResourcePath(v["image"].get<std::string>());
      b.sliced = v.contains("slice");
      if (b.sliced) b.slice.slice = BordersFrom(v["slice"]);
      if (v.contains("pad")) b.slice.overhang = BordersFrom(v["pad"]);
      if (v.contains("text")) b.text = ColorFrom(v["text"], px::Color::White());
      if (v.contains("content")) b.content = ColorFrom(v["content"], px::Color::White());
      t.buttons_[k] = b;
    }
  }
  if (j.contains("nineSlice") && j["nineSlice"].is_object()) {
    for (auto& [k, v] : j["nineSlice"].items()) {
      if (!v.is_object()) continue;
      Slice s;
      if (v.contains("slice")) s.slice = BordersFrom(v["slice"]);
      if (v.contains("pad")) s.overhang = BordersFrom(v["pad"]);
      t.slices_[ResourcePath(k)] = s;
    }
  }
  if (j.contains("scenes") && j["scenes"].is_object()) {
    for (auto& [k, v] : j["scenes"].items()) {
      if (!v.is_object()) continue;
      SceneLook look;
      if (v.contains("background") && v["background"].is_string())
        look.background = ResourcePath(v["background"].get<std::string>());
      if (v.contains("text")) look.text = ColorFrom(v["text"], px::Color::White());
      t.scenes_[k] = look;
    }
  }
  return t;
}

const Theme& Theme::Get() {
  px::App& app = px::App::Current();
  State& st = app.State<State>();
  if (st.loaded) return st.theme;
  st.loaded = true;
  auto text = app.resources().LoadText("theme.json");
  std::string error;
  st.theme = Parse(text.value_or("{}"), error);
  if (text && !error.empty()) app.log().Warn("theme file resources/theme.json is malformed (" + error + "); using built-in looks");
  return st.theme;
}

px::Color Theme::Color(std::string_view name) const {
  if (auto it = palette_.find(name); it != palette_.end()) return it->second;
  return px::Color::White();
}

float Theme::FontSize(std::string_view role) const {
  if (auto it = fontSizes_.find(role); it != fontSizes_.end()) return it->second;
  return 42;
}

float Theme::Radius(std::string_view name) const {
  if (auto it = radii_.find(name); it != radii_.end()) return it->second;
  return 24;
}

const ButtonStyle& Theme::Button(std::string_view kind) const {
  if (auto it = buttons_.find(kind); it != buttons_.end()) return it->second;
  static const ButtonStyle fallback{"Images/ui/btn_primary", {}, false, px::Color::White(), px::Color::White()};
  return fallback;
}

Slice Theme::SliceOf(std::string_view picture) const {
  if (auto it = slices_.find(ResourcePath(picture)); it != slices_.end()) return it->second;
  return {};
}

SceneLook Theme::Scene(std::string_view scene) const {
  if (auto it = scenes_.find(scene); it != scenes_.end()) return it->second;
  return {};
}

}  // namespace ui
