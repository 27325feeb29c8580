/*
 * Reads the sections of end.ini from the line reader into sEndSettings, then validates the result
 * and ends the program on anything the closing screen cannot use. The outer loop looks for a
 * section header. Each section's inner loop consumes lines until "} }" or the end marker, and the
 * end marker stops the whole parse wherever it appears.
 */
#include "effects/theend/end_settings.h"

#include "base/services.h"

namespace {

// Either closer ends a section, so a file that stops inside a section halts at the end marker
// instead of reading past it.
bool SectionEnds(const String& line) { return line == "} }" || line == kEndMarker; }

// The next line, logged.
String Next(LineList& lines) {
    String line = lines.NextLine();
    Log("line: %s", line.CStr());
    return line;
}

}  // namespace

sEndSettings ParseEndSettings(LineList& lines) {
    sEndSettings s;
    String line = lines.FirstLine();
    Log("line: %s", line.CStr());
    while (!(line == kEndMarker)) {
        if (line == "color {") {
            // Unknown keys are ignored, and a repeated key keeps its last value.
            for (line = Next(lines); !SectionEnds(line); line = Next(lines)) {
                WordList words(line);
                const String key = words.Word(0);
                if (key == "red") s.red = DecimalInt(words.Word(1));
                if (key == "green") s.green = DecimalInt(words.Word(1));
                if (key == "blue") s.blue = DecimalInt(words.Word(1));
            }
            Log("color is done");
        } else if (line == "factor {") {
            for (line = Next(lines); !SectionEnds(line); line = Next(lines)) {
                WordList words(line);
                if (words.Word(0) == "div") s.div = DecimalFloat(words.Word(1));
            }
            Log("factor is done");
        } else if (line == "text {") {
            Log("text found");
            for (line = Next(lines); !SectionEnds(line); line = Next(lines)) {
                Log("text: %s", line.CStr());
                // Every line up to the closer is kept as text, exactly as the reader returned it.
                s.lines.push_back(line);
            }
        }
        // A section that ran into the end marker must stop here. Otherwise the line after a header
        // or closer is read next.
        if (line == kEndMarker) break;
        line = Next(lines);
    }
    // The fade divides by the step and the line number is taken modulo the
    // count: refuse what would divide by zero or run backwards.
    if (s.lines.empty()) FatalError("end.ini: no text lines (a \"text {\" section with at least one line is needed)");
    if (s.lines.size() > kMaxEndLines)
        FatalError("end.ini: %zu text lines, at most %zu are supported", s.lines.size(), kMaxEndLines);
    for (int c : {s.red, s.green, s.blue})
        if (c < 0 || c > 255) FatalError("end.ini: colour value %d outside 0..255", c);
    // The test is written as a negation so that a NaN step fails it as well.
    if (!(s.div > 0.0f)) FatalError("end.ini: div must be a positive number of milliseconds");
    return s;
}
