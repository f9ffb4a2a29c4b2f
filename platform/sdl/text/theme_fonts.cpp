#include "platform/sdl/text/theme_fonts.h"

#include <nlohmann/json.hpp>

#include "engine/res/resources.h"
#include "engine/scene/app.h"

namespace px {

FontRoles ThemeFontRoles(App& app) {
  FontRoles roles;
  if (!app.resources().TextExists("theme.json")) return roles;
  auto text = app.resources().LoadText("theme.json");
  if (!text) return roles;
  nlohmann::json theme = nlohmann::json::parse(*text, nullptr, false);
  if (theme.is_discarded()) {
    app.log().Warn("theme.json is not valid JSON; using the default fonts");
    return roles;
  }
  auto fonts = theme.find("fonts");
  if (fonts == theme.end() || !fonts->is_object()) return roles;
  for (auto& [role, value] : fonts->items())
    if (value.is_string() && role.rfind('_', 0) != 0) roles.latinByRole[role] = value.get<std::string>();
  return roles;
}

}  // namespace px
