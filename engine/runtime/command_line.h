// The game's command line:
//   pebblix [--data-dir DIR] [--headless] [--scene NAME] [--seed N] [--autoplay SECONDS]
//           [--screenshot FILE --at SECONDS] [--language CODE] [--help]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace px {

struct CommandLine {
  std::string dataDir;  // "" : the default data folder
  bool headless = false;
  std::string scene;
  std::optional<uint64_t> seed;
  std::optional<double> autoplaySeconds;
  std::string screenshotFile;
  std::optional<double> screenshotAt;
  std::string language;
  bool help = false;
};

struct ParseResult {
  CommandLine options;
  std::string error;  // empty when the line is valid
  bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// $XDG_DATA_HOME/pebblix, else $HOME/.local/share/pebblix, else ./pebblix-data.
std::string DefaultDataDir();

}  // namespace px
