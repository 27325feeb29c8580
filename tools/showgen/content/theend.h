// The closing screen's files: "theend.jpg" (512 x 351: the show's name over
// a night sky, with a dark window for the text), "end.ini" (the lines, their
// colour and pace) and the font "lucon.ttf" (DejaVu Sans Mono, under its
// free licence, copied from the system's fonts), and its cues.
#pragma once

#include <vector>

#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

std::vector<sPackEntry> TheendFiles();

// THEEND on at fromBar (its lines then change every 255 steps of the file's
// pace), THEENDWIPE 1 for the last half of the span, burning the screen
// away; the show's EXIT follows.
void TheendCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
