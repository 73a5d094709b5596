// SPDX-License-Identifier: GPL-3.0-or-later
// The Russian of what the compile says and of the AMX Mod X compiler's own messages (see
// core/compile/CompileMessages.h).
#include "core/compile/CompileMessages.h"

#include <array>

namespace brastel {

namespace {

// Pairs English texts with their Russian in one constant table and serves it two ways: whole, as a
// view, or one finished message at a time. The first string of a row is its context: "Compile" for
// this program's own messages, "Compiler" for what the compiler prints, "CompilerExplanation" for
// the longer advice. The two message functions look only under "Compile", so rows of the other
// contexts leave this code only through the view. The English text serves as the key, so a wording
// changed here must change in its callers too. A translation must keep the %1 and %2 of its
// English text, because they stand for the same arguments.
constexpr std::array Catalogue = std::to_array<CatalogueMessage>({
    // ---- the compile's own messages --------------------------------------------------------
    {"Compile", "error", "ошибка"},
    {"Compile", "fatal error", "фатальная ошибка"},
    {"Compile", "warning", "предупреждение"},
    {"Compile", "%1 error|%1 errors", "%1 ошибка|%1 ошибки|%1 ошибок"},
    {"Compile", "%1 warning|%1 warnings", "%1 предупреждение|%1 предупреждения|%1 предупреждений"},
    {"Compile", "line %1", "строка %1"},
    {"Compile", "lines %1–%2", "строки %1–%2"},
    // The compiler found, asked what it is and run (qt/compile).
    {"Compile",
     "The AMX Mod X compiler comes with AMX Mod X: amxxpc with amxxpc32.so on Linux, amxxpc.exe with "
     "amxxpc32.dll on Windows, in the folder addons/amxmodx/scripting of a server or of the AMX Mod X "
     "package from amxmodx.org.",
     "Компилятор AMX Mod X входит в AMX Mod X: amxxpc с amxxpc32.so в Linux, amxxpc.exe с amxxpc32.dll в "
     "Windows, в папке addons/amxmodx/scripting сервера или пакета AMX Mod X с amxmodx.org."},
    {"Compile",
     "No AMX Mod X compiler was found: choose it in «Компилятор AMX Mod X», pass it to brastel-gen with "
     "--compiler, or name it in BRASTEL_AMXXPC.",
     "Компилятор AMX Mod X не найден: укажите его в «Компилятор AMX Mod X», передайте brastel-gen через "
     "--compiler или задайте в BRASTEL_AMXXPC."},
    {"Compile", "The AMX Mod X compiler \"%1\" does not exist.", "Файла компилятора AMX Mod X \"%1\" нет."},
    {"Compile", "\"%1\" is no program that can be run.", "\"%1\" — не программа, которую можно запустить."},
    {"Compile", "The AMX Mod X compiler \"%1\" is incomplete: its library %2 is not beside it.",
     "Компилятор AMX Mod X \"%1\" неполный: рядом с ним нет его библиотеки %2."},
    {"Compile",
     "The AMX Mod X compiler \"%1\" cannot load its library %2: the library is damaged or made for another "
     "system.",
     "Компилятор AMX Mod X \"%1\" не может загрузить свою библиотеку %2: она повреждена или собрана для "
     "другой системы."},
    {"Compile", "\"%1\" is no AMX Mod X compiler: it said nothing.",
     "\"%1\" — не компилятор AMX Mod X: он ничего не вывел."},
    {"Compile", "\"%1\" is no AMX Mod X compiler: it says «%2».",
     "\"%1\" — не компилятор AMX Mod X: он выводит «%2»."},
    {"Compile", "\"%1\" cannot be started: %2.", "\"%1\" не запускается: %2."},
    {"Compile", "\"%1\" did not answer within %2 s: it is no AMX Mod X compiler, or it waits for something.",
     "\"%1\" не ответил за %2 с: это не компилятор AMX Mod X, или он чего-то ждёт."},
    {"Compile", "The compile was cancelled; nothing was written.",
     "Компиляция отменена; ничего не записано."},
    {"Compile", "The AMX Mod X compiler did not finish within %1 s and was stopped; nothing was written.",
     "Компилятор AMX Mod X не закончил работу за %1 с и остановлен; ничего не записано."},
    {"Compile", "The AMX Mod X compiler stopped unexpectedly (%1); nothing was written.",
     "Компилятор AMX Mod X неожиданно остановился (%1); ничего не записано."},
    // What came of a run (core/compile/CompileReport.cpp).
    {"Compile", "The plugin did not compile: %1.", "Плагин не скомпилирован: %1."},
    {"Compile", "The compiler stopped without a word and without finishing the plugin (exit status %1).",
     "Компилятор остановился молча, не закончив плагин (код завершения %1)."},
    {"Compile", "The compiler stopped without finishing the plugin (exit status %1). Its last words: «%2».",
     "Компилятор остановился, не закончив плагин (код завершения %1). Последнее, что он вывел: «%2»."},
    {"Compile", "The compiler said \"Done.\" but ended with exit status %1.",
     "Компилятор сказал «Done.», но завершился с кодом %1."},
    {"Compile", "The compiler said \"Done.\" but wrote no plugin file.",
     "Компилятор сказал «Done.», но не записал файл плагина."},
    // The compiler's version against the server's (core/compile/CompilerMessageText.cpp).
    {"Compile",
     "The compiler says it is of version %1, which is none of the AMX Mod X versions that plugins are written "
     "for (1.8.2, 1.9, 1.10); the server runs %2.",
     "Компилятор называет себя версией %1, а это ни одна из версий AMX Mod X, для которых пишутся плагины "
     "(1.8.2, 1.9, 1.10); на сервере — %2."},
    {"Compile",
     "The compiler is of AMX Mod X %1 and the server runs %2: a plugin built by a newer compiler may call "
     "functions that the server lacks. Compile with the compiler of the server's AMX Mod X, or choose the "
     "version the server runs.",
     "Компилятор из AMX Mod X %1, а на сервере %2: плагин, собранный более новым компилятором, может вызывать "
     "функции, которых на сервере нет. Компилируйте компилятором из AMX Mod X сервера или выберите версию, "
     "которая стоит на сервере."},
    {"Compile",
     "The compiler is of AMX Mod X %1 and the server runs %2: an older compiler lacks the include files and "
     "functions of newer versions, and the plugin may not compile. Compile with the compiler of the server's "
     "AMX Mod X.",
     "Компилятор из AMX Mod X %1, а на сервере %2: у более старого компилятора нет include-файлов и функций "
     "новых версий, и плагин может не скомпилироваться. Компилируйте компилятором из AMX Mod X сервера."},
    // A .amxx that is no plugin (core/compile/AmxxFile.cpp): the reason goes into the first.
    {"Compile", "The compiler's output is no valid AMX Mod X plugin: %1.",
     "То, что выдал компилятор, — не плагин AMX Mod X: %1."},
    {"Compile", "the file is shorter than its header", "файл короче своего заголовка"},
    {"Compile", "the file does not start with the AMX Mod X mark", "файл не начинается с метки AMX Mod X"},
    {"Compile", "its format version is %1, not 0x0300", "версия его формата %1, а не 0x0300"},
    {"Compile", "it holds no section", "в нём нет ни одной секции"},
    {"Compile", "the file ends inside its list of sections", "файл обрывается посреди списка секций"},
    {"Compile", "its section for 4-byte cells reaches beyond the end of the file",
     "его секция для 4-байтовых ячеек выходит за конец файла"},
    {"Compile", "its section for 4-byte cells claims an image of %1 bytes",
     "его секция для 4-байтовых ячеек заявляет образ в %1 байт"},
    {"Compile", "it has no section for 4-byte cells", "в нём нет секции для 4-байтовых ячеек"},
    {"Compile", "its compressed image is damaged or cut short (zlib: %1)",
     "его сжатый образ повреждён или обрезан (zlib: %1)"},
    {"Compile", "its image inflates to %1 bytes, not the %2 that its header says",
     "его образ распаковывается в %1 байт, а не в %2, как сказано в заголовке"},
    {"Compile", "its image is no AMX image (mark %1, not 0xF1E0)",
     "его образ — не образ AMX (метка %1, а не 0xF1E0)"},
    {"Compile", "its image is of AMX file version %1, older than any AMX Mod X 1.8",
     "его образ версии AMX %1, старше любого AMX Mod X 1.8"},
    {"Compile", "the records of its image's tables are not 8 bytes long",
     "записи таблиц его образа не по 8 байт"},
    {"Compile", "a table of its image lies outside it", "таблица его образа выходит за его пределы"},
    {"Compile", "a name lies outside the image's name table", "имя лежит вне таблицы имён образа"},
    {"Compile", "a name in the image has no end", "имя в образе не закончено"},

    // ---- the compiler's messages: errors -----------------------------------------------------
    {"Compiler", "expected token: \"%1\", but found \"%2\"", "ожидался знак «%1», а стоит «%2»"},
    {"Compiler", "only a single statement (or expression) can follow each \"case\"",
     "после каждого «case» может стоять только один оператор (или выражение)"},
    {"Compiler", "declaration of a local variable must appear in a compound block",
     "объявление локальной переменной должно стоять внутри блока { }"},
    {"Compiler", "function \"%1\" is not implemented", "функция «%1» объявлена, но не написана"},
    {"Compiler", "function may not have arguments", "у этой функции не может быть аргументов"},
    {"Compiler", "must be assigned to an array", "присвоить можно только массиву"},
    {"Compiler", "operator cannot be redefined", "этот оператор нельзя переопределить"},
    {"Compiler", "must be a constant expression; assumed zero",
     "здесь нужно постоянное выражение; взят ноль"},
    {"Compiler", "invalid array size (negative or zero)", "неверный размер массива (отрицательный или ноль)"},
    {"Compiler", "invalid function or declaration", "неверная функция или объявление"},
    {"Compiler", "invalid outside functions", "это нельзя писать вне функций"},
    {"Compiler", "invalid function call, not a valid address",
     "неверный вызов функции: это не адрес функции"},
    {"Compiler", "no entry point (no public functions)", "нет точки входа (ни одной public-функции)"},
    {"Compiler", "invalid statement; not in switch", "оператор не на месте: он не внутри switch"},
    {"Compiler", "\"default\" case must be the last case in switch statement",
     "«default» должен быть последним в switch"},
    {"Compiler", "multiple defaults in \"switch\"", "в «switch» несколько «default»"},
    {"Compiler", "undefined symbol \"%1\"", "неизвестное имя «%1»"},
    {"Compiler", "initialization data exceeds declared size",
     "начальных значений больше объявленного размера"},
    {"Compiler", "not a label: \"%1\"", "«%1» — не метка"},
    {"Compiler", "invalid symbol name \"%1\"", "недопустимое имя «%1»"},
    {"Compiler", "symbol already defined: \"%1\"", "имя «%1» уже объявлено"},
    {"Compiler", "must be lvalue (non-constant)", "здесь нужна переменная (не константа)"},
    {"Compiler", "array assignment must be simple assignment", "массив можно присвоить только простым «=»"},
    {"Compiler", "\"break\" or \"continue\" is out of context", "«break» или «continue» вне цикла"},
    {"Compiler", "function heading differs from prototype",
     "заголовок функции не совпадает с её объявлением"},
    {"Compiler", "no matching \"#if...\"", "нет парного «#if…»"},
    {"Compiler", "invalid character constant", "неверная символьная константа"},
    {"Compiler", "invalid subscript (not an array or too many subscripts): \"%1\"",
     "неверный индекс (не массив или слишком много индексов): «%1»"},
    {"Compiler", "invalid expression, assumed zero", "неверное выражение; взят ноль"},
    {"Compiler", "compound statement not closed at the end of file", "блок { } не закрыт до конца файла"},
    {"Compiler", "unknown directive", "неизвестная директива"},
    {"Compiler", "array index out of bounds (variable \"%1\")",
     "индекс за пределами массива (переменная «%1»)"},
    {"Compiler", "array must be indexed (variable \"%1\")", "у массива нужен индекс (переменная «%1»)"},
    {"Compiler", "argument does not have a default value (argument %1)",
     "у аргумента нет значения по умолчанию (аргумент %1)"},
    {"Compiler", "argument type mismatch (argument %1)", "тип аргумента не подходит (аргумент %1)"},
    {"Compiler", "empty statement", "пустой оператор"},
    {"Compiler", "invalid string (possibly non-terminated string)",
     "неверная строка (возможно, не закрыта кавычка)"},
    {"Compiler", "extra characters on line", "лишние знаки в строке"},
    {"Compiler", "constant symbol has no size", "у константы нет размера"},
    {"Compiler", "duplicate \"case\" label (value %1)", "повторная метка «case» (значение %1)"},
    {"Compiler", "invalid ellipsis, array size is not known",
     "неверное многоточие: размер массива неизвестен"},
    {"Compiler", "invalid combination of class specifiers", "недопустимое сочетание описателей класса"},
    {"Compiler", "character constant exceeds range for packed string",
     "символ не помещается в упакованную строку"},
    {"Compiler", "positional parameters must precede all named parameters",
     "позиционные параметры должны стоять перед именованными"},
    {"Compiler", "too many function arguments", "слишком много аргументов функции"},
    {"Compiler", "unknown array size (variable \"%1\")", "неизвестен размер массива (переменная «%1»)"},
    {"Compiler", "array sizes do not match, or destination array is too small",
     "размеры массивов не совпадают, или массив-приёмник слишком мал"},
    {"Compiler", "array dimensions do not match", "размерности массивов не совпадают"},
    {"Compiler", "invalid line continuation", "неверный перенос строки"},
    {"Compiler", "invalid range", "неверный диапазон"},
    {"Compiler", "invalid subscript, use \"[ ]\" operators on major dimensions",
     "неверный индекс: для старших измерений пишите «[ ]»"},
    {"Compiler", "multi-dimensional arrays must be fully initialized",
     "многомерный массив нужно задать полностью"},
    {"Compiler", "specify either all dimensions or only the last dimension",
     "укажите либо все измерения, либо только последнее"},
    {"Compiler", "exceeding maximum number of dimensions", "слишком много измерений массива"},
    {"Compiler", "unmatched closing brace", "лишняя закрывающая скобка «}»"},
    {"Compiler", "start of function body without function header", "тело функции без её заголовка"},
    {"Compiler", "arrays, local variables and function arguments cannot be public (variable \"%1\")",
     "массивы, локальные переменные и аргументы функций не могут быть public (переменная «%1»)"},
    {"Compiler", "unfinished expression before compiler directive",
     "незаконченное выражение перед директивой компилятора"},
    {"Compiler", "duplicate argument; same argument is passed twice",
     "повторный аргумент: один аргумент передан дважды"},
    {"Compiler", "function argument may not have a default value (variable \"%1\")",
     "у этого аргумента функции не может быть значения по умолчанию (переменная «%1»)"},
    {"Compiler", "multiple \"#else\" directives between \"#if ... #endif\"",
     "несколько «#else» между «#if … #endif»"},
    {"Compiler", "\"#elseif\" directive follows an \"#else\" directive", "«#elseif» стоит после «#else»"},
    {"Compiler", "number of operands does not fit the operator", "число операндов не подходит оператору"},
    {"Compiler", "function result tag of operator \"%1\" must be \"%2\"",
     "тег результата оператора «%1» должен быть «%2»"},
    {"Compiler", "cannot change predefined operators", "встроенные операторы менять нельзя"},
    {"Compiler", "function argument may only have a single tag (argument %1)",
     "у аргумента функции может быть только один тег (аргумент %1)"},
    {"Compiler", "function argument may not be a reference argument or an array (argument \"%1\")",
     "аргумент функции не может быть ссылкой или массивом (аргумент «%1»)"},
    {"Compiler", "variable cannot be both a reference and an array (variable \"%1\")",
     "переменная не может быть сразу ссылкой и массивом (переменная «%1»)"},
    {"Compiler", "invalid rational number precision in #pragma", "неверная точность дробных чисел в #pragma"},
    {"Compiler", "rational number format already defined", "формат дробных чисел уже задан"},
    {"Compiler", "rational number support was not enabled", "дробные числа не включены"},
    {"Compiler", "user-defined operator must be declared before use (function \"%1\")",
     "свой оператор нужно объявить до того, как он используется (функция «%1»)"},
    {"Compiler", "\"sizeof\" operator is invalid on \"function\" symbols",
     "«sizeof» нельзя применять к функциям"},
    {"Compiler", "function argument must be an array (argument \"%1\")",
     "аргумент функции должен быть массивом (аргумент «%1»)"},
    {"Compiler", "#define pattern must start with an alphabetic character",
     "шаблон #define должен начинаться с буквы"},
    {"Compiler", "input line too long (after substitutions)", "строка слишком длинная (после подстановок)"},
    {"Compiler", "syntax error in the expression, or invalid function call",
     "синтаксическая ошибка в выражении или неверный вызов функции"},
    {"Compiler", "malformed UTF-8 encoding, or corrupted file: %1",
     "неверная кодировка UTF-8 или повреждённый файл: %1"},
    {"Compiler", "function uses both \"return\" and \"return <value>\"",
     "функция использует и «return», и «return значение»"},
    {"Compiler", "inconsistent return types (array & non-array)",
     "функция возвращает то массив, то не массив"},
    {"Compiler", "unknown symbol, or not a constant symbol (symbol \"%1\")",
     "неизвестное имя или не константа (имя «%1»)"},
    {"Compiler", "cannot take a tag as a default value for an indexed array parameter (symbol \"%1\")",
     "тег нельзя взять значением по умолчанию для индексируемого параметра-массива (имя «%1»)"},
    {"Compiler", "user-defined operators and native functions may not have states",
     "у своих операторов и native-функций не может быть состояний"},
    {"Compiler", "a function may only belong to a single automaton (symbol \"%1\")",
     "функция может принадлежать только одному автомату (имя «%1»)"},
    {"Compiler",
     "state conflict: one of the states is already assigned to another implementation (symbol \"%1\")",
     "конфликт состояний: одно из состояний уже отдано другой реализации (имя «%1»)"},
    {"Compiler", "no states are defined for function \"%1\"", "для функции «%1» не задано состояний"},
    {"Compiler", "unknown automaton \"%1\"", "неизвестный автомат «%1»"},
    {"Compiler", "unknown state \"%1\" for automaton \"%2\"", "неизвестное состояние «%1» автомата «%2»"},
    {"Compiler", "number of arguments does not match definition",
     "число аргументов не совпадает с объявлением"},
    // fatal errors: the compiler stops
    {"Compiler", "cannot read from file: \"%1\"", "не удаётся прочитать файл «%1»"},
    {"Compiler", "cannot write to file: \"%1\"", "не удаётся записать файл «%1»"},
    {"Compiler", "table overflow: \"%1\"", "переполнена таблица «%1»"},
    {"Compiler", "insufficient memory", "не хватает памяти"},
    {"Compiler", "invalid assembler instruction \"%1\"", "неверная инструкция ассемблера «%1»"},
    {"Compiler", "numeric overflow, exceeding capacity", "переполнение: число слишком велико"},
    {"Compiler", "compiled script exceeds the maximum memory size (%1 bytes)",
     "скомпилированный плагин больше предельного размера памяти (%1 байт)"},
    {"Compiler", "too many error messages on one line", "слишком много ошибок в одной строке"},
    {"Compiler", "codepage mapping file not found", "не найден файл кодовой страницы"},
    {"Compiler", "invalid path: \"%1\"", "неверный путь «%1»"},
    {"Compiler", "assertion failed: %1", "не выполнено условие #assert: %1"},
    {"Compiler", "user error: %1", "ошибка, заданная в коде (#error): %1"},
    {"Compiler", "disk full", "диск заполнен"},
    // warnings
    {"Compiler", "symbol \"%1\" is truncated to %2 characters", "имя «%1» обрезано до %2 знаков"},
    {"Compiler", "redefinition of constant/macro (symbol \"%1\")",
     "константа или макрос переопределены (имя «%1»)"},
    {"Compiler", "symbol is never used: \"%1\"", "имя «%1» нигде не используется"},
    {"Compiler", "symbol is assigned a value that is never used: \"%1\"",
     "значение, присвоенное «%1», нигде не используется"},
    {"Compiler", "redundant code: constant expression is zero",
     "лишний код: постоянное выражение равно нулю"},
    {"Compiler", "redundant test: constant expression is non-zero",
     "лишняя проверка: постоянное выражение не равно нулю"},
    {"Compiler", "unknown #pragma", "неизвестная #pragma"},
    {"Compiler", "function with tag result used before definition, forcing reparse",
     "функция с тегом результата вызвана до объявления; файл разбирается повторно"},
    {"Compiler", "function \"%1\" should return a value", "функция «%1» должна возвращать значение"},
    {"Compiler", "possible use of symbol before initialization: \"%1\"",
     "возможно, «%1» используется раньше, чем получает значение"},
    {"Compiler", "possibly unintended assignment",
     "возможно, присваивание «=» написано вместо сравнения «==»"},
    {"Compiler", "possibly unintended bitwise operation", "возможно, побитовая операция написана по ошибке"},
    {"Compiler", "tag mismatch", "несовпадение тегов"},
    {"Compiler", "possibly a \"const\" array argument was intended: \"%1\"",
     "возможно, аргумент-массив «%1» стоило объявить «const»"},
    {"Compiler", "expression has no effect", "выражение ничего не делает"},
    {"Compiler", "nested comment", "вложенный комментарий"},
    {"Compiler", "loose indentation", "неровный отступ"},
    {"Compiler", "old style prototypes used with optional semicolumns",
     "прототипы старого стиля с необязательной точкой с запятой"},
    {"Compiler", "local variable \"%1\" shadows a variable at a preceding level",
     "локальная переменная «%1» скрывает переменную внешнего уровня"},
    {"Compiler", "expression with tag override must appear between parentheses",
     "выражение с приведением тега нужно взять в скобки"},
    {"Compiler", "label name \"%1\" shadows tag name", "метка «%1» скрывает тег с тем же именем"},
    {"Compiler", "number of digits exceeds rational number precision",
     "цифр больше, чем вмещает точность дробных чисел"},
    {"Compiler", "redundant \"sizeof\": argument size is always 1 (symbol \"%1\")",
     "лишний «sizeof»: размер аргумента всегда 1 (имя «%1»)"},
    {"Compiler", "indeterminate array size in \"sizeof\" expression (symbol \"%1\")",
     "неопределённый размер массива в «sizeof» (имя «%1»)"},
    {"Compiler", "unreachable code", "недостижимый код"},
    {"Compiler", "a variable is assigned to itself (symbol \"%1\")",
     "переменная присваивается сама себе (имя «%1»)"},
    {"Compiler", "more initiallers than enum fields", "начальных значений больше, чем полей enum"},
    {"Compiler", "length of initialler exceeds size of the enum field",
     "начальное значение длиннее поля enum"},
    {"Compiler", "index tag mismatch (symbol \"%1\")", "тег индекса не совпадает (имя «%1»)"},
    {"Compiler", "no implementation for state \"%1\" / function \"%2\", no fall-back",
     "нет реализации для состояния «%1» функции «%2» и нет запасной"},
    {"Compiler", "state specification on forward declaration is ignored",
     "состояние в предварительном объявлении не учитывается"},
    {"Compiler", "output file is written, but with compact encoding disabled",
     "выходной файл записан, но без сжатого кодирования"},
    {"Compiler", "symbol \"%1\" is marked as deprecated: %2", "«%1» устарело: %2"},
    {"Compiler", "recursive function \"%1\"", "рекурсивная функция «%1»"},

    // ---- plain words for the messages met most (core/compile/CompilerMessageText.cpp) ---------
    {"CompilerExplanation",
     "The compiler expected another sign here: a ; ) ] or } is missing, or a quote inside a text ended the "
     "text too early. Look at the end of this line and of the line before it.",
     "Компилятор ждал здесь другой знак: не хватает ; ) ] или }, или кавычка внутри текста закончила его "
     "раньше времени. Посмотрите конец этой строки и строки перед ней."},
    {"CompilerExplanation",
     "The compiler knows no such name: no variable, constant or function of that name is declared. It is a "
     "typo, a missing #include, or a function of a newer AMX Mod X than this compiler's. Where a field is "
     "written into the code as it stands (a health, an access flag), put a number or a known constant "
     "there.",
     "Компилятор не знает такого имени: ни переменная, ни константа, ни функция с ним не объявлены. Это "
     "опечатка, забытый #include или функция из более новой версии AMX Mod X, чем у компилятора. Если поле "
     "попадает в код как есть (здоровье, флаг доступа), впишите туда число или известную константу."},
    {"CompilerExplanation",
     "An escape with ^ that Pawn does not know, or text between single quotes. In a text ^ starts an escape "
     "(^n, ^t, ^\", ^^): write ^^ for the sign ^ itself.",
     "Знак ^ с тем, чего Pawn не знает, или текст в одинарных кавычках. В тексте ^ начинает особый знак "
     "(^n, ^t, ^\", ^^): сам знак ^ пишите как ^^."},
    {"CompilerExplanation",
     "A value of the wrong type is passed to a function: a text in quotes where a number is expected, or a "
     "number where a text is. Look at which values go into this call.",
     "Функции передано значение не того типа: текст в кавычках там, где нужно число, или число там, где "
     "нужен текст. Посмотрите, какие значения попадают в этот вызов."},
    {"CompilerExplanation",
     "A text in quotes does not end on its line: a quote \" inside a field ends the text too early, or the "
     "closing quote is missing. Write ^\" for a quote inside a text.",
     "Текст в кавычках не заканчивается в своей строке: кавычка \" внутри поля закончила текст раньше "
     "времени, или нет закрывающей кавычки. Кавычку внутри текста пишите как ^\"."},
    {"CompilerExplanation",
     "The compiler has no such include file in its folder addons/amxmodx/scripting/include, or cannot read "
     "it. Include files differ between AMX Mod X versions (dhudmessage is not part of 1.8.2): choose the "
     "server's version (the list «AMX Mod X на сервере», brastel-gen --amxmodx), or put the module's .inc file "
     "into that folder.",
     "У компилятора нет такого include-файла в папке addons/amxmodx/scripting/include, или он не читается. "
     "Include-файлы у версий AMX Mod X разные (dhudmessage нет в 1.8.2): выберите версию сервера (список «AMX "
     "Mod X на сервере», brastel-gen --amxmodx) или положите .inc-файл модуля в эту папку."},
    {"CompilerExplanation",
     "A value of one kind (tag) is used where another is expected: a fractional number (Float:) where a "
     "whole number is wanted, or the other way round. The plugin compiles, but the value may be read wrong: "
     "write 1.0 for a Float, 1 for a whole number.",
     "Значение одного вида (тега) стоит там, где ждут другое: дробное число (Float:) вместо целого или "
     "наоборот. Плагин скомпилируется, но значение может прочитаться неверно: для Float пишите 1.0, для "
     "целого — 1."},
    {"CompilerExplanation",
     "The lines of one block are indented unevenly (tabs and blanks mixed). It changes nothing in what the "
     "plugin does; #pragma tabsize 0 at the top switches the warning off.",
     "Строки одного блока с неровными отступами (табуляция вперемешку с пробелами). На работу плагина это "
     "не влияет; #pragma tabsize 0 в начале файла отключает это предупреждение."},
});

} // namespace

// Gives access to the rows of all three contexts, which the unnamed namespace otherwise hides from
// other sources. The caller gets a view and owns nothing: the rows are const and last as long as
// the program, so the span may be kept. Since the table is built at compile time, this also works
// from the initialiser of a static object in another source, before main starts. A caller that
// searches the span has to compare the context as well as the English text, as the contexts are
// mixed in one array.
std::span<const CatalogueMessage> CompileMessageCatalogue()
{
    // The array turns into a span of pointer and length, so no row is copied. The length follows
    // the table by itself: to_array counts the rows, and a row added or removed needs no number
    // changed anywhere.
    return Catalogue;
}

// Builds one message that does not depend on a count. The text must be the English of a "Compile"
// row with its placeholders still in it, such as "line %1", and the arguments stand in the order
// of their numbers: the first for %1, the second for %2. They are texts, so a number has to be
// turned into one first. Strings made inside the braces of the call live until the full expression
// ends, which is long enough, because the result is a string of its own.
std::string CompileMessage(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    return FormatMessage(TranslatedMessage(Catalogue, "Compile", text), arguments);
}

// Builds a message whose wording depends on a number, for which CompileMessage has no means: it
// would treat the bars between the forms as plain text. The forms are passed together as one
// string, exactly as the row has them, for example "%1 error|%1 errors"; a single form such as "%1
// errors" is not a key of the table. The count is unsigned, so a negative number must not reach
// this function: converted to size_t, -1 would become a huge count.
std::string CountedCompileMessage(std::string_view forms, std::size_t count)
{
    // The count goes along with the forms because the choice between them depends on the language.
    // English has two, "1 error" and "5 errors", while Russian needs three: "1 ошибка", "3
    // ошибки", "5 ошибок". Russian also goes by the last digits and not by size, so 21 takes the
    // first form again and 11 the third. A new counted row therefore needs two English and three
    // Russian forms, in this order, each with its own %1. The number is passed as a number and not
    // as a ready text, since the form cannot be chosen without it.
    return CountedMessage(Catalogue, "Compile", forms, count);
}

} // namespace brastel
