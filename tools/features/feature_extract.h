// One recording through the power-vector pipeline into one output file. Safe from
// several threads as long as each call has its own input and output names: every
// record is the call's own, and the parameter table is only read (by the text
// writer's header).
#pragma once

#include <string>

#include "feature_options.h"

namespace vectkit::features {

// Reads `input` (read_audio: one channel, or the mean of all), cuts it into frames
// of s.dim samples every s.hop, and for every frame applies the window, the DCT
// and the power view (the DC term hidden, dim - 1 values a row); then scales the
// whole matrix once so that its row sums average 1 (a silent file, whose powers
// are all 0, is left unscaled) and takes the natural logarithm floored at s.floor.
// The matrix is written to `output` in s.format: the toolkit's text file (with the
// parameter header), raw doubles row after row, or a .npy file of shape
// (frames, dim - 1).
// Returns true when the output was written whole. Otherwise false with `*why`
// holding the reason: the file could not be read (read_audio has reported it),
// it is shorter than one frame, or the output could not be written (the writer
// has reported it).
bool extract_features(const std::string& input, const std::string& output, const Feature_Settings& s, std::string* why);

}  // namespace vectkit::features
