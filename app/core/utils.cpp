#include "app/core/utils.h"

#include "engine/scene/app.h"

int64_t Utils::CurrentTimeStampSec() { return px::App::Current().wallClock().Seconds(); }

int64_t Utils::CurrentTimeStampMilliSec() { return px::App::Current().wallClock().Milliseconds(); }

int32_t Utils::CurrentDay() { return static_cast<int32_t>(CurrentTimeStampSec() / 86400); }

px::Color Utils::Hex2RgbColor(uint32_t hexColor, float alpha) { return px::Color::FromHex(hexColor, alpha); }
