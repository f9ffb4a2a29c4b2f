#include "app/gallery/gallery_widgets.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/res/resources.h"
#include "engine/scene/app.h"
#include "engine/ui/button.h"

namespace px {

Image& AddPicture(Node& parent, std::string name, const std::string& path, Vec2 pos, Vec2 size, Color tint) {
  Node& n = parent.CreateChild(std::move(name));
  n.SetAnchoredPosition(pos);
  n.SetSize(size);
  Image& img = n.AddComponent<Image>();
  img.SetSprite(path);
  img.color = tint;
  img.raycastTarget = false;
  return img;
}

Image& AddShape(Node& parent, std::string name, ShapeKind shape, Vec2 pos, Vec2 size, Color color, float radius,
                float outlineWidth) {
  Node& n = parent.CreateChild(std::move(name));
  n.SetAnchoredPosition(pos);
  n.SetSize(size);
  Image& img = n.AddComponent<Image>();
  img.shape = shape;
  img.radius = radius;
  img.outlineWidth = outlineWidth;
  img.color = color;
  img.raycastTarget = false;
  return img;
}

Text& AddLabel(Node& parent, std::string name, std::string text, Vec2 pos, Vec2 size, const LabelStyle& style) {
  Node& n = parent.CreateChild(std::move(name));
  n.SetAnchoredPosition(pos);
  n.SetSize(size);
  Text& t = n.AddComponent<Text>();
  t.SetText(std::move(text));
  t.fontSize = style.size;
  t.color = style.color;
  t.font = style.font;
  t.language = style.language;
  t.alignment = style.align;
  t.shrinkToFit = true;
  t.outlineWidth = style.outlineWidth;
  t.outlineColor = style.outlineColor;
  return t;
}

Image& AddSlicedBody(Node& parent, std::string name, const std::string& path, const SliceSpec& s, Vec2 size,
                     Color tint) {
  const Borders& pad = s.pad;
  Vec2 grown{size.x + pad.left + pad.right, size.y + pad.top + pad.bottom};
  Vec2 offset{(pad.right - pad.left) * 0.5f, (pad.top - pad.bottom) * 0.5f};
  Image& img = AddPicture(parent, std::move(name), path, offset, grown, tint);
  img.type = ImageType::Sliced;
  img.slice = s.slice;
  return img;
}

Node& AddThemeButton(Node& parent, const Theme& theme, const std::string& kind, std::string name, Vec2 pos,
                     Vec2 size, const std::string& label, const std::string& icon) {
  const ThemeButton& look = theme.Button(kind);
  Node& n = parent.CreateChild(std::move(name));
  n.SetAnchoredPosition(pos);
  n.SetSize(size);
  Image& hit = n.AddComponent<Image>();
  hit.color = Color::Clear();  // the touch area; the body below draws the look
  Image& body = look.sliced ? AddSlicedBody(n, "Body", look.image, look.slice, size)
                            : AddSlicedBody(n, "Body", look.image, SliceSpec{{}, look.slice.pad}, size);
  body.type = look.sliced ? ImageType::Sliced : ImageType::Simple;
  if (!icon.empty()) {
    float side = std::min(size.x, size.y) * 0.55f;
    AddPicture(n, "Icon", icon, {0, 0}, {side, side}, look.content);
  } else if (!label.empty()) {
    LabelStyle st;
    st.size = theme.FontSize("button", 52);
    st.color = look.text;
    st.font = "bold";
    AddLabel(n, "Label", label, {0, 0}, {size.x - 40, size.y - 20}, st);
  }
  Button& b = n.AddComponent<Button>();
  App& app = n.app();
  b.AddListener([&app] { app.audio().PlayOneShot(app.resources().LoadAudio("Audios/click")); });
  return n;
}

}  // namespace px
