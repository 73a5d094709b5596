<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>SettingsJson</name>
    <message>
        <source>null</source>
        <translation>null</translation>
    </message>
    <message>
        <source>a boolean</source>
        <translation>логическое значение</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>число</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>строка</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>массив</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>объект</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>ничего</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>строка %1, столбец %2</translation>
    </message>
    <message>
        <source>wrong type for %1: expected %2, got %3</source>
        <translation>неверный тип %1: нужно %2, а дано %3</translation>
    </message>
    <message>
        <source>too many rows: %1 has %2 entries, at most %3 rows are allowed</source>
        <translation>слишком много строк: в %1 записей %2, а строк может быть не больше %3</translation>
    </message>
    <message>
        <source>unknown key %1</source>
        <translation>неизвестный ключ %1</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>целое число</translation>
    </message>
    <message>
        <source>value out of range for %1: %2 is outside %3..%4</source>
        <translation>значение %1 вне допустимых пределов: %2 не входит в %3..%4</translation>
    </message>
    <message>
        <source>malformed JSON at line 1, column 1: the input is empty ({} gives the defaults)</source>
        <translation>ошибка в JSON, строка 1, столбец 1: файл пуст ({} даёт значения по умолчанию)</translation>
    </message>
    <message>
        <source>malformed JSON at %1: %2</source>
        <translation>ошибка в JSON, %1: %2</translation>
    </message>
    <message>
        <source>malformed JSON: %1</source>
        <translation>ошибка в JSON: %1</translation>
    </message>
    <message>
        <source>the settings</source>
        <translation>настройки</translation>
    </message>
    <message>
        <source>a JSON object</source>
        <translation>объект JSON</translation>
    </message>
    <message>
        <source>wrong kind: %1 is &quot;%2&quot;, these settings are for &quot;%3&quot;</source>
        <translation>не тот вид плагина: %1 равен &quot;%2&quot;, а эти настройки для &quot;%3&quot;</translation>
    </message>
    <message>
        <source>a boolean (true or false)</source>
        <translation>логическое значение (true или false)</translation>
    </message>
    <message>
        <source>an array of row objects</source>
        <translation>массив объектов-строк</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>Cannot read file</source>
        <translation>Не удаётся прочитать файл</translation>
    </message>
    <message>
        <source>Cannot use file</source>
        <translation>Не удаётся использовать файл</translation>
    </message>
</context>
<context>
    <name>FailureReport</name>
    <message>
        <source>Unknown failure</source>
        <translation>Неизвестный сбой</translation>
    </message>
</context>
<context>
    <name>CodePage</name>
    <message>
        <source>Unknown code page &quot;%1&quot;. Use a name such as windows-1251, windows-1252, koi8-r or utf-8.</source>
        <translation>Неизвестная кодовая страница &quot;%1&quot;. Укажите, например, windows-1251, windows-1252, koi8-r или utf-8.</translation>
    </message>
</context>
<context>
    <name>HttpClient</name>
    <message>
        <source>The server answered &quot;%1 %2&quot; for %3</source>
        <translation>Сервер ответил &quot;%1 %2&quot; на запрос %3</translation>
    </message>
    <message>
        <source>; redirections are not followed</source>
        <translation>; перенаправления не выполняются</translation>
    </message>
    <message>
        <source>Cannot write the answer from %1. %2</source>
        <translation>Не удаётся записать ответ от %1. %2</translation>
    </message>
    <message>
        <source>No answer from %1 within %2 s</source>
        <translation>Нет ответа от %1 за %2 с</translation>
    </message>
    <message>
        <source>The answer from %1 ended after %2 of %3 bytes</source>
        <translation>Ответ от %1 оборвался после %2 из %3 байт</translation>
    </message>
    <message>
        <source>Cannot get %1: %2</source>
        <translation>Не удаётся получить %1: %2</translation>
    </message>
    <message>
        <source>No HTTP answer from %1</source>
        <translation>Нет HTTP-ответа от %1</translation>
    </message>
    <message>
        <source>The answer from %1 is longer than %2 bytes</source>
        <translation>Ответ от %1 длиннее %2 байт</translation>
    </message>
</context>
<context>
    <name>UpdateService</name>
    <message>
        <source>The update server %1 sent an empty version text</source>
        <translation>Сервер обновлений %1 прислал пустой текст версии</translation>
    </message>
    <message>
        <source>The update server %1 sent a version text of several lines</source>
        <translation>Сервер обновлений %1 прислал текст версии из нескольких строк</translation>
    </message>
    <message>
        <source>The update server &quot;%1&quot; is no http or https address</source>
        <translation>Сервер обновлений &quot;%1&quot; задан не адресом http или https</translation>
    </message>
</context>
</TS>
