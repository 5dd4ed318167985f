#pragma once

#include <string>

#include "chart/chart_picture.h"

namespace kalvestro {

// The chart drawing, from the plugin found beside the program (in the build) or in its private
// folder (installed), loaded and run in a child process: Qt Gui does not survive running out of
// memory, and the program must still say so in one line. Draws the picture into bytes, or says
// why not in failure: the plugin missing or unloadable, the drawing failing or crashing, or the
// picture too small for its title and legend.
ChartDrawing DrawWithPlugin(const ChartPicture& picture, std::string& bytes, std::string& failure);

}  // namespace kalvestro
