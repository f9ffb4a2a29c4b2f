#!/usr/bin/env python3
"""Writes resources/Locales/<code>/locale for every language from translations.tsv (and any
translations-*.tsv beside it). Deterministic: keys in first-seen order, LF line ends. Fails on a
key missing in a language, a repeated key, or a text holding "=" or a line break."""
import pathlib
import sys

LANGUAGES = ["en", "es", "pt", "ja", "ko", "zh-hans", "zh-hant", "ar"]
here = pathlib.Path(__file__).resolve().parent
root = here.parent.parent


def read(paths):
    order, texts, errors = [], {}, []
    for path in paths:
        for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != 3:
                errors.append(f"{path.name}:{n}: want KEY<TAB>code<TAB>text")
                continue
            key, code, text = parts
            if code not in LANGUAGES:
                errors.append(f"{path.name}:{n}: unknown language {code}")
            if "=" in text or not text.strip():
                errors.append(f"{path.name}:{n}: text must be non-empty and hold no '='")
            if (key, code) in texts:
                errors.append(f"{path.name}:{n}: {key} repeated for {code}")
            if key not in order:
                order.append(key)
            texts[(key, code)] = text
    for key in order:
        for code in LANGUAGES:
            if (key, code) not in texts:
                errors.append(f"{key} has no {code} text")
    return order, texts, errors


def main():
    paths = [here / "translations.tsv"] + sorted(here.glob("translations-*.tsv"))
    order, texts, errors = read(paths)
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    for code in LANGUAGES:
        out = root / "resources" / "Locales" / code / "locale"
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text("".join(f'{k} = "{texts[(k, code)]}"\n' for k in order), encoding="utf-8")
    keys = root / "resources" / "Locales" / "keys.txt"
    keys.write_text("".join(k + "\n" for k in order), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
