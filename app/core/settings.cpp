#include "app/core/settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "engine/res/resources.h"
#include "engine/scene/app.h"

namespace {

struct State {
  bool loaded = false;
  GameSettings settings;
};

void Read(const nlohmann::json& j, const char* key, std::string& out, std::string& error) {
  if (!j.contains(key)) return;
  if (j[key].is_string()) out = j[key].get<std::string>();
  else error += std::string(error.empty() ? "" : "; ") + "'" + key + "' is not a text";
}

// Seconds a simulated ad may take to load, and may run before it can be closed: beyond them an
// ad never comes (a load of 1e308 s) or never ends within a game.
constexpr double MAX_AD_LOAD_SECONDS = 60;
constexpr double MAX_AD_SHOW_SECONDS = 120;

std::string NumberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// A number of seconds in [0, max]; anything else keeps the built-in value, with the key named.
void ReadSeconds(const nlohmann::json& j, const char* key, double max, float& out, std::string& error) {
  if (!j.contains(key)) return;
  const std::string sep = error.empty() ? "" : "; ";
  if (!j[key].is_number()) {
    error += sep + "'" + key + "' is not a number";
    return;
  }
  const double value = j[key].get<double>();
  if (!std::isfinite(value) || value < 0 || value > max) {
    error += sep + "'" + key + "' is " + NumberText(value) + ", outside 0 to " + NumberText(max) +
             " seconds (the built-in " + NumberText(out) + " is used)";
    return;
  }
  out = static_cast<float>(value);
}

void ReadBool(const nlohmann::json& j, const char* key, bool& out, std::string& error) {
  if (!j.contains(key)) return;
  if (j[key].is_boolean()) out = j[key].get<bool>();
  else error += std::string(error.empty() ? "" : "; ") + "'" + key + "' is not true or false";
}

void ReadUnits(const nlohmann::json& j, const char* key, GameSettings::AdUnits& out, std::string& error) {
  if (!j.contains(key)) return;
  const auto& u = j[key];
  if (!u.is_object()) {
    error += std::string(error.empty() ? "" : "; ") + "'" + key + "' is not an object";
    return;
  }
  Read(u, "banner", out.banner, error);
  Read(u, "interstitial", out.interstitial, error);
  Read(u, "rewarded", out.rewarded, error);
  Read(u, "appOpen", out.appOpen, error);
}

}  // namespace

GameSettings GameSettings::Parse(const std::string& text, std::string& error) {
  GameSettings s;
  error.clear();
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return s;
  }
  ReadUnits(j, "adUnits", s.adUnits, error);
  ReadUnits(j, "testAdUnits", s.testAdUnits, error);
  ReadBool(j, "testAds", s.testAds, error);
  ReadSeconds(j, "adLoadSeconds", MAX_AD_LOAD_SECONDS, s.adLoadSeconds, error);
  ReadBool(j, "adLoadsFail", s.adLoadsFail, error);
  ReadSeconds(j, "adShowSeconds", MAX_AD_SHOW_SECONDS, s.adShowSeconds, error);
  if (j.contains("leaderboards") && j["leaderboards"].is_object()) {
    const auto& l = j["leaderboards"];
    for (auto it = l.begin(); it != l.end(); ++it) Read(l, it.key().c_str(), s.leaderboards[it.key()], error);
  }
  Read(j, "analyticsAppKey", s.analyticsAppKey, error);
  Read(j, "analyticsChannel", s.analyticsChannel, error);
  Read(j, "packageName", s.packageName, error);
  Read(j, "shareLink", s.shareLink, error);
  return s;
}

const GameSettings& GameSettings::Get() {
  px::App& app = px::App::Current();
  State& st = app.State<State>();
  if (st.loaded) return st.settings;
  st.loaded = true;
  std::string file = app.resources().Resolve("settings", {".json"});
  if (file.empty()) {
    app.log().Warn("settings file resources/settings.json is missing; using the built-in settings");
    return st.settings;
  }
  auto text = app.resources().LoadText("settings.json");
  std::string error;
  st.settings = Parse(text.value_or(""), error);
  if (!error.empty()) {
    // The message names what was wrong, never the values, which may hold the analytics key.
    app.log().Warn("settings file " + file + " is malformed (" + error + "); built-in values are used for what could not be read");
  }
  return st.settings;
}

std::string GameSettings::StoreUrl() const {
  return "https://play.google.com/store/apps/details?id=" + packageName;
}
