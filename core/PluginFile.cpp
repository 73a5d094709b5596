#include "core/PluginFile.h"
