"""Access to resources/theme.json for the picture painters."""
import json


class Theme:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            self.data = json.load(f)
        self.palette = self.data["palette"]

    def c(self, name):
        """A palette colour by name, as a hex string."""
        return self.palette[name]

    def radius(self, name):
        return self.data["radii"][name]

    def shadow(self, name):
        s = self.data["shadows"][name]
        return tuple(s["offset"]), s["blur"], s["color"]

    def button(self, kind):
        return self.data["buttons"][kind]

    def nine(self, path):
        return self.data["nineSlice"][path]

    def background(self, name):
        return self.data["backgrounds"][name]
