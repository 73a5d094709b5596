// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenu;

namespace brastel {

class GeneratorWindow;

// Adds «Загрузить на сервер…» to a window's «На сервер» menu: it opens the window's server
// dialog (made at its first use, then kept), which uploads the window's plugin as it stands
// when «Загрузить» is pressed (PluginToDeliver). The dialog is not modal: the window stays
// usable while a plugin goes up.
void AddServerUpload(GeneratorWindow& window, QMenu* serverMenu);

} // namespace brastel
