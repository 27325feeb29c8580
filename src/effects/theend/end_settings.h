// The closing screen's settings, "end.ini": the text colour, the length of
// one fade step and the lines of text.
//
//   color {          factor {          text {
//   red 255          div 12.5          the first line
//   green 200        }                 the second line
//   blue 120                           }
//   }
//
// Read through the line reader (lower-cased, ";" comments dropped); every
// line read is logged as "line: %s", each section's end as "color is
// done", "factor is done", and the text as "text found" and "text: %s".
#pragma once

#include <vector>

#include "support/string.h"
#include "support/text.h"

struct sEndSettings {
    int red = 0, green = 0, blue = 0;
    float div = 0.0f;  // milliseconds per fade step
    std::vector<String> lines;
};

constexpr size_t kMaxEndLines = 100;

// Parses the lines; a file without text lines, with more than 100, with a
// colour outside 0..255 or a step of 0 or less (or not a number) ends the
// program through FatalError naming "end.ini".
sEndSettings ParseEndSettings(LineList& lines);
