<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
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
