// The generator makes the embedded resources, so it carries none itself: the asset library's
// resource lookup sees an empty table here.
#include "assets/Resources.h"

std::span<const TResourceEntry> EmbeddedResources() { return {}; }
