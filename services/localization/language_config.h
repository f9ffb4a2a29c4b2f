// The languages that have locale files, in menu order, with their display names.
#pragma once

#include <string_view>
#include <vector>

struct LanguageInfo {
  std::string_view code;
  std::string_view name;
};

struct LanguageConfig {
  static const std::vector<LanguageInfo>& LAN_LIST();
  static bool IsKnown(std::string_view code);
};
