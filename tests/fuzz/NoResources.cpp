// The fuzz targets read bytes, not the game's embedded resources: an empty resource table.
#include "assets/Resources.h"

std::span<const TResourceEntry> EmbeddedResources() { return {}; }
