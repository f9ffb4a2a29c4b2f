// A headless game for scenario tests: every scene registered, fakes for the outside services,
// the wall clock under the test's control.
#pragma once

#include <gtest/gtest.h>

#include "app/scene_registry.h"
#include "engine/scene/scene_manager.h"
#include "platform/headless/harness.h"
#include "platform/services/platform_services.h"

class GameFixture : public ::testing::Test {
 protected:
  explicit GameFixture(px::HarnessSetup setup = {}) : h(std::move(setup)) {
    InstallGame(h.app());
  }
  px::App& app() { return h.app(); }
  px::PlatformServices& platform() { return px::Platform(h.app()); }
  // Starts the game the way the executable does: the loading scene, then whatever it loads.
  void Launch(float seconds = 0.5f) {
    h.LoadScene("LoadingScene");
    h.StepSeconds(seconds);
  }
  const std::string& Scene() { return h.app().scenes().ActiveScene(); }

  px::Harness h;
};
