#include "engine/render/draw_list.h"

namespace px {

const TextCmd* DrawList::FindText(std::string_view fragment) const {
  for (auto& c : cmds_)
    if (auto* t = std::get_if<TextCmd>(&c); t && t->text.find(fragment) != std::string::npos) return t;
  return nullptr;
}

int DrawList::CountQuads() const {
  int n = 0;
  for (auto& c : cmds_) n += std::holds_alternative<QuadCmd>(c) ? 1 : 0;
  return n;
}

int DrawList::CountTexts() const {
  int n = 0;
  for (auto& c : cmds_) n += std::holds_alternative<TextCmd>(c) ? 1 : 0;
  return n;
}

}  // namespace px
