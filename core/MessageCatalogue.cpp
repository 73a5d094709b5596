// SPDX-License-Identifier: GPL-3.0-or-later
// The Russian of the portable core's messages: each message once, under its context and its
// English text as the code writes it (see core/Messages.h). A message that names a field gets
// the field as the window labels it in Russian («Название меню») and as brastel-gen's path in
// English (menuTitle), so the Russian says no JSON key where the window has a label.
#include "core/Messages.h"

#include <array>

namespace brastel {

namespace {

// Holds the Russian wording of the program's messages as a table fixed at compile time, one entry
// being context, English text, Russian text. The first two together are the key: "%1 byte|%1
// bytes" stands under both GeneratorTexts and FieldRules. An English text changed in the code must
// change here as well, down to punctuation and spaces at the joins of split literals. Placeholders
// go by number, so a translation may reorder or drop them: "%2 has no place for %1" becomes "%1
// нет в кодировке %2". Counted texts separate forms with "|", two in English and three in Russian,
// as for 1 байт, 2 байта, 5 байт.
constexpr std::array Catalogue = std::to_array<CatalogueMessage>({
    // The in-game preview's status line (core/MenuSession.cpp, core/MenuPage.cpp) and what
    // brastel-gen --preview adds on standard error.
    {"MenuSession", "The menu has no items: the game does not show it.",
     "В меню нет ни одного пункта: игра его не покажет."},
    {"MenuSession", "The menu is closed. Any key or a click opens it again.",
     "Меню закрыто. Любая клавиша или щелчок откроет его снова."},
    {"MenuSession", "Item «%1» chosen, the menu is closed. Any key or a click opens it again.",
     "Выбран пункт «%1», меню закрыто. Любая клавиша или щелчок откроет его снова."},
    {"MenuSession", "Page %1 of %2 · %3 of %4 bytes (%5) · keys 1–9 and 0 or a click on a line",
     "Страница %1 из %2 · %3 из %4 байт (%5) · клавиши 1–9 и 0 или щелчок по строке"},
    {"MenuSession", "The end of the page is cut off: %1.", "Конец страницы обрезан: %1."},
    {"MenuSession", "Chat line: what a player without the access flag sees.",
     "Строка чата: что видит игрок без флага доступа."},
    {"MenuPage", "key %1 answers in game but its item is cut off",
     "клавиша %1 работает, но её пункта не видно"},
    {"MenuPage", "keys %1-%2 answer in game but their items are cut off",
     "клавиши %1–%2 работают, но их пунктов не видно"},
    {"brastel-gen", "the menu has no items: the game shows nothing",
     "в меню нет ни одного пункта: игра его не покажет"},
    {"brastel-gen", "page %1: ", "страница %1: "},
    // The check's summary (core/check/CheckTexts.cpp), for the windows and the page.
    {"CheckTexts", "No errors or warnings", "Ошибок и предупреждений нет"},
    {"CheckTexts", "Errors: %1, warnings: %2", "Ошибок: %1, предупреждений: %2"},
    {"CheckTexts", "The code does not match the fields — press «%1»",
     "Код не совпадает с полями — нажмите «%1»"},
    {"CheckTexts", "The hand edit of the code is not checked", "Правка кода не проверена"},
    {"CheckTexts", "The code was edited by hand: the edit is not checked",
     "Код правлен вручную: правка не проверена"},
    {"CheckTexts", "The check did not run", "Проверка не сделана"},
    {"CheckTexts",
     "The code does not match the fields: they changed after «%1», and the code as it stands is older. "
     "Make it anew from the fields and save, or save the older code?",
     "Код не совпадает с полями: после «%1» поля менялись, а код остался прежним. "
     "Создать код заново из полей и сохранить его или сохранить прежний код?"},
    {"CheckTexts", "Create and save", "Создать и сохранить"},
    {"CheckTexts", "Save the older code", "Сохранить старый код"},
    {"CheckTexts", "Cancel", "Отмена"},
    // The captions that a window and a form both show (core/GeneratorLabels.cpp).
    {"GeneratorLabels", "Choose", "Выберите"},
    {"GeneratorLabels", "Code page", "Кодировка"},
    {"GeneratorLabels", "Save settings", "Сохранить настройки"},
    {"GeneratorLabels", "Open settings", "Открыть настройки"},
    {"GeneratorLabels", "Help", "Помощь"},
    {"GeneratorLabels", "Save", "Сохранить"},
    {"GeneratorLabels", "Don't save", "Не сохранять"},
    // What a generator says about its code and files (core/GeneratorTexts.cpp), the same in the
    // windows and on the page.
    {"GeneratorTexts", "Saved: %1 — %2, %3", "Сохранено: %1 — %2, %3"},
    {"GeneratorTexts", "%1 byte|%1 bytes", "%1 байт|%1 байта|%1 байт"},
    {"GeneratorTexts", "Characters that code page %1 lacks were written to the file as \"?\": %2.",
     "Символов, которых нет в кодовой странице %1, в файле заменено на \"?\": %2."},
    {"GeneratorTexts", "The code was made from the fields.", "Код создан из полей."},
    {"GeneratorTexts", "The file was not saved: %1", "Файл не сохранён: %1"},
    {"GeneratorTexts", "The settings file was not saved: %1", "Файл настроек не сохранён: %1"},
    {"GeneratorTexts", "The settings from «%1» were opened.", "Настройки из «%1» открыты."},
    {"GeneratorTexts", "The fields are back at their defaults.", "Поля возвращены к значениям по умолчанию."},
    {"GeneratorTexts",
     "The code in «%1» was edited by hand and is not saved. Save it to a file before new code from the fields "
     "replaces it?",
     "Код генератора «%1» изменён вручную и не сохранён. Сохранить его в файл, прежде чем он будет заменён новым "
     "кодом плагина?"},
    {"GeneratorTexts",
     "The fields of «%1» were changed and are not saved to a settings file. Save them before «%2» is opened?",
     "Поля генератора «%1» изменены и не сохранены в файл настроек. Сохранить их, прежде чем открыть «%2»?"},
    {"GeneratorTexts", "Put every field back to its default? What was typed into the fields is lost.",
     "Вернуть все поля к значениям по умолчанию? Введённое в поля будет потеряно."},
    {"GeneratorTexts", "Bring back the edits", "Вернуть правку"},
    {"GeneratorTexts", "The hand edits are back in the code.", "Правка кода возвращена."},
    // The Qt layers: code pages (qt/files/CodePage.cpp), the last resort of a failure report
    // (qt/widgets/FailureReport.cpp), HTTP (app/HttpClient.cpp), the update check
    // (app/UpdateService.cpp). Qt's arg() fills the %N.
    {"CodePage", "Unknown code page \"%1\". Use a name such as windows-1251, windows-1252, koi8-r or utf-8.",
     "Неизвестная кодовая страница \"%1\". Укажите, например, windows-1251, windows-1252, koi8-r или utf-8."},
    {"FailureReport", "Unknown failure", "Неизвестный сбой"},
    {"HttpClient", "The server answered \"%1 %2\" for %3", "Сервер ответил \"%1 %2\" на запрос %3"},
    {"HttpClient", "; redirections are not followed", "; перенаправления не выполняются"},
    {"HttpClient", "Cannot write the answer from %1. %2", "Не удаётся записать ответ от %1. %2"},
    {"HttpClient", "No answer from %1 within %2 s", "Нет ответа от %1 за %2 с"},
    {"HttpClient", "The answer from %1 ended after %2 of %3 bytes",
     "Ответ от %1 оборвался после %2 из %3 байт"},
    {"HttpClient", "Cannot get %1: %2", "Не удаётся получить %1: %2"},
    {"HttpClient", "No HTTP answer from %1", "Нет HTTP-ответа от %1"},
    {"HttpClient", "The answer from %1 is longer than %2 bytes", "Ответ от %1 длиннее %2 байт"},
    {"UpdateService", "The update server %1 sent an empty version text",
     "Сервер обновлений %1 прислал пустой текст версии"},
    {"UpdateService", "The update server %1 sent a version text of several lines",
     "Сервер обновлений %1 прислал текст версии из нескольких строк"},
    {"UpdateService", "The update server \"%1\" is no http or https address",
     "Сервер обновлений \"%1\" задан не адресом http или https"},
    // Uploads to a server (qt/remote/): the transfers, what an upload changed or left as it
    // was, and the keyring. %1 mostly names the server ("SFTP example.org:22").
    {"ServerUpload", "The server path \"%1\" is not allowed: it holds \"..\" or a control character",
     "Путь \"%1\" на сервере не годится: в нём есть \"..\" или управляющий символ"},
    {"ServerUpload", "The network library cannot start: %1", "Сетевая библиотека не запускается: %1"},
    {"ServerUpload", "The network library lacks a feature that uploads need: %1",
     "В сетевой библиотеке нет того, что нужно для загрузки: %1"},
    {"ServerUpload", "\"%1\" is not a server name or address", "\"%1\" — не имя и не адрес сервера"},
    {"ServerUpload", "Cancelled", "Отменено"},
    {"ServerUpload", "%1 is not trusted yet", "%1 ещё не проверен: подтвердите его отпечаток"},
    {"ServerUpload",
     "The certificate of %1 has changed! Accepted: %2. Now: %3. Either the hosting company changed it or someone "
     "is intercepting the connection. Nothing was sent; check the new fingerprint with the hosting company before "
     "you forget the old one.",
     "Сертификат сервера %1 изменился! Принятый: %2. Сейчас: %3. Его сменил хостинг — или кто-то перехватывает "
     "соединение. Ничего не отправлено; сверьте новый отпечаток с хостингом, прежде чем забыть старый."},
    {"ServerUpload",
     "The host key of %1 has changed! Accepted: %2. Now: %3. Either the server was reinstalled or someone is "
     "intercepting the connection. Nothing was sent; check the new fingerprint with the hosting company before "
     "you forget the old one.",
     "Ключ сервера %1 изменился! Принятый: %2. Сейчас: %3. Сервер переустановили — или кто-то перехватывает "
     "соединение. Ничего не отправлено; сверьте новый отпечаток с хостингом, прежде чем забыть старый."},
    {"ServerUpload", "%1 did not accept the user name or the password",
     "%1 не принял имя пользователя или пароль"},
    {"ServerUpload", "Server %1 not found: check its name", "Сервер %1 не найден: проверьте его имя"},
    {"ServerUpload", "%1 refused the connection or cannot be reached: check the port and the protocol",
     "%1 отказал в соединении или недоступен: проверьте порт и протокол"},
    {"ServerUpload", "%1 did not answer within %2 s", "%1 не ответил за %2 с"},
    {"ServerUpload", "%1 has no folder or file %2 (%3)", "На %1 нет папки или файла %2 (%3)"},
    {"ServerUpload", "%1 does not allow this user to change %2 (%3)",
     "%1 не разрешает этому пользователю менять %2 (%3)"},
    {"ServerUpload", "The disk of %1 is full: %2 was not written (%3)",
     "Диск %1 переполнен: %2 не записан (%3)"},
    {"ServerUpload", "The connection to %1 broke off (%2)", "Связь с %1 прервалась (%2)"},
    {"ServerUpload",
     "%1 does not offer TLS (AUTH TLS): choose FTP or SFTP if the hosting company offers nothing else",
     "%1 не поддерживает TLS (AUTH TLS): выберите SFTP или FTP, если хостинг не предлагает другого"},
    {"ServerUpload", "%1 failed at %2: %3", "Сбой на %1 (%2): %3"},
    {"ServerUpload", "%1 on %2 is longer than %3 bytes", "%1 на %2 длиннее %3 байт"},
    {"ServerUpload", "The plugin is not compiled yet: only a compiled plugin (.amxx) can be uploaded.",
     "Плагин ещё не скомпилирован: загрузить на сервер можно только готовый плагин (.amxx)."},
    {"ServerUpload", "Connecting to %1", "Соединение с %1"},
    {"ServerUpload", "Looking for game folders", "Поиск папки игры"},
    {"ServerUpload",
     "%1 has no addons/amxmodx in the folder %2: choose the game folder (the one that holds addons, usually "
     "cstrike) in the server's settings",
     "На %1 в папке %2 нет addons/amxmodx: укажите в настройках сервера папку игры (ту, где лежит addons, "
     "обычно cstrike)"},
    {"ServerUpload", "Reading %1", "Чтение %1"},
    {"ServerUpload", "Uploading %1", "Загрузка %1"},
    {"ServerUpload", "Replacing %1", "Замена %1"},
    {"ServerUpload", "%1 (the old one is %2)", "%1 (прежний — %2)"},
    {"ServerUpload", "%1 is missing: the old file is %2, the new one %3.",
     "%1 нет на месте: прежний файл — %2, новый — %3."},
    {"ServerUpload", "Nothing on the server was changed.", "На сервере ничего не изменилось."},
    {"ServerUpload", "Already new on the server: %1.", "Уже обновлены на сервере: %1."},
    {"ServerUpload", "As they were: %1.", "Остались как были: %1."},
    {"ServerUpload", "Temporary files that could not be removed: %1.",
     "Не удалось удалить временные файлы: %1."},
    {"ServerUpload", "Uploaded to %1.", "Загружено на %1."},
    {"ServerUpload", "New: %1.", "Новые файлы: %1."},
    {"ServerUpload", "Replaced (the old ones kept as .bak): %1.",
     "Заменены (прежние сохранены как .bak): %1."},
    {"ServerUpload", "Already had the plugin's line: %1.", "Строка плагина уже была в %1."},
    {"ServerUpload", "The plugin starts after the next map change.", "Плагин заработает после смены карты."},
    {"ServerPasswords", "The system's keyring cannot give the password: %1",
     "Связка ключей системы не выдала пароль: %1"},
    {"ServerPasswords", "The system's keyring cannot keep the password: %1",
     "Связка ключей системы не сохранила пароль: %1"},
    {"ServerPasswords", "The system's keyring cannot remove the password: %1",
     "Связка ключей системы не удалила пароль: %1"},
    // Settings files (core/SettingsJson.cpp). %1 names the field.
    {"SettingsJson", "null", "null"},
    {"SettingsJson", "a boolean", "логическое значение"},
    {"SettingsJson", "a number", "число"},
    {"SettingsJson", "a string", "текст"},
    {"SettingsJson", "an array", "массив"},
    {"SettingsJson", "an object", "объект"},
    {"SettingsJson", "nothing", "ничего"},
    {"SettingsJson", "an integer", "целое число"},
    {"SettingsJson", "a boolean (true or false)", "логическое значение (true или false)"},
    {"SettingsJson", "an array of row objects", "массив строк (объектов)"},
    {"SettingsJson", "a JSON object", "объект JSON ({…})"},
    {"SettingsJson", "the settings", "файл настроек"},
    {"SettingsJson", "kind", "ключ «kind»"},
    {"SettingsJson", "amxmodx", "ключ «amxmodx» (AMX Mod X на сервере)"},
    {"SettingsJson", "unknown AMX Mod X version: %1 is \"%2\", expected one of %3",
     "%1: неизвестная версия AMX Mod X \"%2\", возможны %3"},
    {"SettingsJson", "wrong type for %1: expected %2, got %3", "%1: ожидается %2, а в файле %3"},
    {"SettingsJson", "value out of range for %1: %2 is outside %3..%4",
     "%1: значение %2 вне пределов от %3 до %4"},
    {"SettingsJson", "too many rows: %1 has %2 entries, at most %3 rows are allowed",
     "%1: в файле строк %2, а их может быть не больше %3"},
    {"SettingsJson", "unknown key %1", "в файле лишний ключ %1: такого поля в настройках нет"},
    {"SettingsJson", "wrong kind: %1 is \"%2\", these settings are for \"%3\"",
     "это файл настроек другого генератора, а не «%3»"},
    {"SettingsJson", "line %1, column %2", "строка %1, символ %2"},
    {"SettingsJson", "malformed JSON at line 1, column 1: the input is empty ({} gives the defaults)",
     "файл пуст: в нём нет JSON (файл из одних {} даёт значения по умолчанию)"},
    {"SettingsJson", "malformed JSON at %1: %2",
     "ошибка в записи JSON (%1): проверьте кавычки, запятые и скобки рядом с этим местом"},
    {"SettingsJson", "malformed JSON: %1", "ошибка в записи JSON: проверьте кавычки, запятые и скобки"},
    {"SettingsJson", "the settings are not UTF-8 text: byte 0x%2 at %1; save the file as UTF-8",
     "файл не в кодировке UTF-8 (байт 0x%2, %1): сохраните его в UTF-8"},
    {"SettingsJson", "the settings are UTF-16 text; save the file as UTF-8",
     "файл в кодировке UTF-16: сохраните его в UTF-8"},
    {"SettingsJson",
     "the file is larger than %1 MiB, the limit for settings files (real settings files are dozens of "
     "times smaller)",
     "файл больше %1 МиБ — предела для файлов настроек (настоящие файлы настроек в десятки раз меньше)"},
    {"SettingsJson", "the value of %1 cannot be shown in the window together with the other fields",
     "%1: значение нельзя показать в окне вместе с остальными полями"},
    {"SettingsJson", "The settings from \"%1\" were not opened: %2",
     "Настройки из файла «%1» не открыты: %2"},
    {"SettingsJson", "row %1", "строка %1"},

    // A file that cannot be used (qt/files/FileError.h): the start of the message, before the
    // file's path and the system's reason.
    {"FileError", "Cannot create file", "Не удаётся создать файл"},
    {"FileError", "Cannot open file", "Не удаётся открыть файл"},
    {"FileError", "Cannot read file", "Не удаётся прочитать файл"},
    {"FileError", "Cannot use file", "Не удаётся использовать файл"},
    {"FileError", "Read-only file system", "Запись запрещена: файловая система только для чтения"},

    // Installing a plugin into a server folder on this computer (qt/server/ServerInstall.cpp).
    {"ServerInstall", "There is no folder \"%1\".", "Папки «%1» нет."},
    {"ServerInstall",
     "There is no AMX Mod X in \"%1\". Choose the server's game folder (cstrike, which holds addons/amxmodx) "
     "or its addons/amxmodx folder.",
     "В папке «%1» нет AMX Mod X. Выберите папку игры на сервере (cstrike, в ней лежит addons/amxmodx) "
     "или саму папку addons/amxmodx."},
    {"ServerInstall", "The plugin is not compiled yet: only a compiled plugin (.amxx) can be installed.",
     "Плагин ещё не скомпилирован: установить можно только готовый плагин (.amxx)."},
    {"ServerInstall", "Nothing was changed on the server. %1", "Файлы сервера не изменены. %1"},
    {"ServerInstall",
     "The install stopped: %1\nInstalled before that (the old files kept as .bak): %2.\nLeft as they were: %3.",
     "Установка прервалась: %1\nДо этого установлены (прежние файлы сохранены как .bak): %2.\nОстались как "
     "были: %3."},
    {"ServerInstall", "none", "ничего"},
    {"ServerInstall", "Plugin %1 installed into \"%2\":", "Плагин %1 установлен в «%2»:"},
    {"ServerInstall", "%1: added", "%1 — новый файл"},
    {"ServerInstall", "%1: replaced, the old file kept as %2", "%1 — заменён, прежний сохранён как %2"},
    {"ServerInstall", "%1: unchanged, it already was this file", "%1 — не изменился: он уже такой"},
    {"ServerInstall", "%1: created with the line %2", "%1 — создан со строкой %2"},
    {"ServerInstall", "%1: the line %2 added, the old list kept as %3",
     "%1 — добавлена строка %2, прежний список сохранён как %3"},
    {"ServerInstall", "%1: already loads %2, unchanged", "%1 — строка %2 уже есть, список не изменился"},
    {"ServerInstall",
     "plugins.ini was not touched. The plugin starts after the next map change (or a restart of the server).",
     "plugins.ini не тронут. Плагин заработает после следующей смены карты (или перезапуска сервера)."},

    // The plugin check's rules for one field (core/check/FieldRules.cpp). They follow the
    // field's name; %1 is mostly the field's text, quoted as the first entry quotes it.
    {"FieldRules", "\"%1\"", "«%1»"},
    {"FieldRules", "%1 byte|%1 bytes", "%1 байт|%1 байта|%1 байт"},
    {"FieldRules",
     "the text ends in ^: it escapes the closing quote, and the plugin will not compile. "
     "Remove the ^ or write ^^.",
     "текст кончается знаком ^: он экранирует закрывающую кавычку, и плагин не скомпилируется. "
     "Уберите ^ или напишите ^^."},
    {"FieldRules",
     "%1 is no escape sequence of Pawn, and the plugin will not compile. "
     "After ^ may stand \" ^ ' % n r t a b e f v, a number or x with hexadecimal digits; "
     "the ^ itself is written ^^.",
     "%1 — такой последовательности в Pawn нет, и плагин не скомпилируется. "
     "После ^ может стоять \" ^ ' % n r t a b e f v, число или x с шестнадцатеричными цифрами; "
     "сам знак ^ пишется ^^."},
    {"FieldRules",
     "a quote \" ends the string in the plugin, and it will not compile. "
     "Write ^\" for \" (Pawn's escape character is ^, not \\).",
     "кавычка \" закончит строку в плагине, и он не скомпилируется. "
     "Пишите ^\" вместо \" (знак экранирования в Pawn — ^, а не \\)."},
    {"FieldRules",
     "a quote \" ends the string, and \"+\" joins it to the next one only from AMX Mod X 1.9 on: the "
     "server's AMX Mod X 1.8.2 will not compile the plugin. Write ^\" for \".",
     "кавычка \" закончит строку, а «+» соединяет её со следующей только с AMX Mod X 1.9: AMX Mod X 1.8.2 "
     "на сервере не скомпилирует плагин. Пишите ^\" вместо \"."},
    // What compiles but not as typed; %1 is what the game shows.
    {"FieldRules",
     "the quote \" ends the string, and \"+\" joins the next one to it: the plugin compiles, and the game "
     "shows %1. For a quote in the game write ^\".",
     "кавычка \" закончит строку, а «+» присоединит к ней следующую: плагин скомпилируется, и игра покажет "
     "%1. Кавычку для игры пишите ^\"."},
    {"FieldRules",
     "the \\ at the end of a line joins the next line to the text, without the line break and the blanks "
     "at its start: the plugin compiles, and the game shows %1. For a new line in the game write ^n.",
     "\\ в конце строки присоединит к тексту следующую строку — без перевода строки и пробелов в её "
     "начале: плагин скомпилируется, и игра покажет %1. Новую строку в игре даёт ^n."},
    {"FieldRules",
     "a line break inside the text keeps the plugin from compiling. "
     "Remove it; ^n gives a new line in the game.",
     "перевод строки внутри текста не даст скомпилировать плагин. Уберите его; новую строку в игре даёт ^n."},
    {"FieldRules", "a NUL character inside the text keeps the plugin from compiling. Remove it.",
     "знак NUL внутри текста не даст скомпилировать плагин. Уберите его."},
    {"FieldRules",
     "Type a flag, for example ADMIN_LEVEL_H, or several joined by | (a player with any of them gets in).",
     "Впишите флаг, например ADMIN_LEVEL_H, или несколько через | (пустит игрока с любым из них)."},
    {"FieldRules", "Type a whole number, for example 100.", "Впишите целое число, например 100."},
    {"FieldRules", "the field is empty, and the plugin will not compile. %1",
     "поле пустое, и плагин не скомпилируется. %1"},
    // Why the compiler rejects a flag or a number (%2 below); %1 is the place it stumbles on.
    {"FieldRules",
     "%1: a letter, a digit or a point follows the number at once, and Pawn writes no number so",
     "%1: за числом сразу идёт буква, цифра или точка, а так число в Pawn не пишется"},
    {"FieldRules", "%1: exactly one character must stand between the apostrophes '",
     "%1: в апострофах ' должен стоять ровно один знак"},
    {"FieldRules", "%1: the string holds a ^ with a sequence that Pawn does not know",
     "%1: в строке есть ^ с неизвестной Pawn последовательностью"},
    {"FieldRules", "the quote \" is not closed", "кавычка \" не закрыта"},
    {"FieldRules", "the comment /* is not closed and hides the rest of the plugin",
     "комментарий /* не закрыт и скроет остаток плагина"},
    {"FieldRules", "Pawn's expressions have no character %1", "знака %1 нет в выражениях Pawn"},
    {"FieldRules",
     "the compiler knows no name %1 here: neither the plugin nor the files it includes declare it "
     "(capital and small letters differ)",
     "%1 — такого имени компилятор здесь не знает: его не объявляют ни плагин, ни подключённые им файлы "
     "(большие и маленькие буквы различаются)"},
    {"FieldRules", "Pawn has no unary plus: write the number without +",
     "в Pawn нет унарного плюса: пишите число без +"},
    {"FieldRules", "%1 changes a variable, and there is none here", "%1 меняет переменную, а здесь её нет"},
    {"FieldRules", "the expression breaks off", "выражение обрывается"},
    {"FieldRules", "a value is missing before %1", "перед %1 не хватает значения"},
    {"FieldRules", "an operator between two values is missing before %1",
     "перед %1 не хватает знака действия между двумя значениями"},
    {"FieldRules", "the brackets do not match", "скобки не сходятся"},
    {"FieldRules", "\";\" ends the expression in the middle of the plugin's line",
     "«;» закончит выражение посреди строки плагина"},
    {"FieldRules", "%1 comments out the end of the plugin's line", "%1 закомментирует конец строки плагина"},
    {"FieldRules", "the comma gives the plugin's function an extra argument",
     "запятая добавит функции плагина лишний аргумент"},
    {"FieldRules", "a string in quotes stands where a number belongs",
     "строка в кавычках стоит там, где нужно число"},
    {"FieldRules", "%1 is an array, and a number belongs here: an element needs its index in [ ]",
     "%1 — массив, а здесь нужно число: у элемента должен быть индекс в [ ]"},
    {"FieldRules", "the index lies outside the array %1", "индекс выходит за пределы массива %1"},
    {"FieldRules", "%1 is no array and takes no index", "%1 — не массив, и индекса у него нет"},
    {"FieldRules", "%1 is no function and cannot be called", "%1 — не функция, и вызвать её нельзя"},
    {"FieldRules", "%1 is a function, and its name alone gives no value: a call needs brackets",
     "%1 — функция, и одно её имя значения не даёт: для вызова нужны скобки"},
    {"FieldRules", "the plugin does not define the function %1, which it calls",
     "плагин вызывает функцию %1, но не определяет её"},
    {"FieldRules", "the function %1 takes another number of arguments",
     "функция %1 принимает другое число аргументов"},
    {"FieldRules",
     "the argument %1 is of another kind than the function takes (a number, a variable, an array of its "
     "size)",
     "аргумент %1 не того вида, что принимает функция (число, переменная, массив её размера)"},
    {"FieldRules", "sizeof and defined take the name of a variable; %1 is none",
     "sizeof и defined принимают имя переменной, а %1 — не оно"},
    {"FieldRules", "a \\ at the end of a line continues a // comment, which the compiler does not allow",
     "\\ в конце строки продолжает комментарий //, а компилятор этого не допускает"},
    {"FieldRules", "the compiler itself crashes on %1 and writes no plugin",
     "на %1 сам компилятор падает и не выдаёт плагин"},
    {"FieldRules", "division by zero", "деление на ноль"},
    {"FieldRules", "the character %1 is out of place here", "знак %1 здесь не к месту"},
    // Why the check doubts a flag or a number that compiles (%2 below).
    {"FieldRules", "a fractional number: the compiler warns of a tag mismatch, and the value will be wrong",
     "дробное число: компилятор предупредит о несовпадении тегов, и значение будет неверным"},
    {"FieldRules", "a logical value (true or false), which the game gets as 1 or 0",
     "логическое значение (истина или ложь), которое игра получит как 1 или 0"},
    {"FieldRules", "a call of the function %1: the check does not know what it returns",
     "вызов функции %1: что она вернёт, проверка не знает"},
    {"FieldRules", "a choice \"?:\": the check does not know what it gives",
     "выбор «?:»: проверка не знает, что он даст"},
    {"FieldRules", "brackets nested so deep that the check does not read them",
     "скобки вложены так глубоко, что проверка их не разбирает"},
    {"FieldRules", "compiles only together with the text of the plugin's line around the field",
     "скомпилируется только вместе с текстом строки плагина вокруг поля"},
    {"FieldRules", "a value of the tag %1: the compiler warns of a tag mismatch",
     "значение с тегом %1: компилятор предупредит о несовпадении тегов"},
    {"FieldRules", "a statement %1 that the check does not read",
     "оператор %1, который проверка не разбирает"},
    {"FieldRules", "does not look like an access flag", "не похоже на флаг доступа"},
    // A flag or a number: %1 the field's text, %2 the reason above, %3 the advice.
    {"FieldRules", "%1: %2, and the plugin will not compile. %3", "%1 — %2, и плагин не скомпилируется. %3"},
    {"FieldRules", "%1: %2; make sure that the plugin lets the right players in. %3",
     "%1 — %2; проверьте, что плагин пускает нужных игроков. %3"},
    {"FieldRules", "%1 is no whole number for Pawn: %2, and the plugin will not compile. %3",
     "%1 — не целое число для Pawn: %2, и плагин не скомпилируется. %3"},
    {"FieldRules", "%1 is a fractional number: the plugin compiles, but the game gets a wrong value. %2",
     "%1 — дробное число: плагин скомпилируется, но игра получит неверное значение. %2"},
    {"FieldRules", "%1: %2; make sure which number the game gets. %3",
     "%1 — %2; проверьте, какое число получит игра. %3"},
    {"FieldRules",
     "%1 does not fit into a Pawn cell (-2147483648 to 2147483647), and the game gets another value. %2",
     "%1 — число не помещается в ячейку Pawn (от -2147483648 до 2147483647), и игра получит другое "
     "значение. %2"},
    {"FieldRules",
     "%1 is a health of 0 or less: the player dies at once or the value does nothing. "
     "Type a number above 0, for example 100.",
     "%1 — здоровье 0 или меньше: игрок умрёт сразу или значение ничего не даст. "
     "Впишите число больше 0, например 100."},

    // The plugin check of a whole plugin (core/check/PluginCheck.cpp).
    {"PluginCheck", "%1 character|%1 characters", "%1 знака|%1 знаков|%1 знаков"},
    {"PluginCheck", "%1 item|%1 items", "%1 пункт|%1 пункта|%1 пунктов"},
    {"PluginCheck",
     "%2 has no place for %1, counting the plugin's own text %3: they become \"?\" in the file. "
     "Remove them or save the plugin in UTF-8.",
     "%1 (вместе с надписью плагина %3) нет в кодировке %2: в файле они станут «?». "
     "Уберите их или сохраните плагин в кодировке UTF-8."},
    {"PluginCheck",
     "%2 has no place for %1: they become \"?\" in the file. Remove them or save the plugin in UTF-8.",
     "%1 нет в кодировке %2: в файле они станут «?». Уберите их или сохраните плагин в кодировке UTF-8."},
    {"PluginCheck",
     "Russian text in a windows-1251 file shows right only in old clients without Steam; "
     "today's Counter-Strike 1.6 client on Steam expects UTF-8. Save the plugin in UTF-8.",
     "русский текст в файле windows-1251 покажется правильно только в старых клиентах без Steam; "
     "сегодняшний клиент Counter-Strike 1.6 в Steam ждёт UTF-8. Сохраните плагин в кодировке UTF-8."},
    {"PluginCheck",
     "the plugin's own Russian text %1 beside it shows right in a windows-1251 file only in old clients "
     "without Steam; today's Counter-Strike 1.6 client on Steam expects UTF-8. "
     "Save the plugin in UTF-8.",
     "русская надпись плагина %1 рядом с ним в файле windows-1251 покажется правильно только в старых "
     "клиентах без Steam; сегодняшний клиент Counter-Strike 1.6 в Steam ждёт UTF-8. "
     "Сохраните плагин в кодировке UTF-8."},
    {"PluginCheck", "%1 is no menu colour: the game shows these characters as text. Choose one of %2.",
     "%1 — не цвет меню: игра покажет эти знаки как текст. Выберите один из кодов: %2."},
    {"PluginCheck",
     "the field is empty, and nothing in the game calls the plugin. "
     "Type a command, for example say /menu.",
     "поле пустое, и в игре нечем будет вызвать плагин. Впишите команду, например say /menu."},
    {"PluginCheck",
     "%1 in %2, but a HUD message is cut after %3 bytes. Shorten the text (a Russian letter takes 2 bytes "
     "in UTF-8).",
     "%1 в кодировке %2, а HUD-сообщение обрезается после %3 байт. "
     "Сократите текст (русская буква в UTF-8 — 2 байта)."},
    {"PluginCheck",
     "the text is longer than %1 bytes and has no ^n: AMX Mod X breaks it into lines every %1 bytes, even "
     "in the middle of a word. Put ^n where a new line should start.",
     "текст длиннее %1 байт и без ^n: AMX Mod X разобьёт его на строки каждые %1 байт, хоть посреди слова. "
     "Поставьте ^n там, где нужна новая строка."},
    {"PluginCheck",
     "%1 in %2, but a DHUD message holds at most %3 characters (a Russian letter counts 2 in UTF-8). "
     "Shorten the text.",
     "%1 в кодировке %2, а DHUD-сообщение вмещает не больше %3 знаков (русская буква в UTF-8 — 2). "
     "Сократите текст."},
    {"PluginCheck",
     "with this text line %1 of the plugin takes %2 in %3, but the AMX Mod X compiler takes lines of at "
     "most %4 bytes. Shorten the text.",
     "строка %1 плагина с этим текстом займёт %2 в кодировке %3, а компилятор AMX Mod X принимает строки "
     "не длиннее %4 байт. Сократите текст."},
    {"PluginCheck",
     "the menu has %1: the game shows them on two pages of %2, and from this item on the player must turn "
     "the page. Keep at most %2 items for one page.",
     "в меню %1: игра покажет их на двух страницах по %2, и с этого пункта меню придётся листать. "
     "Оставьте не больше %2 пунктов, если нужна одна страница."},
    {"PluginCheck",
     "the menu's title line takes %1 in %2, but AMX Mod X builds it in a buffer of %3 bytes: "
     "the rest is cut off. Shorten the text.",
     "строка названия меню займёт %1 в кодировке %2, а AMX Mod X строит её в буфере на %3 байта: "
     "остальное обрежется. Сократите текст."},
    {"PluginCheck",
     "the menu's item line takes %1 in %2, but AMX Mod X builds it in a buffer of %3 bytes: "
     "the rest is cut off. Shorten the text.",
     "строка пункта меню займёт %1 в кодировке %2, а AMX Mod X строит её в буфере на %3 байта: "
     "остальное обрежется. Сократите текст."},
    {"PluginCheck",
     "page %1 of the menu does not fit into the %2 bytes that the game shows, and the items from this one "
     "on will not be seen. Shorten the menu's title and the items' texts.",
     "страница %1 меню не помещается в %2 байт, которые показывает игра, и пункты с этого и дальше не "
     "будут видны. Сократите название меню и тексты пунктов."},
    {"PluginCheck",
     "page %1 of the menu does not fit into the %2 bytes that the game shows, and the menu's bottom lines "
     "will not be seen. Shorten the menu's title and the items' texts.",
     "страница %1 меню не помещается в %2 байт, которые показывает игра, и нижние строки меню не будут "
     "видны. Сократите название меню и тексты пунктов."},
    {"PluginCheck", "a NUL character keeps the plugin from compiling. Remove it.",
     "знак NUL не даст скомпилировать плагин. Уберите его."},
    {"PluginCheck",
     "the window's hint %1 is still in the field: the plugin takes it as it stands, and in the game it "
     "does not work. Type your own value.",
     "в поле осталась подсказка окна %1: плагин возьмёт её как есть, и в игре это не сработает. "
     "Впишите своё значение."},
});

} // namespace

// Hands out a read-only view of the whole table without copying an entry. The array has static
// storage duration, so the span and the references taken from it stay valid for as long as the
// program runs, and the caller owns and frees nothing. Entries come in the order they are written
// above, grouped by the part of the program that uses them and not sorted, so a binary search over
// the span would not work.
std::span<const CatalogueMessage> MessageCatalogue()
{
    // The array converts to a span that carries its length, and std::to_array takes that length
    // from the list itself. A message added to or removed from the table therefore needs no count
    // changed anywhere.
    return Catalogue;
}

} // namespace brastel
