// The "first instance stays, any later one destroys itself" rule of the app-wide services.
//
//   void AudioManager::Awake() {
//     if (!px::KeepFirstInstance(*this)) return;  // a later copy: its node is being destroyed
//     ...
//   }
#pragma once

#include "engine/scene/app.h"

namespace px {

template <class T>
struct SingleInstanceSlot {
  Ref<T> instance;
};

// True for the first live instance of T in this App, which is then kept across scene loads;
// false for any later one, whose node is destroyed.
template <class T>
bool KeepFirstInstance(T& self) {
  auto& slot = self.app().template State<SingleInstanceSlot<T>>();
  if (T* first = slot.instance.Get(); first && first != &self) {
    self.app().Destroy(self.node());
    return false;
  }
  slot.instance = &self;
  self.app().DontDestroyOnLoad(self.node());
  return true;
}

// The kept instance of T, or nullptr.
template <class T>
T* SingleInstance(App& app) {
  return app.template State<SingleInstanceSlot<T>>().instance.Get();
}

}  // namespace px
