#pragma once
// Writing a plugin text to disk in the plugin code page (see PluginFile.cpp).
